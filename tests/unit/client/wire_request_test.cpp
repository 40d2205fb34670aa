// The exact request heads the client sends for the address forms clerks type, checked against
// the bytes a real loopback server receives.
#include <gtest/gtest.h>

#include "core/text.h"
#include "queueclient/http_client.h"
#include "tests/support/row_names.h"
#include "tests/support/scripted_server.h"
#include "tests/support/wire_helpers.h"

namespace queue::testing {
namespace {

struct HeadCase {
  const char* name;
  std::vector<std::u16string> earlier;  // calls made before, each answered 200
  std::u16string url;                   // "{port}" stands for the server's port
  std::string target;
  std::string host;
  bool ipv6 = false;
};
QUEUE_PRINT_ROWS_BY(HeadCase, name)

class RequestHeadOnWire : public ::testing::TestWithParam<HeadCase> {};

TEST_P(RequestHeadOnWire, SendsExactHead) {
  const HeadCase& c = GetParam();
  std::vector<ConnectionScript> scripts(c.earlier.size() + 1, Answer(OkResponse("ok")));
  ScriptedServer server(scripts, c.ipv6);
  HttpClient client;
  for (const auto& url : c.earlier) {
    EXPECT_EQ(client.Get(WithPort16(url, server.port())), u"ok");
    client.Disconnect();
  }
  EXPECT_EQ(client.Get(WithPort16(c.url, server.port())), u"ok");
  ASSERT_TRUE(server.AwaitRequests(c.earlier.size() + 1));
  EXPECT_EQ(server.requests().back(), ExpectedHead(c.target, WithPort(c.host, server.port())));
}

const HeadCase kHeadCases[] = {
    {"LocalhostWithoutResolver",
     {},
     u"http://localhost:{port}/getQueue?operator=3",
     "/getQueue?operator=3",
     "localhost:{port}"},
    {"NoWindowNumberStillSendsQuery",
     {},
     u"http://127.0.0.1:{port}/getQueue?operator=",
     "/getQueue?operator=",
     "127.0.0.1:{port}"},
    // A trailing slash on the address doubles the slash of the target.
    {"TrailingSlash",
     {},
     u"http://127.0.0.1:{port}//getQueue?operator=1",
     "//getQueue?operator=1",
     "127.0.0.1:{port}"},
    {"OwnPath",
     {},
     u"http://127.0.0.1:{port}/queue/getQueue?operator=7",
     "/queue/getQueue?operator=7",
     "127.0.0.1:{port}"},
    // A leading zero stays in the Host line; the connect still goes to the number.
    {"PortWithLeadingZero",
     {},
     u"http://127.0.0.1:0{port}/getQueue?operator=1",
     "/getQueue?operator=1",
     "127.0.0.1:0{port}"},
    // User information alone never produces an Authorization line.
    {"UserInfoSendsNoAuthorization",
     {},
     u"http://clerk:secret@127.0.0.1:{port}/getQueue?operator=2",
     "/getQueue?operator=2",
     "127.0.0.1:{port}"},
    {"Ipv6Literal",
     {},
     u"http://[::1]:{port}/getQueue?operator=4",
     "/getQueue?operator=4",
     "[::1]:{port}",
     true},
    // A bare host name after an earlier call is a path relative to the earlier directory.
    {"BareHostAfterEarlierCall",
     {u"http://localhost:{port}/getQueue?operator=1"},
     u"localhost/getQueue?operator=2",
     "/localhost/getQueue?operator=2",
     "localhost:{port}"},
    {"EmptyAddressAfterEarlierCall",
     {u"http://127.0.0.1:{port}/queue/getQueue?operator=1"},
     u"/getQueue?operator=5",
     "/getQueue?operator=5",
     "127.0.0.1:{port}"},
    // " http" is an unknown scheme: the remembered port is used and written into the Host line.
    {"BlankBeforeSchemeAfterEarlierCall",
     {u"http://127.0.0.1:{port}/getQueue?operator=1"},
     u" http://localhost/getQueue?operator=6",
     "/getQueue?operator=6",
     "localhost:{port}"},
    {"BlankInsidePathGoesOutRaw",
     {},
     u"http://127.0.0.1:{port}/my queue/getQueue?operator=1",
     "/my queue/getQueue?operator=1",
     "127.0.0.1:{port}"},
    {"CyrillicBecomesQuestionMarks",
     {},
     u"http://127.0.0.1:{port}/очередь/getQueue?operator=1",
     "/???????"
     "/getQueue?operator=1",  // split: "??/" would be a trigraph
     "127.0.0.1:{port}"},
    // A character outside the BMP is two UTF-16 units and so two "?".
    {"SurrogatePairBecomesTwoQuestionMarks",
     {},
     u"http://127.0.0.1:{port}/\U0001F600",
     "/??",
     "127.0.0.1:{port}"},
    // Control characters must not end the request line or start a header line of their own.
    {"ControlCharactersBecomeQuestionMarks",
     {},
     u"http://127.0.0.1:{port}/a\r\nX-Injected: 1\x7f\t/getQueue?operator=1",
     "/a??X-Injected: 1??"
     "/getQueue?operator=1",
     "127.0.0.1:{port}"},
    {"BackslashesInPathAreSlashes",
     {},
     u"http://127.0.0.1:{port}\\queue\\getQueue?operator=1",
     "/queue/getQueue?operator=1",
     "127.0.0.1:{port}"},
    {"FragmentIsNeverSent",
     {},
     u"http://127.0.0.1:{port}/getQueue?operator=1#top",
     "/getQueue?operator=1",
     "127.0.0.1:{port}"},
    // Another scheme with a port of its own is carried as plain HTTP.
    {"FtpWithPortIsPlainHttp", {}, u"ftp://127.0.0.1:{port}/x", "/x", "127.0.0.1:{port}"},
    {"UpperCaseSchemeIsHttp",
     {},
     u"HTTP://127.0.0.1:{port}/getQueue?operator=1",
     "/getQueue?operator=1",
     "127.0.0.1:{port}"},
};

INSTANTIATE_TEST_SUITE_P(AddressForms, RequestHeadOnWire, ::testing::ValuesIn(kHeadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A server listening only on ::1 gets nothing from "localhost": it means 127.0.0.1.
TEST(RequestOnWire, LocalhostNeverGoesToIpv6) {
  ScriptedServer server({Answer(OkResponse("ok"))}, /*ipv6=*/true);
  HttpClient client;
  const auto failure = CatchFailure([&] {
    client.Get(WithPort16(u"http://localhost:{port}/getQueue?operator=1", server.port()));
  });
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->socket_error, 10061);
  EXPECT_EQ(server.accepted(), 0u);
}

// The credentials of an address stay for later calls, but only a 401 makes them go out.
TEST(RequestOnWire, CredentialsGoOutOnlyAfterAChallenge) {
  ScriptedServer server(
      {Answer("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"q\"\r\n"
              "Content-Length: 4\r\n\r\nA015"),
       Answer(OkResponse("ok"))});
  HttpClient client;
  EXPECT_EQ(client.Get(server.Url16("/x").insert(7, u"clerk:secret@")), u"A015");
  client.Disconnect();
  EXPECT_EQ(client.Get(server.Url16("/getQueue?operator=1")), u"ok");
  ASSERT_TRUE(server.AwaitRequests(2));
  const auto requests = server.requests();
  EXPECT_EQ(requests[0], ExpectedHead("/x", "127.0.0.1:" + std::to_string(server.port())));
  EXPECT_EQ(requests[1],
            ExpectedHead("/getQueue?operator=1", "127.0.0.1:" + std::to_string(server.port()),
                         "Authorization: Basic Y2xlcms6c2VjcmV0\r\n"));
}

// After a declined 401 nothing is sent: empty credentials would only be refused again.
TEST(RequestOnWire, DeclinedChallengeSendsNoEmptyCredentials) {
  ScriptedServer server({Answer("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic\r\n"
                                "Content-Length: 0\r\n\r\n"),
                         Answer(OkResponse("ok"))});
  HttpClient client;
  const auto failure = CatchFailure([&] { client.Get(server.Url16("/a")); });
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->message, "HTTP/1.1 401 Unauthorized");
  client.Disconnect();
  EXPECT_EQ(client.Get(server.Url16("/b")), u"ok");
  ASSERT_TRUE(server.AwaitRequests(2));
  EXPECT_EQ(server.requests()[1], ExpectedHead("/b", "127.0.0.1:" + std::to_string(server.port())));
}

// A connection the response allowed to stay open carries the next request; "close" ends it.
TEST(RequestOnWire, KeepAliveReusesTheConnection) {
  ScriptedServer server(
      {{ReadRequest(), Send(OkResponse("one")), ReadRequest(),
        Send("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 3\r\n\r\ntwo"), Hold()},
       Answer(OkResponse("three"))});
  HttpClient client;
  EXPECT_EQ(client.Get(server.Url16("/1")), u"one");
  EXPECT_EQ(client.Get(server.Url16("/2")), u"two");
  EXPECT_EQ(client.Get(server.Url16("/3")), u"three");
  ASSERT_TRUE(server.AwaitRequests(3));
  EXPECT_EQ(server.accepted(), 2u);
}

// Disconnect between calls always costs a new connection, and a second Disconnect is harmless.
TEST(RequestOnWire, DisconnectClosesAndTwiceIsHarmless) {
  ScriptedServer server(
      {{ReadRequest(), Send(OkResponse("one")), Hold()}, Answer(OkResponse("two"))});
  HttpClient client;
  EXPECT_EQ(client.Get(server.Url16("/1")), u"one");
  client.Disconnect();
  client.Disconnect();
  EXPECT_EQ(client.Get(server.Url16("/2")), u"two");
  EXPECT_EQ(server.accepted(), 2u);
}

}  // namespace
}  // namespace queue::testing
