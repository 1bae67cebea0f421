// The parts of the bot that run frames on the headless host; kept apart so that a host that
// runs the frames itself (the web page) links the bot without the headless host.

#include "engine/host/headless/HeadlessHost.h"
#include "play/Autoplay.h"
#include "play/PlayingDataManager.h"
#include "progress/UserDataHelper.h"

AutoplayBot::AutoplayBot(engine::HeadlessHost& host, AutoplayOptions options, std::ostream& out)
    : AutoplayBot(host.GetEngine(), options, out) {
    host_ = &host;
}

void AutoplayBot::Step() {
    Decide();
    if (host_ != nullptr) host_->RunFrame();
}

int AutoplayBot::Run() {
    while (!Finished()) Step();
    if (!error_.empty()) {
        out_ << "autoplay: error: " << error_ << "\n";
        return 1;
    }
    // Let the next stage's scene load so that its stage number is stored.
    if (host_ != nullptr) host_->RunFrames(2);
    out_ << "autoplay: " << stagesDone_ << " stages, " << customers_ << " customers, "
         << totalCoins_ << " coins earned, balance " << UserDataHelper::GetHasCoin() << ", gauge "
         << UserDataHelper::GetPresentBoxPercentage() << "\n";
    return 0;
}
