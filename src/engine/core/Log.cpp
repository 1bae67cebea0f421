/*
 * Sends log lines to a replaceable sink or else stderr; a runtime switch silences ordinary lines,
 * while warnings still go out.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
bool gEnabled = TD_DEVELOPMENT_BUILD != 0;
// Built on the first call, so it is ready even during another file's static initialization.
Log::Sink& SinkSlot() {
    static Log::Sink sink;
    return sink;
}
Log::Sink& WarningSinkSlot() {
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
    // A string_view need not end in a null character, so the precision bounds the read.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void Log::Warn(std::string_view line) {
    if (WarningSinkSlot()) {
        WarningSinkSlot()(line);
    } else {
        std::fprintf(stderr, "tumblerden: %.*s\n", static_cast<int>(line.size()), line.data());
    }
    // Without a sink of its own the log is stderr, which has the line already.
    if (gEnabled && SinkSlot()) SinkSlot()(line);
}

// An empty sink sends warnings back to stderr.
void Log::SetWarningSink(Sink sink) {
    WarningSinkSlot() = std::move(sink);
}

}  // namespace engine
