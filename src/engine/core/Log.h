#pragma once
// The engine's development log: one line per message, switched on in development builds only.
// Tests may capture lines through a sink.
//
// Warnings are for whoever runs the program, in every build: something the player has or did is
// not kept (the stored progress cannot be read or saved). They go to stderr and, when the log is
// on and has a sink of its own, into the log as well.

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    // Whether lines are written at all (development builds switch it on at start-up).
    static bool Enabled();
    static void SetEnabled(bool enabled);

    // Replaces the output (stderr by default); an empty sink restores stderr.
    static void SetSink(Sink sink);

    static void Write(std::string_view line);

    // Writes "tumblerden: <line>" to stderr (or to the warning sink) and the line to the log's
    // sink when the log is on. Callers say each loss once, not at every repeat.
    static void Warn(std::string_view line);
    // Replaces the warnings' output (stderr by default); an empty sink restores stderr.
    static void SetWarningSink(Sink sink);
};

// Builds one log line with stream syntax and writes it when it goes out of scope:
//   engine::LogLine() << "stage " << n << " loaded";
class LogLine {
public:
    LogLine() = default;
    LogLine(const LogLine&) = delete;
    LogLine& operator=(const LogLine&) = delete;
    ~LogLine() {
        if (Log::Enabled()) Log::Write(stream_.str());
    }

    template <class T>
    LogLine& operator<<(const T& value) {
        if (Log::Enabled()) stream_ << value;
        return *this;
    }

private:
    std::ostringstream stream_;
};

}  // namespace engine
