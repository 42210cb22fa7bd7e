#include "http/url.h"

#include <gtest/gtest.h>

namespace vellora {
namespace {

struct Parts {
  std::string scheme, user, password, host, port, path;
};

Parts Split(const std::string& url, const std::string& base = "") {
  Parts p;
  p.path = base;
  SplitUrl(url, p.scheme, p.user, p.password, p.host, p.port, p.path);
  return p;
}

void ExpectParts(const std::string& url, const Parts& want) {
  Parts got = Split(url);
  EXPECT_EQ(got.scheme, want.scheme) << url;
  EXPECT_EQ(got.user, want.user) << url;
  EXPECT_EQ(got.password, want.password) << url;
  EXPECT_EQ(got.host, want.host) << url;
  EXPECT_EQ(got.port, want.port) << url;
  EXPECT_EQ(got.path, want.path) << url;
}

TEST(SplitUrl, SplitsTheUsualForms) {
  ExpectParts("http://MyHost:8080/Dir/Page.htm?q=1#top",
              {"http", "", "", "MyHost", "8080", "/Dir/Page.htm?q=1#top"});
  ExpectParts("HTTP://host/", {"http", "", "", "host", "", "/"});
  ExpectParts("http://joe:s3cret@host/x", {"http", "joe", "s3cret", "host", "", "/x"});
  ExpectParts("http://joe@host:81", {"http", "joe", "", "host", "81", ""});
  ExpectParts("host/dir/page.htm", {"", "", "", "host", "", "/dir/page.htm"});
  ExpectParts("ftp://host/file", {"ftp", "", "", "host", "", "/file"});
  ExpectParts("/only/path", {"http", "", "", "", "", "/only/path"});
  ExpectParts("a b://host", {"http", "", "", "a b", "", "//host"});
  ExpectParts("mailto:joe@example.org", {"mailto", "joe", "", "example.org", "", ""});
  ExpectParts("host?x=1", {"", "", "", "host", "", "?x=1"});
  ExpectParts("//host/x", {"http", "", "", "", "", "/host/x"});
  ExpectParts("http:/x/y", {"http", "", "", "", "", "/x/y"});
  ExpectParts("http://a:b:c@h:1/", {"http", "a", "b:c", "h", "1", "/"});
  ExpectParts("", {"", "", "", "", "", ""});
}

TEST(SplitUrl, ResolvesRelativeFormsAgainstTheIncomingPath) {
  EXPECT_EQ(Split("./x.htm", "/a/b/page.htm").path, "/a/b/x.htm");
  EXPECT_EQ(Split("../x.htm", "/a/b/page.htm").path, "/a/x.htm");
  EXPECT_EQ(Split("../../x.htm", "/a/b/page.htm").path, "/x.htm");
  EXPECT_EQ(Split("../../../../x.htm", "/a/b/page.htm").path, "/x.htm");
  EXPECT_EQ(Split("./x.htm", "nopath").path, "/x.htm");
  Parts cleared = Split("./x", "/d/");
  EXPECT_EQ(cleared.scheme, "");
  EXPECT_EQ(cleared.host, "");
}

TEST(LastPos, CountsOccurrencesFromEitherEnd) {
  EXPECT_EQ(LastPos("/", "/a/b/c"), 5);
  EXPECT_EQ(LastPos("/", "abc"), 0);
  EXPECT_EQ(LastPos("/", "/a/b/c", -2), 3);
  EXPECT_EQ(LastPos("/", "/a/b/c", -4), 0);
  EXPECT_EQ(LastPos("/", "/a/b/c", 1), 1);
  EXPECT_EQ(LastPos("/", "/a/b/c", 3), 5);
  EXPECT_EQ(LastPos("/", "/a/b/c", 4), 7);
  EXPECT_EQ(LastPos("/", "/a/b/c", 0), 0);
  EXPECT_EQ(LastPos("aa", "aaa"), 2);
  EXPECT_EQ(LastPos("", "abc"), 0);
}

TEST(HexDigits, ClassifiesAndValues) {
  std::string hex = "0123456789abcdefABCDEF";
  for (char c : hex) EXPECT_TRUE(IsHexDigit(c)) << c;
  for (char c : std::string("gG /:@`\xff")) EXPECT_FALSE(IsHexDigit(c)) << c;
  EXPECT_EQ(HexDigitValue('0'), 0);
  EXPECT_EQ(HexDigitValue('9'), 9);
  EXPECT_EQ(HexDigitValue('a'), 10);
  EXPECT_EQ(HexDigitValue('F'), 15);
}

TEST(PathBase, CutsBeforeTheQuery) {
  EXPECT_EQ(PathBase("/dir/a.htm?x=/y"), "/dir/");
  EXPECT_EQ(PathBase("/a.htm"), "/");
  EXPECT_EQ(PathBase("a.htm"), "");
  EXPECT_EQ(PathBase("/x:y/z"), "/x:y/");
}

TEST(DeriveDocName, TakesTheLastPathPart) {
  EXPECT_EQ(DeriveDocName("/dir/page.htm?x=/y"), "page.htm");
  EXPECT_EQ(DeriveDocName("/dir/"), "document.htm");
  EXPECT_EQ(DeriveDocName("?q"), "document.htm");
  EXPECT_EQ(DeriveDocName("/" + std::string(300, 'n')).size(), 255u);
}

}  // namespace
}  // namespace vellora
