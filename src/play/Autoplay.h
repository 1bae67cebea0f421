#pragma once
// The autoplay bot: plays stages on the headless host as a player would. It taps start on the
// title, drags the key with small finger moves until the lock reports correct, holds still
// through the second, and taps no-thanks or NEXT on the clear screen. It prints one line per
// customer and one per stage, then a summary.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "engine/host/headless/HeadlessHost.h"

class PlayShopSceneDirector;

struct AutoplayOptions {
    int stages = 1;
    // Stop sliding once a customer has taken this many seconds and press the break button.
    std::optional<double> breakAfter;
    bool watchRewarded = false;
    // A stage that takes longer than this (game time) is an error.
    double stageTimeout = 180;
};

class AutoplayBot {
public:
    AutoplayBot(engine::HeadlessHost& host, AutoplayOptions options, std::ostream& out);
    // Without a headless host: another host runs the frames and calls Decide() before each.
    AutoplayBot(engine::Engine& engine, AutoplayOptions options, std::ostream& out);

    // Runs until the stages are played; 0 on success, 1 with a reason on `out` otherwise.
    int Run();

    // How far the finger moves at most in one frame, in screen pixels: small moves, as a careful
    // player makes.
    static constexpr float kMaxStepPixels = 18.0f;
    // How close to the screen's side the finger goes before it takes hold again.
    static constexpr float kEdgePixels = 40.0f;

    // One frame of the bot's decisions, then the frame itself (tests drive the bot with it).
    void Step();
    // The bot's input for the coming frame.
    void Decide();
    bool Finished() const { return stagesDone_ >= options_.stages || !error_.empty(); }
    const std::string& Error() const { return error_; }

private:
    void Tap(engine::SceneObject& button);
    void Down(int finger, engine::Vec2 at);
    void Move(int finger, engine::Vec2 at);
    void Up(int finger, engine::Vec2 at);
    void DriveKey(PlayShopSceneDirector& director);
    void ReportCustomer(PlayShopSceneDirector& director);

    engine::Engine& engine_;
    engine::Input& input_;
    engine::HeadlessHost* host_ = nullptr;
    // A tap's finger lifts in the frame after it went down.
    std::optional<engine::Vec2> tapUp_;
    AutoplayOptions options_;
    std::ostream& out_;
    // The finger the bot slides the key with.
    bool fingerDown_ = false;
    engine::Vec2 finger_;
    float regrabFrom_ = -1;  // where to take hold again after reaching an edge
    int pendingTapFrames_ = 0;
    int stagesDone_ = 0;
    int lastStage_ = 0;
    int lastSubStage_ = 0;
    double stageStartedAt_ = 0;
    double customerStartedAt_ = 0;
    double customerOpenedAt_ = 0;
    bool reportPending_ = false;
    int coinsAtStageStart_ = 0;
    int totalCoins_ = 0;
    int customers_ = 0;
    bool clearTapped_ = false;
    std::string error_;
};
