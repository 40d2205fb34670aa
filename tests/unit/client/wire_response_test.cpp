// Response reading against a real loopback server: every body framing, the status rules, the
// header rules the answer depends on, and keep-alive.
#include <gtest/gtest.h>

#include <string>

#include "core/text.h"
#include "queueclient/http_client.h"
#include "tests/support/row_names.h"
#include "tests/support/scripted_server.h"
#include "tests/support/wire_helpers.h"

namespace queue::testing {
namespace {

using namespace std::string_literals;

constexpr int kShortWaitMs = 300;  // the redirect-body wait and read bound in these tests

ClientLimits ShortLimits() {
  ClientLimits limits;
  limits.redirect_body_wait_ms = kShortWaitMs;
  limits.read_timeout_ms = 5000;
  return limits;
}

struct AnswerCase {
  const char* name;
  ConnectionScript script;
  std::u16string answer;
};
QUEUE_PRINT_ROWS_BY(AnswerCase, name)

class AnswerOnWire : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AnswerOnWire, GivesTheAnswer) {
  ScriptedServer server({GetParam().script});
  HttpClient client(ShortLimits());
  EXPECT_EQ(client.Get(server.Url16("/getQueue?operator=1")), GetParam().answer);
}

const std::string kStatusOk = "HTTP/1.1 200 OK\r\n";

const AnswerCase kAnswerCases[] = {
    {"Length", Answer(kStatusOk + "Content-Length: 4\r\n\r\nA015"), u"A015"},
    {"LengthZero", {ReadRequest(), Send(kStatusOk + "Content-Length: 0\r\n\r\n"), Hold()}, u""},
    // The server may keep the connection: a length-framed body does not wait for the close.
    {"LengthDoesNotWaitForClose",
     {ReadRequest(), Send(kStatusOk + "Content-Length: 4\r\n\r\nA015"), Hold()},
     u"A015"},
    {"LengthCutByClose", Answer(kStatusOk + "Content-Length: 10\r\n\r\nA015"), u"A015"},
    {"FirstContentLengthCounts",
     Answer(kStatusOk + "Content-Length: 2\r\nContent-Length: 4\r\n\r\nA015"), u"A0"},
    {"NegativeLengthReadsToClose", Answer(kStatusOk + "Content-Length: -5\r\n\r\nA015"), u"A015"},
    {"NonNumericLengthReadsToClose", Answer(kStatusOk + "Content-Length: four\r\n\r\nA015"),
     u"A015"},
    // A continuation line belongs to the value before it.
    {"FoldedLengthValue", Answer(kStatusOk + "Content-Length:\r\n 4\r\n\r\nA015XYZ"), u"A015"},
    {"ToClose", Answer(kStatusOk + "\r\nA015"), u"A015"},
    {"ToCloseEndedByReset",
     {ReadRequest(), Send(kStatusOk + "\r\nA015"), Delay(100), Reset()},
     u"A015"},
    {"Chunked", Answer(kStatusOk + "Transfer-Encoding: chunked\r\n\r\n4;x=1\r\nA015\r\n0\r\n\r\n"),
     u"A015"},
    {"ChunkedManyChunksKeptOpen",
     {ReadRequest(),
      Send(kStatusOk + "Transfer-Encoding: chunked\r\n\r\n1\r\nA\r\n3\r\n015\r\n0\r\n\r\n"),
      Hold()},
     u"A015"},
    {"ChunkedUpperCaseHexSize",
     Answer(kStatusOk + "Transfer-Encoding: chunked\r\n\r\nA\r\n0123456789\r\n0\r\n\r\n"),
     u"0123456789"},
    // Chunked wins over a Content-Length, and "chunked" counts anywhere in the coding list.
    {"ChunkedIgnoresLength",
     Answer(kStatusOk + "Content-Length: 2\r\nTransfer-Encoding: gzip, CHUNKED\r\n\r\n"
                        "4\r\nA015\r\n0\r\n\r\n"),
     u"A015"},
    // A trailer changes nothing: the body stays in the character set of the header block.
    {"ChunkedTrailerChangesNothing",
     Answer(kStatusOk + "Transfer-Encoding: chunked\r\n\r\n4\r\nA015\r\n0\r\n"
                        "Content-Type: text/plain; charset=UTF-16LE\r\n\r\n"),
     u"A015"},
    {"ChunkSizeNotHexEndsBody",
     {ReadRequest(), Send(kStatusOk + "Transfer-Encoding: chunked\r\n\r\n4\r\nA015\r\nzz\r\n\r\n"),
      Hold()},
     u"A015"},
    {"MultipartUpToClosingDelimiter",
     {ReadRequest(),
      Send(kStatusOk + "Content-Type: multipart/mixed; boundary=\"q b\"\r\n\r\n"
                       "--q b\r\npart\r\n--q b--\r\n"),
      Hold()},
     u"--q b\r\npart\r\n--q b--"},
    {"MultipartCutByClose",
     Answer(kStatusOk + "Content-Type: multipart/mixed; boundary=x\r\n\r\n--x\r\npart"),
     u"--x\r\npart"},
    {"InterimContinueSkipped",
     Answer("HTTP/1.1 100 Continue\r\n\r\n" + kStatusOk + "Content-Length: 4\r\n\r\nA015"),
     u"A015"},
    {"NoContentIgnoresBody", Answer("HTTP/1.1 204 No Content\r\n\r\nA015"), u""},
    {"StatusWithoutVersionWord", Answer("OK 200 fine\r\nContent-Length: 4\r\n\r\nA015"), u"A015"},
    {"StatusCodeWithFraction", Answer("HTTP/1.1 299.7 Odd\r\nContent-Length: 1\r\n\r\nx"), u"x"},
    // The headers end where the peer closed, and the body is then empty.
    {"CloseInsideHeaderBlock", Answer(kStatusOk + "X-First: 1\r\nX-Seco"), u""},
    {"FirstContentTypeCounts",
     Answer(kStatusOk + "Content-Type: text/plain; charset=UTF-16LE\r\n"
                        "Content-Type: text/plain; charset=ISO-8859-1\r\nContent-Length: 4\r\n\r\n"
                        "A\0B\0"s),
     u"AB"},
    {"CharsetFromContentType",
     Answer(kStatusOk +
            "Content-Type: text/plain; charset=windows-1251\r\nContent-Length: 2\r\n\r\n"
            "\xc0\xff"),
     u"\u0410\u044f"},
    // No decompressor: the bytes arrive as text, without a failure.
    {"GzipStaysAsSent",
     Answer(kStatusOk + "Content-Encoding: gzip\r\nContent-Length: 3\r\n\r\n\x1f\x8b\x08"),
     u"\x1f\u008b\x08"},
    // A header line of exactly 16384 bytes before its LF (CR included) is accepted.
    {"LongestHeaderLine",
     Answer(kStatusOk + "X-Long: " + std::string(16384 - 9, 'a') +
            "\r\nContent-Length: 1\r\n\r\nz"),
     u"z"},
};

INSTANTIATE_TEST_SUITE_P(Framings, AnswerOnWire, ::testing::ValuesIn(kAnswerCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct StatusCase {
  const char* name;
  ConnectionScript script;
  std::string message;  // the status line as received
  int code;
  std::string body;  // the decoded failure body
};
QUEUE_PRINT_ROWS_BY(StatusCase, name)

class StatusFailureOnWire : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusFailureOnWire, FailsWithStatusLine) {
  const StatusCase& c = GetParam();
  ScriptedServer server({c.script});
  HttpClient client(ShortLimits());
  const auto failure = CatchFailure([&] { client.Get(server.Url16("/getQueue?operator=1")); });
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->kind, ClientFailure::kHttpStatus);
  EXPECT_EQ(failure->message, c.message);
  EXPECT_EQ(failure->status_code, c.code);
  EXPECT_EQ(failure->status_body, c.body);
  EXPECT_EQ(server.requests().size(), 1u);  // nothing is retried or followed
}

const StatusCase kStatusCases[] = {
    {"SwitchingProtocols", Answer("HTTP/1.1 101 Switching Protocols\r\n\r\n"),
     "HTTP/1.1 101 Switching Protocols", 101, ""},
    {"NotModified", Answer("HTTP/1.1 304 Not Modified\r\n\r\nbody"), "HTTP/1.1 304 Not Modified",
     304, ""},
    {"NotFoundWithBody", Answer("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found"),
     "HTTP/1.1 404 Not Found", 404, "not found"},
    {"ServerError", Answer("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n"),
     "HTTP/1.1 500 Internal Server Error", 500, ""},
    {"RedirectNotFollowed",
     Answer("HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\nContent-Length: 5\r\n\r\nmoved"),
     "HTTP/1.1 302 Found", 302, "moved"},
    // Without framing and without a byte coming, the redirect gives up after its wait.
    {"RedirectWithoutBody",
     {ReadRequest(), Send("HTTP/1.1 302 Found\r\n\r\n"), Hold()},
     "HTTP/1.1 302 Found",
     302,
     ""},
    {"RedirectBodyArrivingWithinWait",
     {ReadRequest(), Send("HTTP/1.1 301 Moved\r\n\r\n"), Delay(50), Send("late"), Close()},
     "HTTP/1.1 301 Moved",
     301,
     "late"},
    {"ProxyAuthenticationAlwaysDeclined",
     Answer("HTTP/1.1 407 Proxy\r\nProxy-Authenticate: Basic\r\nContent-Length: 0\r\n\r\n"),
     "HTTP/1.1 407 Proxy", 407, ""},
    {"UnauthorizedWithoutCredentials",
     Answer("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"q\"\r\n"
            "Content-Length: 0\r\n\r\n"),
     "HTTP/1.1 401 Unauthorized", 401, ""},
    // A status line that is no status at all fails once its body has been read to the close.
    {"NoStatusCode", Answer("A015\r\n\r\nbody"), "A015", -1, "body"},
    {"StatusLineEndingInStop", Answer("HTTP/1.1 503 Try later.\r\nContent-Length: 0\r\n\r\n"),
     "HTTP/1.1 503 Try later.", 503, ""},
    {"CyrillicReasonIsReplaced",
     Answer("HTTP/1.1 404 \xd0\x9d\xd0\xb5\r\nContent-Length: 0\r\n\r\n"),
     "HTTP/1.1 404 \uFFFD\uFFFD\uFFFD\uFFFD", 404, ""},
    // A failure's chunked body cut by the close still gives the status failure.
    {"FailureChunkedBodyCutByClose",
     Answer("HTTP/1.1 500 Oops\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nA015\r\n8\r\nbro"),
     "HTTP/1.1 500 Oops", 500, "A015bro"},
    {"FailureBodyInItsCharset",
     Answer("HTTP/1.1 404 Nope\r\nContent-Type: text/plain; charset=windows-1251\r\n"
            "Content-Length: 1\r\n\r\n\xc0"),
     "HTTP/1.1 404 Nope", 404, "\xd0\x90"},
};

INSTANTIATE_TEST_SUITE_P(StatusRules, StatusFailureOnWire, ::testing::ValuesIn(kStatusCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The cookies of every head of a response, the interim one included, go back with the next
// request.
TEST(ResponseOnWire, CookiesOfInterimAndFinalHeadsAreKept) {
  ScriptedServer server({Answer("HTTP/1.1 100 Continue\r\nSet-Cookie: first=1\r\n\r\n" + kStatusOk +
                                "Set-Cookie: second=2\r\nContent-Length: 2\r\n\r\nok"),
                         Answer(OkResponse("ok"))});
  HttpClient client;
  EXPECT_EQ(client.Get(server.Url16("/a")), u"ok");
  client.Disconnect();
  EXPECT_EQ(client.Get(server.Url16("/b")), u"ok");
  ASSERT_TRUE(server.AwaitRequests(2));
  const std::string host = "127.0.0.1:" + std::to_string(server.port());
  EXPECT_EQ(server.requests()[1], ExpectedHead("/b", host, "Cookie: first=1; second=2\r\n"));
}

// Even a failure's head hands its cookies over.
TEST(ResponseOnWire, CookiesOfAFailureAreKept) {
  ScriptedServer server({Answer("HTTP/1.1 404 No\r\nSet-Cookie: s=1\r\nContent-Length: 0\r\n\r\n"),
                         Answer(OkResponse("ok"))});
  HttpClient client;
  EXPECT_TRUE(CatchFailure([&] { client.Get(server.Url16("/a")); }));
  client.Disconnect();
  EXPECT_EQ(client.Get(server.Url16("/b")), u"ok");
  ASSERT_TRUE(server.AwaitRequests(2));
  EXPECT_NE(server.requests()[1].find("\r\nCookie: s=1\r\n"), std::string::npos);
}

struct KeepAliveCase {
  const char* name;
  std::string connection_line;
  std::size_t connections;  // for two calls
};
QUEUE_PRINT_ROWS_BY(KeepAliveCase, name)

class KeepAliveOnWire : public ::testing::TestWithParam<KeepAliveCase> {};

TEST_P(KeepAliveOnWire, ReusesOnlyWhenAllowed) {
  const KeepAliveCase& c = GetParam();
  const std::string first = kStatusOk + c.connection_line + "Content-Length: 1\r\n\r\n1";
  // The first connection can answer twice; a second one is there if the client reconnects.
  ScriptedServer server({{ReadRequest(), Send(first), ReadRequest(), Send(OkResponse("2")), Hold()},
                         Answer(OkResponse("2"))});
  HttpClient client;
  EXPECT_EQ(client.Get(server.Url16("/1")), u"1");
  EXPECT_EQ(client.Get(server.Url16("/2")), u"2");
  EXPECT_EQ(server.accepted(), c.connections);
}

const KeepAliveCase kKeepAliveCases[] = {
    {"NoConnectionHeader", "", 1},
    {"KeepAlive", "Connection: keep-alive\r\n", 1},
    {"Close", "Connection: close\r\n", 2},
    {"CloseAnyCaseTrimmed", "Connection:  CLOSE \r\n", 2},
    {"ProxyConnectionClose", "Proxy-Connection: close\r\n", 2},
    // A token list with close in it does not count as close.
    {"CloseInList", "Connection: keep-alive, close\r\n", 1},
};

INSTANTIATE_TEST_SUITE_P(ConnectionValues, KeepAliveOnWire, ::testing::ValuesIn(kKeepAliveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A connection the server closed after its answer is not reused, even without "close".
TEST(ResponseOnWire, ClosedByPeerIsNotReused) {
  ScriptedServer server({Answer(OkResponse("1")), Answer(OkResponse("2"))});
  HttpClient client;
  EXPECT_EQ(client.Get(server.Url16("/1")), u"1");
  ASSERT_TRUE(server.AwaitConnectionsDone(1));
  EXPECT_EQ(client.Get(server.Url16("/2")), u"2");
  EXPECT_EQ(server.accepted(), 2u);
}

// An accepted 401: the body is the answer, and the next call carries the credentials.
TEST(ResponseOnWire, AcceptedBasicChallengeGivesBody) {
  ScriptedServer server(
      {Answer(
           "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"q\", charset=\"UTF-8\"\r\n"
           "Content-Length: 4\r\n\r\nA015"),
       Answer(OkResponse("ok"))});
  HttpClient client;
  const std::u16string url = u"http://кассир:пароль@127.0.0.1:" +
                             Widen(std::to_string(server.port())) + u"/getQueue?operator=1";
  EXPECT_EQ(client.Get(url), u"A015");
  client.Disconnect();
  EXPECT_EQ(client.Get(url), u"ok");
  ASSERT_TRUE(server.AwaitRequests(2));
  // "кассир:пароль" in UTF-8, as the challenge asked.
  EXPECT_NE(
      server.requests()[1].find("Authorization: Basic 0LrQsNGB0YHQuNGAOtC/0LDRgNC+0LvRjA==\r\n"),
      std::string::npos);
}

// A scheme the client cannot answer declines, and so does a user name without a password.
struct DeclinedCase {
  const char* name;
  const char* credentials;  // the URL up to the host
  const char* challenge;    // the challenge's header line
};
QUEUE_PRINT_ROWS_BY(DeclinedCase, name)

const DeclinedCase kDeclinedCases[] = {
    {"DigestScheme", "http://clerk:secret@",
     "WWW-Authenticate: Digest realm=\"q\", nonce=\"1\"\r\n"},
    {"BasicWithoutPassword", "http://clerk@", "WWW-Authenticate: Basic realm=\"q\"\r\n"},
    {"BearerScheme", "http://clerk:secret@", "WWW-Authenticate: Bearer\r\n"},
};

class DeclinedChallengeOnWire : public ::testing::TestWithParam<DeclinedCase> {};

TEST_P(DeclinedChallengeOnWire, Fails) {
  const DeclinedCase& c = GetParam();
  ScriptedServer server(
      {Answer(std::string("HTTP/1.1 401 No\r\n") + c.challenge + "Content-Length: 0\r\n\r\n")});
  HttpClient client;
  const auto failure = CatchFailure([&] {
    client.Get(Utf8ToUtf16(c.credentials + std::string("127.0.0.1:") +
                           std::to_string(server.port()) + "/x"));
  });
  ASSERT_TRUE(failure) << c.challenge;
  EXPECT_EQ(failure->message, "HTTP/1.1 401 No") << c.challenge;
}

INSTANTIATE_TEST_SUITE_P(Challenges, DeclinedChallengeOnWire, ::testing::ValuesIn(kDeclinedCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace queue::testing
