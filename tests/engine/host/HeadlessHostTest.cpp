// The headless host's frames against the real time of the network.

#include "engine/host/headless/HeadlessHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/net/HttpRequest.h"
#include "support/LoopbackHttpServer.h"

namespace {

// A server that answers after 300 ms of real time and a transfer that may take 5 s of game
// time: with the wait, the answer arrives within the game's time-out however fast the frames
// could otherwise run; without it, 300 frames pass in far less than 300 ms.
TEST(HeadlessHost, WaitingForTheNetworkLetsARealServerAnswerWithinGameTime) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.Running());
    server.SetReply({200, "OK", {}, "late", true});
    engine::HeadlessHost::Options options;
    options.waitForNetwork = true;
    engine::HeadlessHost host(options);
    auto request = engine::HttpRequest::Get(server.BaseUrl() + "/slow");
    std::thread release([&server] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        server.Release();
    });
    int frames = 0;
    while (!request->IsDone() && frames < 300) {
        host.RunFrame();
        ++frames;
    }
    release.join();
    ASSERT_TRUE(request->IsDone()) << "no answer within 300 frames (5 s of game time)";
    EXPECT_EQ(request->Text(), "late");
    EXPECT_LT(host.GetEngine().Time().time, 5.0);
}

}  // namespace
