#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets: fuzz/corpus/<target>/.

Each seed is laid out as the target reads its input (libFuzzer's
FuzzedDataProvider: strings from the front, each ended by a backslash and one
more byte, numbers from the back). Run it again after changing a layout; it
replaces only the files named seed-*, so inputs kept from findings stay.
"""

import ast
import hashlib
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def text(value):
    """A string as ConsumeRandomLengthString reads it back."""
    if isinstance(value, str):
        value = value.encode("utf-8")
    return value.replace(b"\\", b"\\\\") + b"\\Z"


def write(target, seeds):
    folder = os.path.join(ROOT, target)
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        if name.startswith("seed-"):
            os.remove(os.path.join(folder, name))
    for seed in seeds:
        name = "seed-" + hashlib.sha1(seed).hexdigest()[:16]
        with open(os.path.join(folder, name), "wb") as out:
            out.write(seed)
    print(f"{target}: {len(seeds)} seeds")


def b(value):
    return value.encode("utf-8") if isinstance(value, str) else value


# ---------------------------------------------------------------- pattern
# settings byte: modifier bits (i 1, r 2, s 4, g 8, m 16, x 32), 0x40 own
# word characters, 0x80 own space characters.
PATTERNS = [
    ("<.+?>", "<p>Kites <b>fly</b> high</p>", "", 14),
    ("\\b\\d*\\b", "In 1999 we flew 12 kites, 3 broke.", "", 14),
    ("\\s{2,}", "wide   gaps\t\t and\r\n\r\nbreaks", " ", 14),
    ("[\\[\\];\"\\(\\).,!:]", "Hello, world! (kites); [x]: \"y\".", "", 14),
    ("(a|b)*c", "ababababc abc", "<$&>", 14),
    ("x(a|b)*c|d", "xababc d xc", "[$1]", 14),
    ("(?i)k", "Kite kite KITE", "K", 14),
    ("^abc", "abc\r\nabc\nabc", "-", 14 | 16),
    ("x?$", "ax\r\nb\r\n", "!", 14 | 16),
    ("(a{0,3})*b", "aaaab aab b", "${1}", 14),
    ("a{2}b|\\d", "aab 7 ab", "#", 14),
    ("(?-s)a.", "a\nab", "", 14),
    ("\\b\\w+\\b", "kite-flying season", "[$&]", 14),
    ("a b # note\r\n c", "abc", "", 14 | 32),
    ("(\\w+)@(\\w+)\\.com", "mail joe@kites.com now", "$2 at $1", 14),
    ("\\x41\\x{42}", "ABAB", "\\n", 14),
    ("[^a-z]+", "abcDEF123ghi", "_", 14),
    ("[\xe0-\xff]+", "caf\xe9 na\xefve", "?", 14 | 1),
    ("(\\d+|\\w)*\\.", "1111111111111111!.", "", 14),
    ("(a+)+b", "aaaaaaaaaaaaaaaaaaaaaaaaac", "", 14),
    ("(?#comment)k(?=x)?", "kx k", "", 14),
    ("\\Aab\\Z", "ab", "", 14),
    ("(?im)^k.*$", "Kites\r\nkeep\r\nflying", "<$&>", 14),
    ("\\B\\w", "words here", "", 14),
    ("(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)(m)(n)", "abcdefghijklmn", "$14$1", 14),
    ("((((((((((((((x))))))))))))))", "x", "", 14),
    ("[\\d\\s]+?x", "1 2 3 x", "", 14),
    ("a*?b+?c??", "aabbcc", "-", 14),
    ("\\w+", "k_i-t\xe9", "", 14 | 0x40),
    ("\\s", "a b\tc", "", 14 | 0x80),
]


def pattern_seeds():
    seeds = []
    for pattern, subject, templ, settings in PATTERNS:
        chars = text("-_\xe9".encode("latin-1")) if settings & 0xC0 else b""
        seeds.append(text(pattern.encode("latin-1")) + text(templ.encode("latin-1")) + chars +
                     subject.encode("latin-1") + bytes([settings]))
    return seeds


# ---------------------------------------------------------------- chunked
CHUNKED = [
    b"4\r\nWiki\r\n5;name=value\r\npedia\r\nE\r\n in\r\n\r\nchunks.\r\n0\r\nTrailer: x\r\n\r\n",
    b"5\r\nhello\r\n0\r\n\r\n",
    b"0\r\n\r\n",
    b"1a\r\n" + b"abcdefghijklmnopqrstuvwxyz" + b"\r\n0\r\n\r\n",
    b"0000000000000003\r\nabc\r\n0\r\n\r\n",
    b"FFFFFFFFFFFFFFFFFFFFFFFF\r\nx",
    b"80000000\r\n",
    b"7fffffff\r\nshort",
    b"zz\r\n\r\nmore",
    b"3\nabc\n0\n\n",
    b"3 ; ext\r\nabc\r\n0\r\n\r\n",
    b"A\r\n0123456789\r\n0\r\nX-A: 1\r\nX-B: 2\r\n\r\nafter",
    b"5\r\nhel",
    b"2\r\nab\r\n2\r\ncd",
    b"c\r\n<html>kites\r\n\r\n0\r\n\r\n",
    b"-1\r\nabc\r\n",
]


def chunked_seeds():
    seeds = []
    for i, body in enumerate(CHUNKED):
        pieces = [1, 2, 3, 5, 7, 11, 17][: i % 5]
        # Piece sizes read back to front, after their count.
        seeds.append(body + bytes(reversed(pieces)) + bytes([len(pieces)]))
    return seeds


# ---------------------------------------------------------------- http_reception
# flags: 1 HTTP/1.1, 2 HEAD, 4 body limit 100, 8 no relocations, 16 credentials.
NEXT = b"\r\n--next-connection--\r\n"
HTML = b"<html><head><title>Kites</title></head><body><p>Kites fly.</p></body></html>"
ANSWERS = [
    (b"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", 0),
    (b"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + HTML, 0),
    (b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
     b"4\r\nWiki\r\n5\r\npedia\r\n0\r\n\r\n", 1),
    (b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: keep-alive\r\n\r\n"
     b"1a\r\nabcdefghijklmnopqrstuvwxyz\r\n0\r\nX-Trailer: 1\r\n\r\n", 1),
    (b"HTTP/1.1 301 Moved Permanently\r\nLocation: /other.htm\r\nContent-Length: 0\r\n\r\n" + NEXT +
     b"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", 1),
    (b"HTTP/1.0 302 Found\r\nLocation: relative/x.htm\r\n\r\n" + NEXT +
     b"HTTP/1.0 200 OK\r\n\r\nmoved body", 0),
    (b"HTTP/1.0 302 Found\r\nLocation: http://127.0.0.1:1/far\r\n\r\n", 0),
    (b"HTTP/1.0 302 Found\r\nLocation: http://elsewhere.example/\r\n\r\n", 0),
    (b"HTTP/1.0 302 Found\r\nLocation: /a b?c d\r\n\r\n" + NEXT + b"HTTP/1.0 200 OK\r\n\r\nx", 0),
    (b"HTTP/1.0 302 Found\r\nLocation: /a\rInjected: 1\r\n\r\n", 0),
    (b"HTTP/1.1 302 Found\r\nLocation: /1\r\nConnection: keep-alive\r\nContent-Length: 0\r\n\r\n"
     b"HTTP/1.1 302 Found\r\nLocation: /2\r\nContent-Length: 0\r\n\r\n", 1),
    (b"HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"kites\"\r\n\r\n" + NEXT +
     b"HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nyes", 16),
    (b"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nz", 1),
    (b"HTTP/1.1 204 No Content\r\n\r\n", 1),
    (b"HTTP/1.1 304 Not Modified\r\nConnection: keep-alive\r\n\r\n", 1),
    (b"HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found", 0),
    (b"HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nshort", 0),
    (b"HTTP/1.0 200 OK\r\nContent-Length: -1\r\n\r\nbody", 0),
    (b"HTTP/1.0 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\nbody", 0),
    (b"HTTP/1.0 200 OK\r\nContent-Length: 500\r\n\r\n" + b"x" * 500, 4),
    (b"HTTP/1.0 200 OK\r\n\r\n" + b"y" * 300, 4),
    (b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFF\r\nx", 1),
    (b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel", 1),
    (b"HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\nbodyEXTRA BYTES", 0),
    (b"HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\nbody", 2),
    (HTML, 0),
    (b"<!DOCTYPE html>\n" + HTML, 0),
    (b"HTTP/1.0 abc\r\n\r\n", 0),
    (b"HTTP/1.1\r\n\r\n", 1),
    (b"ICY 200 OK\r\n\r\nstream", 0),
    (b"HTTP/1.0 200 OK\nContent-Length: 3\n\nabc", 0),
    (b"HTTP/1.0 200 OK\r\nX-Long: " + b"v" * 9000 + b"\r\n\r\nok", 0),
    (b"HTTP/1.0 200 OK\r\nSet-Cookie: a=b; path=/\r\nContent-Range: bytes 0-4/10\r\n"
     b"Accept-Ranges: bytes\r\nContent-Encoding: gzip\r\n\r\nabcde", 0),
    (b"HTTP/1.1 301 Moved\r\nLocation: /loop\r\n\r\n" + NEXT +
     b"HTTP/1.1 301 Moved\r\nLocation: /loop\r\n\r\n" + NEXT +
     b"HTTP/1.1 301 Moved\r\nLocation: /loop\r\n\r\n", 1),
    (b"HTTP/1.0 302 Found\r\nLocation: /x\r\n\r\n", 8),
    (b"", 0),
]


def http_reception_seeds():
    seeds = []
    for i, (answer, flags) in enumerate(ANSWERS):
        pieces = [[], [1], [3, 7], [64], [2, 5, 11, 13]][i % 5]
        seeds.append(answer + bytes(reversed(pieces)) + bytes([len(pieces), flags]))
    return seeds


# ---------------------------------------------------------------- url_request
# flags: 1 the URL whole (else behind the peer's origin), 2 HTTP/1.1, then the
# value goes into 4 Referer, 8 Cookie, 16 User-Agent, 32 the credentials,
# 64 Connection, 128 Range.
URLS = [
    ("/dir/page.htm?q=1#frag", "/other.htm", "http://example.org/", 4),
    ("/a b/c d.htm?x=1 2", "relative/x.htm", "id=42; lang=en", 8),
    ("/caf%C3%A9/?q=%20", "../up.htm", "Mozilla/5.0 (X11; Linux)", 16),
    ("/secure/", "/secure/in", "joe", 32),
    ("/", "http://127.0.0.1:1/elsewhere", "keep-alive", 64 | 2),
    ("/file.zip", "/file.zip", "100", 128),
    ("/a\r\nX-Injected: 1", "/b", "", 0),
    ("/a", "/b\rX-Injected: 1", "", 0),
    ("/a", "/b\x00c", "", 0),
    ("/a", "/b", "v\r\nX-Injected: 1", 8),
    ("/a", "/b", "agent\x7f", 16),
    ("/a", "  /spaced  ", "", 2),
    ("/a", "https://127.0.0.1/secure", "", 0),
    ("/a", "ftp://127.0.0.1/x", "", 0),
    ("/a", "http://user:pass@127.0.0.1:8080/p", "", 0),
    ("/a", "http://", "", 0),
    ("/a", "//127.0.0.1/x", "", 0),
    ("/a?", "?only=query", "", 0),
    ("@evil.example/", "/b", "", 0),
    (":99999/x", "/b", "", 0),
    ("http://example.org/dir/page.htm", "/x", "", 1),
    ("http://m\xc3\xbcnchen.example/", "/x", "", 1),
    ("http://xn--mnchen-3ya.example:81/a", "/x", "", 1),
    ("  http://127.0.0.1/trimmed  ", "/x", "", 1),
    ("http://u:p@[::1]:80/x", "/x", "", 1),
    ("HTTP://EXAMPLE.ORG/UPPER", "/x", "", 1),
    ("example.org/no-scheme.htm", "/x", "", 1),
    ("http://bad host/", "/x", "", 1),
    ("http://\xff\xfe/", "/x", "", 1),
    ("http://a.example/" + "d/" * 100 + "name" * 80 + ".htm", "/x", "", 1),
    ("/./a/../b/./c.htm", "./d/../e.htm", "", 0),
    ("/a", "", "", 0),
]


def url_request_seeds():
    seeds = []
    for url, location, value, flags in URLS:
        raw = [bytes(part, "latin-1").decode("unicode_escape").encode("latin-1")
               for part in (url, location, value)]
        seeds.append(text(raw[0]) + text(raw[1]) + raw[2] + bytes([flags]))
    return seeds


# ---------------------------------------------------------------- charset
PAGES = [
    ("utf-8", "<html><head><meta charset=\"utf-8\"><title>Caf\u00e9</title></head>"
              "<body>\u00c9l\u00e9phant &eacute; &#233; &#xE9; &copy 2024</body></html>"),
    ("", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"),
    ("latin1", "<meta charset=iso-8859-1><p>na\u00efve</p>"),
    ("koi8-r", "<meta charset='koi8-r'>"),
    ("shift_jis", "<meta charset=\"Shift_JIS\">"),
    ("gb18030", "<meta content=\"text/html;charset=gbk\" http-equiv=content-type>"),
    ("utf-16le", "<meta charset=utf-16><p>x</p>"),
    ("x-user-defined", "<meta charset=x-user-defined>"),
    ("", "<!-- <meta charset=koi8-r> --><meta charset=\"utf-8\">"),
    ("", "<p>&amp;lt; &notin; &notit; &NotEqualTilde; &#0; &#xD800; &#x110000; &#128; &#x9F;</p>"),
    ("", "&#99999999999999999999; &#x; &#; &am &ampx &AMP &lt &gt;&quot"),
    ("ascii", "plain ASCII text without markup"),
]
RAW_PAGES = [
    b"\xef\xbb\xbf<p>caf\xc3\xa9 with a BOM</p>",
    b"\xff\xfe<\x00p\x00>\x00x\x00",
    b"\xfe\xff\x00<\x00p\x00>",
    b"<p>caf\xe9 in windows-1252 \x80 \x93quoted\x94</p>",
    b"<meta charset=windows-1251><p>\xcc\xee\xf1\xea\xe2\xe0</p>",
    b"<meta charset=shift_jis><p>\x93\xfa\x96\x7b</p>",
    b"<p>broken \xc3 utf-8 \xe2\x82 and \xf0\x9f\x98</p>",
    b"\xed\xa0\x80 surrogate \xc0\xaf overlong",
    b"<meta charset=\"" + b"x" * 2000 + b"\">",
    b" " * 1020 + b"<meta charset=koi8-r>",
]


def charset_seeds():
    seeds = []
    for label, page in PAGES:
        seeds.append(text(label) + page.encode("utf-8"))
    for i, page in enumerate(RAW_PAGES):
        seeds.append(text(["", "utf-8", "windows-1252", "big5", "euc-kr"][i % 5]) + page)
    return seeds


# ---------------------------------------------------------------- case_mapping
CASE_TEXTS = [
    "\u00c9L\u00c9PHANT", "\u039f\u0394\u039f\u03a3", "\u041c\u041e\u0421\u041a\u0412\u0410",
    "\u0130stanbul", "Stra\u00dfe", "\u01c6emal", "\ufb00ix", "\u00e9lan", "\u0587",
    "\U00010400\U00010428", "\u10a0\u2d00", "KITES fly", "caf\u00e9 na\u00efve",
    "\u00ef\u00bb\u00bf\u00f0 caf\u00e9", "\u20ac \u201cquoted\u201d \u2122", "\ufeffBOM first",
    "\u0085\u0081\u008d\u008f\u0090\u009d", "\u00ff\u0178 \u0153\u0152 \u0161\u0160",
]
CASE_BYTES = [
    bytes(range(256)), b"\x80\x8a\x8c\x8e\x9a\x9c\x9e\x9f\xc0\xde\xdf\xe0\xfe\xff",
    b"\xc3\x28 invalid", b"\xef\xbb\xbf\xf0", b"\xf4\x90\x80\x80", b"",
]


def case_mapping_seeds():
    return [t.encode("utf-8") for t in CASE_TEXTS] + CASE_BYTES


# ---------------------------------------------------------------- preset_files
SETTINGS = (b"[GENERAL]\r\nSiteName=Kites of the world\r\nDataURL=http://example.org/kites/\r\n"
            b"MinWordRate=3\r\nSentMax=12\r\nUnicodeText=1\r\nGrabConnections=4\r\n"
            b"Charset=\"iso-8859-1\"\r\nResFolder='/home/joe/res'\r\n\r\n[OTHER]\r\nKey=1\r\n")
PROFILES = [
    ("GENERAL", "SiteName", "DataURL", "Caf\xe9 des cerfs-volants", SETTINGS),
    ("general", " minwordrate ", "SentMax", "0x1F", SETTINGS),
    ("NEW", "Key", "Key", "value", SETTINGS),
    ("OTHER", "Key", "Missing", "", SETTINGS),
    ("GENERAL", "GrabTimeout", "UnicodeText", "-5", b"[GENERAL]\nGrabTimeout=$7FFFFFFF\n"),
    ("S", "K", "L", "v", b""),
    ("S", "K", "L", "v", b"no section line\r\nK=1\r\n[S]\r\n  K  =  \"quoted\"  \r\nL=2"),
    ("S", "K", "L", "a=b=c", b"[S]\rK=1\rL=2\r"),
    ("S]x", "K", "L", "v", b"[S]x]\r\nK=1\r\n"),
    ("S", "[K]", "L", "v", b"[S]\r\n[K]=1\r\n"),
    ("S", "K", "L", " padded ", b"[S]\r\nK=old\r\n"),
    ("S", "K", "L", "line\r\nbreak", b"[S]\r\nK=old\r\n"),
    ("S", "K", "L", "x" * 3000, b"[S]\r\nK=" + b"y" * 3000 + b"\r\n"),
    ("S", "K", "L", "v", b"[S]\r\nK=1\x00hidden\r\n\r\n\n\r[S]\r\nK=2\r\n"),
]
LISTS = [
    b"http://example.org/a.htm\r\nhttp://example.org/b.htm\r\n",
    b"one\ntwo\rthree\r\nfour",
    b"\r\n\r\n\r\n",
    b"cut at\x00 the NUL\r\n",
    b"x" * 5000 + b"\r\nshort\r\n",
    b"\xef\xbb\xbfword list\r\n\xe9t\xe9\r\n",
]


def preset_files_seeds():
    seeds = []
    for section, key, other, value, content in PROFILES:
        seeds.append(text(section) + text(key) + text(other) + text(value.encode("latin-1")) +
                     content)
    for content in LISTS:
        seeds.append(text("GENERAL") + text("Lines") + text("Other") + text("1") + content)
    return seeds


# ---------------------------------------------------------------- reader_text
def reader_text_seeds():
    here = os.path.dirname(os.path.abspath(__file__))
    repo = os.path.dirname(here)
    seeds = []
    site = os.path.join(repo, "data", "sample-site")
    for name in sorted(os.listdir(site)):
        if name.endswith(".html"):
            with open(os.path.join(site, name), "rb") as f:
                seeds.append(f.read())
    for name in ("ini_template.htm", "ini_index.htm"):
        with open(os.path.join(repo, "data", name), "rb") as f:
            seeds.append(f.read())
    # The markup the reader's tests use.
    literal = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
    for name in sorted(os.listdir(os.path.join(repo, "tests", "html"))):
        with open(os.path.join(repo, "tests", "html", name), encoding="utf-8") as f:
            source = f.read()
        for match in literal.finditer(source):
            body = match.group(1)
            if "<" in body and len(body) > 24:
                try:
                    seeds.append(ast.literal_eval('b"' + body + '"'))
                except (ValueError, SyntaxError):
                    pass
    seeds += [
        b"<html><body><nav>Home</nav><article><h1>Kites</h1><p>" + b"Kites fly high. " * 40 +
        b"</p></article><footer>(c)</footer></body></html>",
        b"<script type=\"application/ld+json\">{\"@type\":\"Article\",\"articleBody\":\"Body\"}</script>",
        b"<div hidden>x</div><p style=\"display:none\">y</p><template>z</template><p>shown</p>",
        b"<p>unclosed <b>bold <i>italic <table><tr><td>cell",
        b"<" * 100 + b"p>" * 100,
        b"text without markup\r\nsecond line",
    ]
    return sorted(set(seeds))


def main():
    only = set(sys.argv[1:])
    makers = [("pattern", pattern_seeds), ("chunked", chunked_seeds),
              ("http_reception", http_reception_seeds), ("url_request", url_request_seeds),
              ("charset", charset_seeds), ("case_mapping", case_mapping_seeds),
              ("preset_files", preset_files_seeds), ("reader_text", reader_text_seeds)]
    for target, make in makers:
        if not only or target in only:
            write(target, make())


if __name__ == "__main__":
    main()
