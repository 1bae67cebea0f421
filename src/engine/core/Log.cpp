#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
bool gEnabled = TD_DEVELOPMENT_BUILD != 0;
Log::Sink& SinkSlot() {
    static Log::Sink sink;
    return sink;
}
}  // namespace

bool Log::Enabled() {
    return gEnabled;
}
void Log::SetEnabled(bool enabled) {
    gEnabled = enabled;
}
void Log::SetSink(Sink sink) {
    SinkSlot() = std::move(sink);
}

void Log::Write(std::string_view line) {
    if (!gEnabled) return;
    if (SinkSlot()) {
        SinkSlot()(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace engine
