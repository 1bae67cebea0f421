#include "engine/device/HostDesc.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpTransport.h"
#include "support/TestStartup.h"

namespace {

using engine::HttpRequest;

// A transport whose transfers end when the test says so, counting what reached it.
struct FakeTransport : engine::HttpTransport {
    struct Transfer : engine::HttpTransfer {
        explicit Transfer(FakeTransport& t) : owner(t) {}
        ~Transfer() override { ++owner.ended; }
        bool Poll(engine::HttpResult& result) override {
            ++owner.polls;
            if (!owner.finish) return false;
            result = owner.result;
            return true;
        }
        FakeTransport& owner;
    };
    std::unique_ptr<engine::HttpTransfer> Start(const std::string& url,
                                                const engine::HttpRequestOptions&,
                                                std::string& error) override {
        started.push_back(url);
        if (refuse) {
            error = "refused";
            return nullptr;
        }
        return std::make_unique<Transfer>(*this);
    }
    void WaitForActivity(int) override { ++waits; }

    std::vector<std::string> started;
    bool refuse = false;
    bool finish = false;
    engine::HttpResult result;
    int polls = 0;
    int ended = 0;
    int waits = 0;
};

class HostDescTest : public ::testing::Test {
protected:
    void SetUp() override {
        ChangeStartup([&](sdk::StartupDesc& d) { d.host.http = transport; });
    }
    void TearDown() override { sdk::Install(TestStartupDesc()); }
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
};

TEST_F(HostDescTest, RequestsGoThroughTheInstalledTransportAndEndItsTransfer) {
    auto request = HttpRequest::Get("https://example.invalid/a");
    EXPECT_FALSE(request->IsDone());
    HttpRequest::WaitForActivity(5);
    transport->result = {"", 200, "body", {{"X-A", "1"}}};
    transport->finish = true;
    EXPECT_TRUE(request->IsDone());
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(transport->polls, 2);  // a finished request asks its transfer no more
    EXPECT_EQ(transport->ended, 1);
    EXPECT_EQ(transport->waits, 1);
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Text(), "body");
    EXPECT_EQ(request->ResponseHeader("x-a"), "1");
    EXPECT_EQ(transport->started, std::vector<std::string>{"https://example.invalid/a"});
}

TEST_F(HostDescTest, AbortingOrDroppingARunningRequestEndsItsTransfer) {
    auto aborted = HttpRequest::Get("http://example.invalid/a");
    aborted->Abort("gone");
    EXPECT_EQ(transport->ended, 1);
    EXPECT_TRUE(aborted->IsDone());
    EXPECT_EQ(aborted->Error(), "gone");
    EXPECT_EQ(transport->polls, 0);
    HttpRequest::Get("http://example.invalid/b").reset();
    EXPECT_EQ(transport->ended, 2);
}

TEST_F(HostDescTest, ARequestThatCannotStartIsDoneWithAnError) {
    EXPECT_EQ(HttpRequest::Get("file:///etc/passwd")->Error(),
              "unsupported address: only http and https can be requested");
    EXPECT_TRUE(transport->started.empty());  // never reaches the platform
    transport->refuse = true;
    auto refused = HttpRequest::Get("https://example.invalid/");
    EXPECT_TRUE(refused->IsDone());
    EXPECT_EQ(refused->Error(), "refused");
    ChangeStartup([](sdk::StartupDesc& d) { d.host.http = nullptr; });
    auto offline = HttpRequest::Get("https://example.invalid/");
    EXPECT_TRUE(offline->IsDone());
    EXPECT_EQ(offline->Error(), "no network: the host installed no HTTP transport");
    HttpRequest::WaitForActivity(1000);  // returns at once without a transport
}

TEST_F(HostDescTest, OpenUrlRecordsTheAddressAndHandsItToTheHostsOpener) {
    std::vector<std::string> opened;
    engine::Application::OpenUrl("https://example.invalid/none");
    EXPECT_EQ(engine::Application::LastOpenedUrl(), "https://example.invalid/none");
    ChangeStartup([&](sdk::StartupDesc& d) {
        d.host.openUrl = [&](const std::string& url) { opened.push_back(url); };
    });
    engine::Application::OpenUrl("https://example.invalid/privacy");
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.invalid/privacy"});
    EXPECT_EQ(engine::Application::LastOpenedUrl(), "https://example.invalid/privacy");

    // Only web addresses reach the opener: a javascript: or data: address would run in a page's
    // own origin, a file: address opens the player's files.
    for (const char* other :
         {"javascript:alert(1)", "JavaScript:alert(1)", "data:text/html,<b>x</b>",
          "file:///etc/passwd", "vbscript:x", "intent://x", "http:/one-slash", "", " https://x"}) {
        engine::Application::OpenUrl(other);
        EXPECT_EQ(opened.size(), 1u) << other;
        EXPECT_EQ(engine::Application::LastOpenedUrl(), "https://example.invalid/privacy") << other;
    }
    engine::Application::OpenUrl("HTTP://example.invalid/upper");
    EXPECT_EQ(opened.back(), "HTTP://example.invalid/upper");
}

TEST_F(HostDescTest, TheDescriptionNamesTheApplicationsFacts) {
    ChangeStartup([](sdk::StartupDesc& d) {
        d.host.platform = engine::RuntimePlatform::Desktop;
        d.host.systemLanguage = "ja";
        d.host.developmentBuild = true;
        d.host.version = "9.9.9";
    });
    EXPECT_EQ(engine::Application::Platform(), engine::RuntimePlatform::Desktop);
    EXPECT_TRUE(engine::Application::UsesMouseInput());
    EXPECT_EQ(engine::Application::SystemLanguage(), "ja");
    EXPECT_TRUE(engine::Application::IsDevelopmentBuild());
    EXPECT_EQ(engine::Application::Version(), "9.9.9");
    ChangeStartup([](sdk::StartupDesc& d) { d.host.developmentBuild = std::nullopt; });
    EXPECT_EQ(engine::Application::IsDevelopmentBuild(), TD_DEVELOPMENT_BUILD != 0);
}

}  // namespace
