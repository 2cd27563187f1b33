#include "net/http_client.h"

#include <string>

#include <gtest/gtest.h>

#include "net/loopback_server.h"
#include "net/test_pump.h"
#include "support/temp_dir.h"

namespace corvalo::net {
namespace {

using namespace corvalo::testing;

const std::string kAccept =
    "Accept: www/source, text/html, video/mpeg, image/jpeg, image/x-tiff\r\n"
    "Accept: image/x-rgb, image/x-xbm, image/gif, */*, application/postscript\r\n";
const std::string kFormType = "Content-type: application/x-www-form-urlencoded\r\n";

class HttpClientTest : public ::testing::Test {
  protected:
    HttpClientTest() {
        http.timeoutMs = kHungMs;
        http.onSuccess = [this](CmdType) { events += "success "; };
        http.onFailure = [this](CmdType) { events += "failure "; };
        http.onAuthenticationNeeded = [this](TcpClient&) { events += "auth "; };
        http.onRedirect = [this](bool&) { events += "redirect "; };
        http.onAboutToSend = [this](TcpClient&) { events += "send "; };
    }

    TestPump pump;
    SteadyClock clock;
    HttpClient http{pump, clock, hostsFileOnly()};
    std::string events;
};

TEST_F(HttpClientTest, StatusDecidesTheEvents) {
    constexpr std::int64_t kBad = HttpClient::kMalformedStatus;
    const struct {
        const char* name;
        std::string reply;
        std::string events;
        std::int64_t status;
        const char* body;
        const char* error = "";
    } rows[] = {
        {"200 with a body", "HTTP/1.0 200 OK\r\n\r\n1.01", "send success ", 200, "1.01"},
        {"404", "HTTP/1.0 404 Not Found\r\n\r\ngone", "send failure ", 404, "gone"},
        {"401, then authentication", "HTTP/1.0 401 No\r\n\r\n", "send failure auth ", 401, ""},
        {"closed at once counts as status 0", "", "send success ", 0, ""},
        {"status line only, then closed", "HTTP/1.0 200 OK\r\n", "send success ", 200, ""},
        {"LF line ends, no reason", "HTTP/1.0 404\nA: b\n\nbody", "send failure ", 404, "body"},
        {"a code beyond 16 bits is no code", "HTTP/1.0 65736\r\n\r\n", "send failure ", kBad, ""},
        {"a sign is no digit", "HTTP/1.0 +20 OK\r\n\r\n", "send failure ", kBad, ""},
        {"399 repeats without a redirect event, up to the bound", "HTTP/1.0 399 Odd\r\n\r\n",
         "send send send send send send send send send send ", 399, "", "Too many redirections"},
        {"a redirect loop on its own host stops at the bound",
         httpReply("301 Moved", "Location: /v.htm\r\n", ""),
         "send redirect send redirect send redirect send redirect send redirect send redirect "
         "send redirect send redirect send redirect send redirect ",
         301, "", "Too many redirections"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        events.clear();
        LoopbackServer server(respond(row.reply), HttpClient::kMaxExchanges);
        EXPECT_EQ(errorText([&] { http.get(server.url("/v.htm")); }), row.error);
        EXPECT_EQ(events, row.events);
        EXPECT_EQ(http.replyNumber(), row.status);
        EXPECT_EQ(http.body, row.body);
        EXPECT_EQ(http.header + http.body, row.reply);  // the header is all before the body
        EXPECT_FALSE(http.connected());
    }
}

TEST_F(HttpClientTest, HeaderWithoutEndIsRefused) {
    std::string reply = "HTTP/1.0 200 OK\r\n";
    while (reply.size() < 2 * HttpClient::kMaxHeaderBytes) reply += std::string(999, 'y') + "\n";
    LoopbackServer server(respond(reply));
    EXPECT_EQ(errorText([&] { http.get(server.url("/")); }), "Reply header too long");
    EXPECT_EQ(events, "send ");
    EXPECT_FALSE(http.connected());
}

// Values taken from a reply begin after "Name: " and lose CR, LF and NUL before the cut
// at 256 bytes, so a cookie passed on to the next request cannot add a header line.
TEST_F(HttpClientTest, RedirectsAreFollowedWithTheirCookieUnlessTheHandlerTakesThem) {
    LoopbackServer target(
        [](ServerConnection& c, int index) {
            c.readRequest();
            c.send(index == 0 ? httpReply("302 Found",
                                          "set-cookie: " + std::string(300, '\r') +
                                              "id=7\rX: 1\r\nLocation: new.htm\r\nLocation:/x\r\n",
                                          "")
                              : httpReply("200 OK", "Content-Length: 3000000000\r\n", "moved"));
        },
        2);
    LoopbackServer first(
        respond(httpReply("302 Found", "Location: " + target.url("/final.htm") + "\r\n", "")), 2);
    http.get(first.url("/start.htm"));
    EXPECT_EQ(events, "send redirect send redirect send success ");
    EXPECT_EQ(http.body, "moved");
    EXPECT_EQ(http.contentLength, 3000000000);
    EXPECT_EQ(http.url, target.url("/new.htm"));  // the bare name keeps the host and port
    const auto requests = target.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].substr(0, 30), "GET /final.htm HTTP/1.0\r\nHost:");
    EXPECT_EQ(requests[1].substr(0, 25), "GET /new.htm HTTP/1.0\r\nHo");
    EXPECT_NE(requests[1].find("\r\nCookie: id=7X: 1\r\n"), std::string::npos);

    SCOPED_TRACE("a handled redirect is not followed");
    http.onRedirect = [](bool& handled) { handled = true; };
    http.get(first.url("/start.htm"));
    EXPECT_EQ(http.url, target.url("/final.htm"));
    EXPECT_EQ(target.requests().size(), 2u);
}

TEST_F(HttpClientTest, FileModesSendTheRequestBodyAndKeepTheReplyInFiles) {
    TempDir dir;
    std::string content(200000, '\0');  // several buffers of every byte value
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
    writeFile(dir / "send.dat", content);
    LoopbackServer server([](ServerConnection& c, int) {
        const std::string request = c.readRequest();
        c.send(httpReply("200 OK", "", request.substr(request.find("\r\n\r\n") + 4)));
    });
    http.inputFileMode = true;
    http.outputFileMode = true;
    http.body = (dir / "body.bin").string();
    http.header = (dir / "head.txt").string();
    http.post(server.url("/form"), (dir / "send.dat").string());
    EXPECT_NE(server.requests().at(0).find("\r\nContent-Length: 200000\r\n"), std::string::npos);
    // Echoed by the server: sent as it is, not form-encoded, and received whole.
    EXPECT_TRUE(readFile(dir / "body.bin") == content);
    EXPECT_EQ(readFile(dir / "head.txt"), "HTTP/1.0 200 OK\r\n\r\n");
}

TEST_F(HttpClientTest, ParseUrlSetsHostPortAndPathOrRefusesTheUrl) {
    const std::string longPath(300, 'p');
    const struct {
        std::string url;
        const char* host;
        std::int32_t port;
        std::string path;
        const char* error;
    } rows[] = {
        {"http://a.example", "a.example", 80, "/", ""},
        {"http://a.example:8080/a/b", "a.example", 8080, "/a/b", ""},
        {"ftp://f.example/f.txt", "f.example", 21, "/f.txt", ""},
        {"a.example:81/x", "a.example", 81, "/x", ""},
        {"http://h/" + longPath, "h", 80, "/" + longPath.substr(0, 255), ""},
        {"", "", 0, "", "Empty URL"},
        {"HTTPS://a.example/", "", 0, "", "HTTP Secure Socket is not supported"},
        {"http://h:80a/", "", 0, "", "'80a' is not a valid integer value"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.url);
        http.port = 0;
        http.url = row.url;
        EXPECT_EQ(errorText([&] { http.parseUrl(); }), row.error);
        if (*row.error) continue;
        EXPECT_EQ(http.host, row.host);
        EXPECT_EQ(http.port, row.port);
        EXPECT_EQ(http.path, row.path);
        // A URL without a path gets "/".
        EXPECT_EQ(http.url, row.url + (row.url.ends_with("example") ? "/" : ""));
    }
}

using Operation = void (*)(HttpClient& http, const std::string& url);

TEST_F(HttpClientTest, OperationsSendTheirVerbTheHeaderLinesAndABodyOnlyWhereOneBelongs) {
    const struct {
        const char* verb;
        Operation operation;
        std::string lines;  // after the form type line
        std::string body;
    } rows[] = {
        {"HEAD", [](auto& h, auto& u) { h.head(u); }, "", ""},
        {"OPTIONS", [](auto& h, auto& u) { h.options(u); }, "", ""},
        {"TRACE", [](auto& h, auto& u) { h.trace(u, "t"); }, "", ""},
        {"POST", [](auto& h, auto& u) { h.post(u, "a b&c"); }, "Content-Length: 7\r\n", "a+b%26c"},
        {"PUT", [](auto& h, auto& u) { h.put(u, ""); }, "Content-Length: 0\r\n", ""},
        {"PATCH", [](auto& h, auto& u) { h.patch(u, "x=1"); }, "Content-Length: 3\r\n", "x=1"},
        // The data left by PATCH is not sent.
        {"DELETE", [](auto& h, auto& u) { h.deleteResource(u); }, "", ""},
        {"COPY", [](auto& h, auto& u) { h.copy(u, "/t"); }, "URI-header: /t\r\n", ""},
        {"MOVE", [](auto& h, auto& u) { h.move(u, "/t"); }, "URI-header: /t\r\n", ""},
        {"LINK", [](auto& h, auto& u) { h.link(u, "/t"); }, "Link: /t\r\n", ""},
        {"UNLINK", [](auto& h, auto& u) { h.unlink(u, "/t"); }, "Link: /t\r\n", ""},
    };
    LoopbackServer server(respond(httpReply("200 OK", "", "")), static_cast<int>(std::size(rows)));
    http.requestHeaders = {"me@example.com",    "Corvalo", "id=7",
                           "http://r.example/", "Aladdin", "open sesame"};
    const std::string kHeaderLines =
        "User-Agent: Corvalo\r\nFrom: me@example.com\r\nCookie: id=7\r\n"
        "Referer: http://r.example/\r\nAuthorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.verb);
        events.clear();
        row.operation(http, server.url("/r"));
        EXPECT_EQ(server.requests().back(),
                  std::string(row.verb) + " /r HTTP/1.0\r\nHost: 127.0.0.1\r\n" + kAccept +
                      kHeaderLines + kFormType + row.lines + "\r\n" + row.body);
        EXPECT_EQ(events, "send success ");
    }
}

}  // namespace
}  // namespace corvalo::net
