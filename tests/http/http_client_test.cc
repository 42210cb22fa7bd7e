#include "http/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "base/poll_event_loop.h"
#include "http/http_test_util.h"
#include "http/script_server.h"

namespace vellora {
namespace {

using testing::GetOutcome;
using testing::GetWithWatchdog;
using testing::ScriptServer;
using testing::ServerStep;

ServerStep Answer(const std::string& bytes) { return ServerStep{bytes}; }
ServerStep Dribble(const std::string& bytes) {
  ServerStep step{bytes};
  step.dribble = true;
  return step;
}

// A client with a body buffer and counters for its events.
struct Fixture {
  PollEventLoop loop;
  THttpClient http{loop};
  std::string body;
  std::map<std::string, int> events;
  std::vector<std::string> states;

  Fixture() {
    http.ReceiveStream = &body;
    auto count = [this](const char* name) {
      return [this, name](THttpClient&) { ++events[name]; };
    };
    http.OnHeaderBegin = count("HeaderBegin");
    http.OnHeaderEnd = count("HeaderEnd");
    http.OnDocBegin = count("DocBegin");
    http.OnDocEnd = count("DocEnd");
    http.OnSessionClosed = count("SessionClosed");
    http.OnSessionConnected = count("SessionConnected");
    http.OnLocationChange = count("LocationChange");
    http.OnRequestDone = [this](THttpClient&, THttpRequest, uint16_t) { ++events["RequestDone"]; };
    http.OnStateChange = [this](THttpClient& h) {
      states.push_back(HttpClientStateName(h.State()));
    };
  }

  GetOutcome Get(const std::string& url) {
    http.URL = url;
    body.clear();
    GetOutcome outcome = GetWithWatchdog(http, loop);
    EXPECT_FALSE(outcome.timed_out) << url;
    // Let posted notifications (request done) arrive.
    for (int i = 0; i < 3; ++i) loop.runOnce(0);
    return outcome;
  }
};

const char kAccept[] = "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n";
const char kAgent[] = "User-Agent: Mozilla/4.0 (compatible; Vellora)\r\n";

TEST(HttpClient, SendsExactlyTheRequestLinesAndReadsALengthDelimitedBody) {
  ScriptServer server({Answer("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello")});
  ASSERT_TRUE(server.ok());
  Fixture f;
  GetOutcome outcome = f.Get(server.url("/dir/page.htm?q=1#frag"));
  EXPECT_FALSE(outcome.raised) << outcome.message;
  EXPECT_EQ(f.body, "hello");
  EXPECT_EQ(f.http.StatusCode(), 200);
  EXPECT_EQ(f.http.ReasonPhrase(), "OK");
  EXPECT_EQ(f.http.ContentLength(), 5);
  EXPECT_EQ(f.http.DocName(), "page.htm");
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0], std::string("GET /dir/page.htm?q=1#frag HTTP/1.0\r\n") + kAccept +
                                      kAgent + "Host: 127.0.0.1:" + std::to_string(server.port()) +
                                      "\r\nPragma: no-cache\r\n\r\n");
  EXPECT_EQ(f.events["HeaderBegin"], 1);
  EXPECT_EQ(f.events["HeaderEnd"], 1);
  EXPECT_EQ(f.events["DocBegin"], 1);
  EXPECT_EQ(f.events["DocEnd"], 1);
  EXPECT_EQ(f.events["SessionConnected"], 1);
  EXPECT_EQ(f.events["SessionClosed"], 1);
  EXPECT_EQ(f.events["RequestDone"], 1);
  EXPECT_EQ(f.states,
            (std::vector<std::string>{"httpNotConnected", "httpDnsLookup", "httpDnsLookupDone",
                                      "httpConnected", "httpWaitingHeader", "httpWaitingBody",
                                      "httpBodyReceived", "httpReady"}));
}

TEST(HttpClient, HostLineLeavesOutPort80) {
  ScriptServer server({Answer("HTTP/1.0 204 No Content\r\n\r\n")}, 80);
  if (!server.ok()) GTEST_SKIP() << "port 80 is not available";
  Fixture f;
  GetOutcome outcome = f.Get("http://127.0.0.1/x");
  EXPECT_FALSE(outcome.raised) << outcome.message;
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_NE(server.requests()[0].find("\r\nHost: 127.0.0.1\r\n"), std::string::npos);
  EXPECT_EQ(f.events["DocBegin"], 0);
}

TEST(HttpClient, BodiesEndByLengthByCloseOrWhenTheServerGivesUp) {
  ScriptServer server(
      {Answer("HTTP/1.0 200 OK\r\n\r\nuntil the end"),
       Answer("HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\n12345678"),
       Answer("HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nshort"),
       Answer("HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n"),
       Answer("HTTP/1.0 200 OK\r\nContent-Length: -5\r\n\r\nminus"),
       Answer("HTTP/1.0 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\nbig")});
  ASSERT_TRUE(server.ok());
  Fixture f;
  EXPECT_FALSE(f.Get(server.url()).raised);
  EXPECT_EQ(f.body, "until the end");
  EXPECT_EQ(f.http.ContentLength(), -1);

  EXPECT_FALSE(f.Get(server.url()).raised);
  EXPECT_EQ(f.body, "12345");

  // A body that ends before its length is a failure (see request_safety_test).
  f.events.clear();
  EXPECT_TRUE(f.Get(server.url()).raised);
  EXPECT_EQ(f.body, "short");
  EXPECT_EQ(f.events["DocEnd"], 1);

  f.events.clear();
  EXPECT_FALSE(f.Get(server.url()).raised);
  EXPECT_EQ(f.body, "");
  EXPECT_EQ(f.events["DocBegin"], 0);

  // A length that is not a sane number counts as absent.
  EXPECT_FALSE(f.Get(server.url()).raised);
  EXPECT_EQ(f.body, "minus");
  EXPECT_FALSE(f.Get(server.url()).raised);
  EXPECT_EQ(f.body, "big");
}

TEST(HttpClient, ParsesAResponseArrivingOneByteAtATime) {
  std::string chunked =
      "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nX-Pad: 1\r\n\r\n"
      "4;ext=1\r\nWiki\r\n5\r\npedia\r\n0\r\nTrailer: yes\r\n\r\n";
  ScriptServer server({Dribble(chunked),
                       Dribble("HTTP/1.0 200 OK\r\nContent-Length: 6\r\n\r\nbytes!"),
                       Dribble("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\n\r\nafter")});
  ASSERT_TRUE(server.ok());
  Fixture f;
  EXPECT_FALSE(f.Get(server.url()).raised);
  EXPECT_EQ(f.body, "Wikipedia");
  EXPECT_EQ(f.http.TransferEncoding(), "chunked");
  EXPECT_EQ(f.events["DocEnd"], 1);

  EXPECT_FALSE(f.Get(server.url()).raised);
  EXPECT_EQ(f.body, "bytes!");

  f.events.clear();
  EXPECT_FALSE(f.Get(server.url()).raised);
  EXPECT_EQ(f.body, "after");
  EXPECT_EQ(f.http.StatusCode(), 200);
  EXPECT_EQ(f.events["HeaderBegin"], 1);
  EXPECT_EQ(f.http.RcvdHeader(), std::vector<std::string>{"HTTP/1.1 200 OK"});
}

TEST(HttpClient, TakesAHeaderlessHtmlAnswerAsBody) {
  ScriptServer server({Answer("<HTML>\r\n<body>x</body>\r\n</html>\r\n")});
  ASSERT_TRUE(server.ok());
  Fixture f;
  GetOutcome outcome = f.Get(server.url());
  EXPECT_FALSE(outcome.raised) << outcome.message;
  EXPECT_EQ(f.http.StatusCode(), 0);
  EXPECT_EQ(f.http.ContentType(), "text/html");
  EXPECT_EQ(f.body, "<HTML><body>x</body>\r\n</html>\r\n");
  EXPECT_EQ(f.events["DocEnd"], 1);
}

TEST(HttpClient, RaisesForErrorStatusesButReturns401WithItsBody) {
  ScriptServer server({Answer("HTTP/1.0 404 Not Found\r\nContent-Length: 4\r\n\r\ngone"),
                       Answer("HTTP/1.0 401 Unauthorized\r\nContent-Length: 6\r\n\r\nlocked"),
                       Answer("HTTP/1.0 500 Internal Error\r\n\r\n")});
  ASSERT_TRUE(server.ok());
  Fixture f;
  GetOutcome outcome = f.Get(server.url());
  EXPECT_TRUE(outcome.raised);
  EXPECT_EQ(outcome.message, "Not Found");
  EXPECT_EQ(outcome.error_number, 404);
  EXPECT_EQ(f.body, "gone");

  outcome = f.Get(server.url());
  EXPECT_FALSE(outcome.raised);
  EXPECT_EQ(f.http.StatusCode(), 401);
  EXPECT_EQ(f.body, "locked");

  outcome = f.Get(server.url());
  EXPECT_EQ(outcome.message, "Internal Error");
  EXPECT_EQ(outcome.error_number, 500);
}

TEST(HttpClient, FollowsRelocationsByPathAndRelativeToAQueryPath) {
  ScriptServer server(
      {Answer("HTTP/1.0 302 Found\r\nLocation: /x\r\n\r\n"),
       Answer("HTTP/1.0 200 OK\r\nContent-Length: 1\r\n\r\nX"),
       Answer("HTTP/1.0 301 Moved\r\nLocation: b.htm\r\nContent-Length: 3\r\n\r\nold"),
       Answer("HTTP/1.0 200 OK\r\n\r\nB")});
  ASSERT_TRUE(server.ok());
  Fixture f;
  EXPECT_FALSE(f.Get(server.url("/a.htm")).raised);
  EXPECT_EQ(f.body, "X");
  EXPECT_EQ(f.http.LocationChangeCurCount(), 2);  // a new connection counts twice
  EXPECT_EQ(f.events["LocationChange"], 1);

  EXPECT_FALSE(f.Get(server.url("/dir/a.htm?x=/y")).raised);
  EXPECT_EQ(f.body, "B");  // the relocation's own body is dropped
  std::vector<std::string> requests = server.requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[1].substr(0, requests[1].find("\r\n")), "GET /x HTTP/1.0");
  EXPECT_EQ(requests[3].substr(0, requests[3].find("\r\n")), "GET /dir/b.htm HTTP/1.0");
  EXPECT_EQ(f.http.Location(), "http://127.0.0.1/dir/b.htm");
}

TEST(HttpClient, FollowsALocationToAnotherPortEvenFromA200) {
  ScriptServer target({Answer("HTTP/1.0 200 OK\r\n\r\nthere")});
  ASSERT_TRUE(target.ok());
  ScriptServer first({Answer("HTTP/1.0 200 OK\r\nLocation: " + target.url("/t") +
                             "\r\nContent-Length: 4\r\n\r\nhere")});
  ASSERT_TRUE(first.ok());
  Fixture f;
  EXPECT_FALSE(f.Get(first.url("/f")).raised);
  EXPECT_EQ(f.body, "there");
  ASSERT_EQ(target.requests().size(), 1u);
  EXPECT_EQ(target.requests()[0].substr(0, 15), "GET /t HTTP/1.0");
  EXPECT_NE(target.requests()[0].find("Host: 127.0.0.1:" + std::to_string(target.port())),
            std::string::npos);
}

TEST(HttpClient, TheThirdRelocationInARowEndsTheRequest) {
  ScriptServer server({Answer("HTTP/1.0 302 Found\r\nLocation: /2\r\nContent-Length: 1\r\n\r\n1"),
                       Answer("HTTP/1.0 302 Found\r\nLocation: /3\r\nContent-Length: 1\r\n\r\n2"),
                       Answer("HTTP/1.0 302 Found\r\nLocation: /4\r\nContent-Length: 1\r\n\r\n3"),
                       Answer("HTTP/1.0 200 OK\r\n\r\nnever")});
  ASSERT_TRUE(server.ok());
  Fixture f;
  GetOutcome outcome = f.Get(server.url("/1"));
  EXPECT_FALSE(outcome.raised);
  EXPECT_EQ(f.http.StatusCode(), 302);
  EXPECT_EQ(f.body, "3");
  EXPECT_EQ(f.http.LocationChangeCurCount(), 6);
  EXPECT_EQ(server.requests().size(), 3u);
  EXPECT_EQ(f.events["RequestDone"], 1);
}

TEST(HttpClient, ReusesAKeptAliveConnection) {
  ServerStep first =
      Answer("HTTP/1.0 200 OK\r\nConnection: keep-alive\r\nContent-Length: 3\r\n\r\none");
  first.keep_open = true;
  ScriptServer server({first, Answer("HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\ntwo")});
  ASSERT_TRUE(server.ok());
  Fixture f;
  EXPECT_FALSE(f.Get(server.url("/1")).raised);
  EXPECT_EQ(f.body, "one");
  EXPECT_FALSE(f.Get(server.url("/2")).raised);
  EXPECT_EQ(f.body, "two");
  EXPECT_EQ(server.connections(), 1);
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST(HttpClient, FollowsABodylessRelocationOnAKeptAliveConnection) {
  ServerStep moved = Answer(
      "HTTP/1.0 302 Found\r\nConnection: keep-alive\r\nLocation: /r\r\n"
      "Content-Length: 0\r\n\r\n");
  moved.keep_open = true;
  ScriptServer server({moved, Answer("HTTP/1.0 200 OK\r\nContent-Length: 1\r\n\r\nR")});
  ASSERT_TRUE(server.ok());
  Fixture f;
  EXPECT_FALSE(f.Get(server.url("/m")).raised);
  EXPECT_EQ(f.body, "R");
  EXPECT_EQ(f.http.LocationChangeCurCount(), 1);  // the same connection counts once
  EXPECT_EQ(server.connections(), 1);
}

TEST(HttpClient, MakesTheRequestAgainWhenAKeptAliveConnectionWasClosed) {
  ServerStep first =
      Answer("HTTP/1.0 200 OK\r\nConnection: keep-alive\r\nContent-Length: 3\r\n\r\none");
  first.close_delay_ms = 100;  // the server gives up on the idle connection
  ScriptServer server({first, Answer("HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\ntwo")});
  ASSERT_TRUE(server.ok());
  Fixture f;
  f.http.URL = server.url("/1");
  EXPECT_FALSE(GetWithWatchdog(f.http, f.loop).raised);
  EXPECT_EQ(f.body, "one");
  std::this_thread::sleep_for(std::chrono::milliseconds(400));  // no loop turns meanwhile
  f.body.clear();
  f.http.URL = server.url("/2");
  GetOutcome outcome = GetWithWatchdog(f.http, f.loop);
  EXPECT_FALSE(outcome.raised) << outcome.message;
  EXPECT_EQ(f.body, "two");
  EXPECT_EQ(server.connections(), 2);
}

TEST(HttpClient, ARetriedRequestReportsNoErrorOfTheDroppedConnection) {
  ServerStep first =
      Answer("HTTP/1.0 200 OK\r\nConnection: keep-alive\r\nContent-Length: 3\r\n\r\none");
  first.close_delay_ms = 100;
  first.reset = true;  // the server drops the idle connection with a reset
  ScriptServer server({first, Answer("HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\ntwo")});
  ASSERT_TRUE(server.ok());
  Fixture f;
  std::vector<uint16_t> done_errors;
  f.http.OnRequestDone = [&](THttpClient&, THttpRequest, uint16_t error) {
    done_errors.push_back(error);
  };
  f.http.URL = server.url("/1");
  EXPECT_FALSE(GetWithWatchdog(f.http, f.loop).raised);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));  // no loop turns meanwhile
  f.body.clear();
  f.http.URL = server.url("/2");
  GetOutcome outcome = GetWithWatchdog(f.http, f.loop);
  for (int i = 0; i < 3; ++i) f.loop.runOnce(0);
  EXPECT_FALSE(outcome.raised) << outcome.message;
  EXPECT_EQ(f.body, "two");
  EXPECT_EQ(server.connections(), 2);
  EXPECT_EQ(f.http.CompletionError(), 0);
  EXPECT_EQ(done_errors, (std::vector<uint16_t>{0, 0}));
}

TEST(HttpClient, RetriesWithBasicCredentialsFromTheUrl) {
  ScriptServer server(
      {Answer("HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"r\"\r\n\r\n"),
       Answer("HTTP/1.0 200 OK\r\n\r\nsecret"),
       Answer("HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"r\"\r\n\r\n"),
       Answer("HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"r\"\r\n"
              "Content-Length: 2\r\n\r\nno")});
  ASSERT_TRUE(server.ok());
  Fixture f;
  std::string url = "http://user:pass@127.0.0.1:" + std::to_string(server.port()) + "/s";
  EXPECT_FALSE(f.Get(url).raised);
  EXPECT_EQ(f.body, "secret");
  std::vector<std::string> requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].find("Authorization"), std::string::npos);
  EXPECT_NE(requests[1].find("\r\nAuthorization: Basic dXNlcjpwYXNz\r\n"), std::string::npos);

  // Refused credentials end the request normally with the 401.
  EXPECT_FALSE(f.Get(url).raised);
  EXPECT_EQ(f.http.StatusCode(), 401);
  EXPECT_EQ(f.body, "no");
  EXPECT_EQ(server.requests().size(), 4u);
}

TEST(HttpClient, FailuresToReachTheServerBecomeStatusesAndReasons) {
  Fixture f;
  GetOutcome outcome = f.Get("https://127.0.0.1/");
  EXPECT_EQ(outcome.message, "Protocol \"https\" not implemented");
  EXPECT_EQ(outcome.error_number, 501);

  outcome = f.Get("http://127.0.0.1:" + std::to_string(testing::UnusedPort()) + "/");
  EXPECT_EQ(outcome.message, "Connection refused (Error #10061)");
  EXPECT_EQ(outcome.error_number, 404);
  EXPECT_EQ(f.http.CompletionError(), 10061);

  f.events.clear();
  outcome = f.Get("http:///nohost");
  EXPECT_EQ(outcome.message, "can't resolve hostname to IP address");
  EXPECT_EQ(outcome.error_number, 404);
  EXPECT_EQ(f.events["RequestDone"], 1);

  f.http.CtrlSocket().FailNextLookupStartForTesting(ENOMEM);
  outcome = f.Get("http://localhost:1/");
  EXPECT_EQ(outcome.message,
            "localhost: can't start DNS lookup - No buffer space available (#10055)");
  EXPECT_EQ(outcome.error_number, 404);
  EXPECT_EQ(f.http.State(), httpReady);
}

TEST(HttpClient, LooksUpHostNames) {
  ScriptServer server({Answer("HTTP/1.0 200 OK\r\n\r\nnamed")});
  ASSERT_TRUE(server.ok());
  Fixture f;
  EXPECT_FALSE(f.Get("http://localhost:" + std::to_string(server.port()) + "/").raised);
  EXPECT_EQ(f.body, "named");
  EXPECT_NE(server.requests()[0].find("Host: localhost:"), std::string::npos);
}

TEST(HttpClient, CutsAnOverlongHeaderLineAndReadsOn) {
  std::string answer = "HTTP/1.0 200 OK\r\nX-Long: " + std::string(20000, 'L') +
                       "\r\nContent-Type: text/plain\r\nContent-Length: 4\r\n\r\nbody";
  ScriptServer server({Answer(answer)});
  ASSERT_TRUE(server.ok());
  Fixture f;
  EXPECT_FALSE(f.Get(server.url()).raised);
  EXPECT_EQ(f.body, "body");
  EXPECT_EQ(f.http.ContentType(), "text/plain");
  ASSERT_EQ(f.http.RcvdHeader().size(), 4u);
  EXPECT_LT(f.http.RcvdHeader()[1].size(), 8190u);
}

TEST(HttpClient, HostileAnswersEndWithAClearError) {
  ScriptServer server(
      {Answer("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFFFFFFF\r\nxx"),
       Answer("HTTP/1.0 200 OK\r\nContent-Length: 5000\r\n\r\n" + std::string(5000, 'b')),
       Answer("HTTP/1.0 200 OK\r\n\r\n" + std::string(5000, 'b')),
       Answer("HTTP/1.0 200 OK\r\n" + std::string(1100000, 'h')), Answer([] {
         std::string many = "HTTP/1.0 200 OK\r\n";
         for (int i = 0; i < 20000; ++i) many += "X: y\r\n";
         return many + "\r\nbody";
       }()),
       Answer("HTTP/1.1 abc\r\nContent-Length: 2\r\n\r\nxy"),
       Answer(std::string("\x01\xff\x00garbage without any line end", 32)),
       Answer("HTTP/1.0 203 Partial\r\nX: y\r\n")});
  ASSERT_TRUE(server.ok());
  Fixture f;
  GetOutcome outcome = f.Get(server.url());
  EXPECT_EQ(outcome.message, "Invalid chunk size (more than 2147483647 bytes)");
  EXPECT_EQ(outcome.error_number, 404);

  f.http.MaxBodySize = 1000;
  outcome = f.Get(server.url());  // announced too large: refused before reading
  EXPECT_EQ(outcome.message, "Document too large (more than 1000 bytes)");
  EXPECT_EQ(f.body, "");
  outcome = f.Get(server.url());  // found too large while reading
  EXPECT_EQ(outcome.message, "Document too large (more than 1000 bytes)");
  EXPECT_LE(f.body.size(), 1000u);
  f.http.MaxBodySize = THttpClient::kDefaultMaxBodySize;

  outcome = f.Get(server.url());
  EXPECT_EQ(outcome.message, "Response header too large");
  outcome = f.Get(server.url());
  EXPECT_EQ(outcome.message, "Response header too large");
  EXPECT_EQ(f.http.RcvdHeader().size(), THttpClient::kMaxHeaderLines);

  outcome = f.Get(server.url());
  EXPECT_EQ(outcome.message, "Malformed status line");
  EXPECT_EQ(outcome.error_number, 404);

  outcome = f.Get(server.url());
  EXPECT_EQ(outcome.message, "Connection closed before the response header ended");
  EXPECT_EQ(outcome.error_number, 404);

  // A header cut off by the close keeps the status read so far.
  outcome = f.Get(server.url());
  EXPECT_FALSE(outcome.raised);
  EXPECT_EQ(f.http.StatusCode(), 203);
  EXPECT_EQ(f.http.State(), httpReady);
}

TEST(HttpClient, EveryRequestEndsWhateverTheServerSends) {
  const char* const kPrefixes[] = {"",
                                   "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n",
                                   "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\n",
                                   "HTTP/1.0 302 Found\r\nLocation: /x\r\n",
                                   "<html>\n",
                                   "HTTP/1.1 100 Continue\r\n\r\n",
                                   "HTTP/1.0 404 Not Found\r\n"};
  const char kAlphabet[] = "0123456789abcdefXYZ \r\n\r\n\n:;\0\xff";
  uint32_t seed = 20261208;
  auto next = [&seed](uint32_t bound) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % bound;
  };
  std::vector<ServerStep> steps;
  for (int i = 0; i < 40; ++i) {
    std::string answer = kPrefixes[next(std::size(kPrefixes))];
    size_t length = next(4) == 0 ? next(20000) : next(300);
    for (size_t j = 0; j < length; ++j) answer += kAlphabet[next(sizeof kAlphabet - 1)];
    ServerStep step = Answer(answer);
    step.dribble = next(8) == 0 && answer.size() < 400;
    steps.push_back(step);
  }
  ScriptServer server(steps);
  ASSERT_TRUE(server.ok());
  Fixture f;
  for (int i = 0; i < 40; ++i) {
    f.Get(server.url("/r" + std::to_string(i)));
    EXPECT_EQ(f.http.State(), httpReady);
  }
}

TEST(HttpClient, AbortsARequestWaitingOnASilentServer) {
  ServerStep silent;
  silent.silent = true;
  ScriptServer server({silent, silent});
  ASSERT_TRUE(server.ok());
  Fixture f;
  f.http.URL = server.url();
  std::thread terminator([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    f.loop.RequestTerminate();
  });
  GetOutcome outcome = GetWithWatchdog(f.http, f.loop);
  terminator.join();
  f.loop.ClearTerminateRequest();
  EXPECT_EQ(outcome.message, "Connection aborted on request");
  EXPECT_EQ(outcome.error_number, 404);
  EXPECT_TRUE(outcome.aborted);
  EXPECT_EQ(f.http.CompletionError(), 3);
  EXPECT_EQ(f.http.State(), httpReady);

  // Abort of an asynchronous request; a second request meanwhile is refused.
  f.http.StartRequest(httpGET);
  for (int i = 0; i < 20 && f.http.State() != httpWaitingHeader; ++i) f.loop.runOnce(50);
  EXPECT_EQ(f.http.State(), httpWaitingHeader);
  try {
    f.http.Get();
    ADD_FAILURE() << "a busy client accepted a request";
  } catch (const EHttpError& e) {
    EXPECT_EQ(std::string(e.what()), "HTTP component Http is busy");
    EXPECT_EQ(e.ErrorNumber(), 1);
  }
  f.events.clear();
  f.http.Abort();
  EXPECT_EQ(f.http.State(), httpReady);
  EXPECT_EQ(f.http.ReasonPhrase(), "Connection aborted on request");
  for (int i = 0; i < 5; ++i) f.loop.runOnce(10);
  EXPECT_EQ(f.events["RequestDone"], 1);
  EXPECT_EQ(f.http.State(), httpReady);
}

TEST(HttpClient, HeadAndCloseRequestsEndWithoutABody) {
  ScriptServer server({Answer("HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\n")});
  ASSERT_TRUE(server.ok());
  Fixture f;
  f.http.URL = server.url("/h");
  f.http.StartRequest(httpHEAD);
  for (int i = 0; i < 200 && f.http.State() != httpReady; ++i) f.loop.runOnce(50);
  EXPECT_EQ(f.http.State(), httpReady);
  EXPECT_EQ(f.http.StatusCode(), 200);
  EXPECT_EQ(f.http.ContentLength(), 5);
  EXPECT_EQ(f.events["DocBegin"], 0);
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].substr(0, 17), "HEAD /h HTTP/1.0\r");

  f.http.StartRequest(httpCLOSE);
  for (int i = 0; i < 200 && f.http.State() != httpReady; ++i) f.loop.runOnce(50);
  EXPECT_EQ(f.http.State(), httpReady);
  EXPECT_EQ(f.http.StatusCode(), 200);
}

TEST(HttpClient, RefusesUnknownRequestVersions) {
  PollEventLoop loop;
  THttpClient http(loop);
  http.SetRequestVer("1.1");
  EXPECT_EQ(http.RequestVer(), "1.1");
  try {
    http.SetRequestVer("2.0");
    ADD_FAILURE();
  } catch (const EHttpError& e) {
    EXPECT_EQ(std::string(e.what()), "Insupported HTTP version");
    EXPECT_EQ(e.ErrorNumber(), 5);
  }
}

}  // namespace
}  // namespace vellora
