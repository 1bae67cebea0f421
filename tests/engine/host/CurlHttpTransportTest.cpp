// HttpRequest over the libcurl transport that the test program installs (TestStartup.h), against
// a loopback server.

#include "engine/host/curl/CurlHttpTransport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/net/HttpDate.h"
#include "engine/net/HttpRequest.h"
#include "support/LoopbackHttpServer.h"

namespace {

using engine::HttpRequest;

// Polls until the request ends; bounded in real time (about ten seconds) for a broken network.
bool Finish(HttpRequest& request) {
    for (int i = 0; i < 200 && !request.IsDone(); ++i) HttpRequest::WaitForActivity(50);
    return request.IsDone();
}

class HttpRequestTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Running()); }
    LoopbackHttpServer server;
};

TEST_F(HttpRequestTest, ReadsStatusBodyAndHeadersOfASuccess) {
    server.SetReply(
        {200, "OK", {{"Date", "Tue, 15 Nov 1994 08:12:31 GMT"}, {"X-Mark", "a"}}, "{\"k\":1}"});
    auto request = HttpRequest::Get(server.BaseUrl() + "/some/path?q=1");
    ASSERT_TRUE(Finish(*request));
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Text(), "{\"k\":1}");
    EXPECT_EQ(request->ResponseHeader("date"), "Tue, 15 Nov 1994 08:12:31 GMT");
    EXPECT_EQ(request->ResponseHeader("X-MARK"), "a");
    EXPECT_EQ(request->ResponseHeader("Missing"), std::nullopt);
    EXPECT_EQ(server.Targets(), std::vector<std::string>{"/some/path?q=1"});
}

TEST_F(HttpRequestTest, AnErrorStatusIsAnErrorWithItsBody) {
    server.SetReply({404, "Not Found", {}, "gone"});
    auto request = HttpRequest::Get(server.BaseUrl() + "/x");
    ASSERT_TRUE(Finish(*request));
    EXPECT_EQ(request->Error(), "HTTP 404 Not Found");
    EXPECT_EQ(request->ResponseCode(), 404);
}

// Only a 2xx answer is a success: a redirect that cannot be followed is an error, body and all.
TEST_F(HttpRequestTest, OnlyA2xxAnswerIsASuccess) {
    const LoopbackHttpServer::Reply replies[] = {
        {301, "Moved Permanently", {}, "{\"status\": {}}"},
        {302, "Found", {}, "{\"status\": {}}"},
        {300, "Multiple Choices", {}, "{}"},
        {304, "Not Modified", {}, ""},
        {399, "Odd", {}, "{}"},
    };
    for (const LoopbackHttpServer::Reply& reply : replies) {
        SCOPED_TRACE(reply.status);
        server.SetReply(reply);
        auto request = HttpRequest::Get(server.BaseUrl() + "/x");
        ASSERT_TRUE(Finish(*request));
        EXPECT_EQ(request->Error(), "HTTP " + std::to_string(reply.status) + " " + reply.reason);
        EXPECT_EQ(request->ResponseCode(), reply.status);
    }
    server.SetReply({204, "No Content", {}, ""});
    auto request = HttpRequest::Get(server.BaseUrl() + "/x");
    ASSERT_TRUE(Finish(*request));
    EXPECT_EQ(request->Error(), "");
}

TEST_F(HttpRequestTest, ABodyOverTheLimitEndsTheTransferWithAnError) {
    server.SetReply({200, "OK", {}, std::string(5000, 'x')});
    auto request = HttpRequest::Get(server.BaseUrl() + "/big", {.maxBodyBytes = 1000});
    ASSERT_TRUE(Finish(*request));
    EXPECT_EQ(request->Error(), "the body is larger than 1000 bytes");
}

TEST_F(HttpRequestTest, AbortEndsARunningTransfer) {
    server.SetReply({200, "OK", {}, "late", true});
    auto request = HttpRequest::Get(server.BaseUrl() + "/held");
    EXPECT_FALSE(request->IsDone());
    request->Abort();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), "aborted");
    server.Release();
}

TEST(HttpRequestAddressTest, OnlyWebAddressesAreRequested) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "", "127.0.0.1/x"}) {
        auto request = HttpRequest::Get(url);
        EXPECT_TRUE(request->IsDone()) << url;
        EXPECT_EQ(request->Error(), "unsupported address: only http and https can be requested")
            << url;
    }
}

TEST(HttpRequestAddressTest, ARefusedConnectionIsATransportError) {
    std::string base;
    {
        LoopbackHttpServer closed;
        base = closed.BaseUrl();
    }
    auto request = HttpRequest::Get(base + "/x");
    ASSERT_TRUE(Finish(*request));
    EXPECT_FALSE(request->Error().empty());
    EXPECT_EQ(request->ResponseCode(), 0);
}

struct DateCase {
    const char* text;
    std::optional<engine::DateTime> expected;
};

class HttpDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(HttpDateTest, ReadsTheThreeFormsAsUniversalTime) {
    const DateCase& c = GetParam();
    const std::optional<engine::DateTime> parsed = engine::ParseHttpDate(c.text);
    ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.text;
    if (parsed) {
        EXPECT_EQ(parsed->Ticks(), c.expected->Ticks()) << c.text;
        EXPECT_EQ(parsed->Kind(), engine::DateTimeKind::Utc);
    }
}

const engine::DateTime kNov6(1994, 11, 6, 8, 49, 37, 0, engine::DateTimeKind::Utc);

INSTANTIATE_TEST_SUITE_P(
    Forms, HttpDateTest,
    ::testing::Values(DateCase{"Sun, 06 Nov 1994 08:49:37 GMT", kNov6},
                      DateCase{"Sunday, 06-Nov-94 08:49:37 GMT", kNov6},
                      DateCase{"Sun Nov  6 08:49:37 1994", kNov6},
                      DateCase{
                          "Sat, 31 Dec 2039 23:59:60 GMT",
                          engine::DateTime(2039, 12, 31, 23, 59, 59, 0, engine::DateTimeKind::Utc)},
                      DateCase{"Thu, 01-Jan-70 00:00:00 GMT",
                               engine::DateTime(1970, 1, 1, 0, 0, 0, 0, engine::DateTimeKind::Utc)},
                      DateCase{"Mon, 30 Feb 2026 10:00:00 GMT", std::nullopt},
                      DateCase{"Mon, 01 Foo 2026 10:00:00 GMT", std::nullopt},
                      DateCase{"Mon, 01 Jan 2026 24:00:00 GMT", std::nullopt},
                      DateCase{"Mon, 01 Jan 2026 10:00:00 PST", std::nullopt},
                      DateCase{"yesterday", std::nullopt}, DateCase{"", std::nullopt}));

}  // namespace
