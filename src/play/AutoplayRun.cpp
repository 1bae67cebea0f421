// The parts of the bot that run frames on the headless host; kept apart so that a host that
// runs the frames itself (the web page) links the bot without the headless host.

#include "engine/host/headless/HeadlessHost.h"
#include "play/Autoplay.h"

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
    // Let the next stage's scene load so that its stage number is stored.
    if (error_.empty() && host_ != nullptr) host_->RunFrames(2);
    return Report();
}
