#pragma once
// Collects the engine's log lines (and, apart, the warnings meant for stderr) for the lifetime
// of the object, with the log switched on, and puts the log back as it was afterwards.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

class LogCapture {
public:
    LogCapture() : wasEnabled_(engine::Log::Enabled()) {
        engine::Log::SetSink([this](std::string_view line) { lines_.emplace_back(line); });
        engine::Log::SetWarningSink(
            [this](std::string_view line) { warnings_.emplace_back(line); });
        engine::Log::SetEnabled(true);
    }
    ~LogCapture() {
        engine::Log::SetEnabled(wasEnabled_);
        engine::Log::SetSink({});
        engine::Log::SetWarningSink({});
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    const std::vector<std::string>& Warnings() const { return warnings_; }
    void Clear() { lines_.clear(); }

private:
    bool wasEnabled_;
    std::vector<std::string> lines_;
    std::vector<std::string> warnings_;
};
