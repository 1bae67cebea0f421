// The probe log: one line when a button or an ad appears, goes or comes to rest somewhere new,
// none while nothing changes, and a button under a panel is not listed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/host/headless/HeadlessHost.h"
#include "play/GameProbe.h"
#include "sdk/AdView.h"
#include "ui/AbstractModalController.h"

namespace {

class GameProbeLogTest : public ::testing::Test {
protected:
    engine::HeadlessHost host{[] {
        engine::HeadlessHost::Options o;
        o.screenWidth = 400;
        o.screenHeight = 800;
        return o;
    }()};
    engine::Engine& e = host.GetEngine();
    std::string path = (std::filesystem::temp_directory_path() /
                        ("probe-log-" + std::to_string(::getpid()) + ".jsonl"))
                           .string();

    void TearDown() override { std::filesystem::remove(path); }

    engine::SceneObject& Rect(engine::SceneObject& parent, const char* name, engine::Vec2 at,
                              engine::Vec2 size) {
        engine::SceneObject& o = e.CreateObject(name, &parent);
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(at);
        o.AddComponent<engine::Image>();
        return o;
    }

    std::vector<nlohmann::json> Lines() {
        std::vector<nlohmann::json> out;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

std::vector<std::string> Names(const nlohmann::json& probe) {
    std::vector<std::string> out;
    for (const auto& b : probe["buttons"]) out.push_back(b["name"]);
    return out;
}

TEST_F(GameProbeLogTest, ALineEachTimeAButtonOrAnAdAppearsGoesOrComesToRest) {
    std::filesystem::remove(path);
    GameProbeLog log(e, path);
    ASSERT_TRUE(log.Ok());
    engine::SceneObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& play = Rect(canvas, "Play", {0, -200}, {200, 80});
    play.AddComponent<engine::Button>();
    host.RunFrames(10);
    ASSERT_EQ(Lines().size(), 1u);  // the button, at rest from its first frame on
    EXPECT_EQ(Names(Lines()[0]), std::vector<std::string>{"Play"});
    const nlohmann::json b = Lines()[0]["buttons"][0];
    EXPECT_EQ(b["x"], 100);
    EXPECT_EQ(b["y"], 160);
    EXPECT_EQ(b["w"], 200);
    EXPECT_EQ(b["h"], 80);
    EXPECT_TRUE(Lines()[0]["ads"].empty());

    // An ad over the button's lower half: the button is still reachable above it.
    engine::SceneObject& ad = Rect(canvas, "Banner", {0, -220}, {320, 50});
    ad.AddComponent<sdk::AdView>().kind = "banner";
    host.RunFrames(10);
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Names(Lines()[1]), std::vector<std::string>{"Play"});
    ASSERT_EQ(Lines()[1]["ads"].size(), 1u);
    EXPECT_EQ(Lines()[1]["ads"][0]["kind"], "banner");
    EXPECT_EQ(Lines()[1]["ads"][0]["y"], 155);

    // A panel over all of it: the button is no longer listed.
    engine::SceneObject& panel = Rect(canvas, "Panel", {0, -200}, {300, 200});
    host.RunFrames(10);
    ASSERT_EQ(Lines().size(), 3u);
    EXPECT_TRUE(Lines()[2]["buttons"].empty());
    panel.SetActive(false);

    // A button moving for a few frames makes one line when it shows and one where it stops.
    host.RunFrames(1);
    const size_t before = Lines().size();
    auto* rt = play.GetComponent<engine::RectTransform>();
    for (int i = 1; i <= 5; ++i) {
        rt->SetAnchoredPosition({0, -200.0f + 20 * i});
        host.RunFrame();
    }
    host.RunFrames(5);
    const std::vector<nlohmann::json> lines = Lines();
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_EQ(lines.back()["buttons"][0]["y"], 260);
}

// Into a stream, each line after its prefix.
TEST_F(GameProbeLogTest, AStreamGetsTheLinesAfterAPrefix) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    {
        GameProbeLog log(e, f, "probe: ");
        engine::SceneObject& canvas = e.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        Rect(canvas, "Play", {0, 0}, {200, 80}).AddComponent<engine::Button>();
        host.RunFrames(3);
        EXPECT_EQ(log.LinesWritten(), 1);
    }
    std::fclose(f);
    std::ifstream in(path);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    ASSERT_EQ(line.rfind("probe: {", 0), 0u) << line;
    EXPECT_EQ(Names(nlohmann::json::parse(line.substr(7))), std::vector<std::string>{"Play"});
}

// A modal's buttons are listed only while it acts on taps, and the modal by its object's name.
TEST_F(GameProbeLogTest, AModalsButtonsAreListedWhileItTakesTaps) {
    engine::SceneObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& root = Rect(canvas, "Offer", {0, 0}, {400, 800});
    auto& modal = root.AddComponent<PaxLib::AbstractModalController>();
    Rect(root, "BtnTake", {0, 0}, {200, 80}).AddComponent<engine::Button>();
    host.RunFrame();
    nlohmann::json probe = GameProbe(e);
    EXPECT_EQ(probe["modals"], nlohmann::json::array({"Offer"}));
    EXPECT_TRUE(probe["buttons"].empty()) << probe.dump();
    modal.CanUserInteractionEnabled();
    probe = GameProbe(e);
    EXPECT_EQ(Names(probe), std::vector<std::string>{"BtnTake"});
}

}  // namespace
