#pragma once
// The autoplay bot: plays stages on the headless host as a player would. It taps start on the
// title, drags the key with small finger moves until the lock reports correct, holds still
// through the second, and taps no-thanks or NEXT on the clear screen (after lingering there when
// asked). Then it goes through the offers: it declines the skin offer, goes on from the gauge
// screen (or opens the box when the gauge is full), spends its three keys on boxes and closes.
// With watchRewarded it also takes the box's video refills until every box is open; with
// buySkins it accepts the offer and, on every skin screen, buys the dearest coin skin it can
// afford (scrolling the list to it with a finger), then closes. Whatever pops up over the game
// it closes as a player would: a trap panel through its close button, an ad placeholder through
// its close button (a rewarded video once its countdown has run). It prints one line per
// customer, per stage and per offer screen, then a summary.
//
// The bot never hangs: when it has found no way on for 30 s of game time (no tap, no finger
// move, no change of screen) it stops with an error that names the screen it is stuck on.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/host/headless/HeadlessHost.h"

class PlayShopSceneDirector;

struct AutoplayOptions {
    int stages = 1;
    // Stop sliding once a customer has taken this many seconds and press the break button.
    std::optional<double> breakAfter;
    bool watchRewarded = false;
    bool buySkins = false;
    // Seconds the bot looks at an offer screen before each tap on it.
    double lookSeconds = 0.5;
    // Seconds of game time to stay on each clear screen (and on a trap panel) before going on.
    double linger = 0;
    // A stage that takes longer than this (game time) is an error.
    double stageTimeout = 180;
    // So is this long without a way on.
    double stuckTimeout = 30;
};

class AutoplayBot {
public:
    AutoplayBot(engine::HeadlessHost& host, AutoplayOptions options, std::ostream& out);
    // Without a headless host: another host runs the frames and calls Decide() before each.
    AutoplayBot(engine::Engine& engine, AutoplayOptions options, std::ostream& out);

    // Runs until the stages are played; 0 on success, 1 with a reason on `out` otherwise.
    int Run();
    // Once the run is finished: its last line on `out` ("autoplay: 8 stages, ..." or "autoplay:
    // error: ...") the first time it is called, and the run's status as Run() returns it. A host
    // that runs the frames itself calls it when Finished() turns true, so that a run in a window
    // or a page ends with the same line as one run headless.
    int Report();

    // How far the finger moves at most in one frame, in screen pixels: small moves, as a careful
    // player makes.
    static constexpr float kMaxStepPixels = 18.0f;
    // How close to the screen's side the finger goes before it takes hold again.
    static constexpr float kEdgePixels = 40.0f;

    // One frame of the bot's decisions, then the frame itself (tests drive the bot with it).
    void Step();
    // The bot's input for the coming frame.
    void Decide();
    // Every stage played and its offers gone through (the next stage is stored), or an error.
    bool Finished() const;
    const std::string& Error() const { return error_; }

private:
    void Tap(engine::SceneObject& button);
    void Down(int finger, engine::Vec2 at);
    void Move(int finger, engine::Vec2 at);
    void Up(int finger, engine::Vec2 at);
    void DriveKey(PlayShopSceneDirector& director);
    void ReportCustomer(PlayShopSceneDirector& director);
    // Acts on an open offer screen (promotion, gauge, present box, skin screen); true when one
    // is open, so that nothing under it is tapped.
    bool DriveOffers(PlayShopSceneDirector& director);
    bool DriveSkinScreen(PlayShopSceneDirector& director);
    bool DrivePresentBox(PlayShopSceneDirector& director);
    // Drags the list so that `target` comes into its viewport; false once it is in view.
    bool ScrollTo(engine::SceneObject& viewport, engine::SceneObject& target);
    // Closes an ad placeholder or a trap panel that covers the game; true when it acted or waits
    // for one (a rewarded video's countdown).
    bool CloseWhatCovers(PlayShopSceneDirector* director);
    // The screen the player sees now, by name (an ad, the trap panel, the top modal, or the
    // play status).
    std::string ScreenName(PlayShopSceneDirector* director) const;
    void Progressed() { lastProgressAt_ = engine_.Time().time; }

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
    // Offer screens.
    double offerTappedAt_ = -1;
    engine::Handle<engine::Component> skinScreen_;
    bool skinBought_ = false;
    int dragFrames_ = 0;  // frames of the current scroll drag, 0 when no drag runs
    int holdFrames_ = 0;  // frames the dragging finger has held still at the end
    engine::Vec2 dragAt_;
    float dragLeft_ = 0;
    engine::Handle<engine::Component> presentBox_;
    std::string presentOpened_;
    int presentKeys_ = 0;
    int presentVideos_ = 0;
    double clearReadyAt_ = -1;  // when the clear screen's buttons became usable
    double trapSeenAt_ = -1;    // when the trap panel showed
    double lastProgressAt_ = 0;
    std::string lastScreen_;
    std::string error_;
    bool reported_ = false;
};
