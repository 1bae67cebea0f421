/*
 * Turns each recorded analytics call into one JSON object and appends it to a log file. A method
 * starts its line with Call, adds its arguments and hands it to Append, which opens, writes and
 * closes the file every time, so no file state is shared between the classes. Remote configuration
 * is the exception: it lives in memory, is filled by ReceiveRemoteConfigs and leaves no line in
 * the log. The functions at the end look up the installed services.
 */
#include "sdk/AnalyticsSdk.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/FileSystem.h"
#include "sdk/StartupDesc.h"

namespace sdk {
namespace {

using Line = nlohmann::ordered_json;

nlohmann::ordered_json ToJson(const AnalyticsParamValue& value) {
    // The visitor keeps the held type, so the integer 3 is written as 3, the double 3.0 as 3.0 and
    // the text "3" in quotes.
    return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value);
}

nlohmann::ordered_json ToJson(const std::vector<AnalyticsParam>& params) {
    // Starting from an explicit object makes an empty list come out as {} and not as null.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const AnalyticsParam& p : params) object[p.name] = ToJson(p.value);
    return object;
}

const char* StatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached only by a value outside the three enumerators; the switch has no default, so
    // compilers can warn when one is added.
    return "unknown";
}

// The ordered JSON type keeps insertion order, so service and call lead every line.
Line Call(const char* service, const char* call) {
    Line line = Line::object();
    line["service"] = service;
    line["call"] = call;
    return line;
}

// One line per call, appended and handed to the system before the call returns, so that a
// reader sees every call made so far even if the process dies next.
void Append(const Line& line) {
    // Texts the game passes on may come from a server: never let a bad byte stop the record.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // Line breaks inside texts are escaped by the dump, so this is the only raw one and a record
    // always fills exactly one line.
    text += '\n';
    const std::string path = AnalyticsLogPath();
    // O_APPEND puts each write at the current end of the file, and O_CLOEXEC keeps the descriptor
    // out of programs the process starts.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    // A log that can't be opened costs this record only; the caller is not told.
    if (fd < 0) {
        engine::LogLine() << "analytics: cannot open " << path;
        return;
    }
    const char* data = text.data();
    size_t left = text.size();
    // A write may take only part of the data: if 60 of 100 bytes go out, the next round starts at
    // byte 60 with 40 left.
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        // A signal interrupted the call before anything was written, so the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too, since a write without progress would repeat for ever. The
        // break still leads to the close below.
        if (n <= 0) {
            engine::LogLine() << "analytics: cannot write " << path;
            break;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    ::close(fd);
}

}  // namespace

std::string AnalyticsLogPath() {
    return engine::FileSystem::PersistentDataPath() + "/analytics.jsonl";
}

// ---- event analytics ----

void JsonlEventAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    Line line = Call("event", "SetAnalyticsCollectionEnabled");
    // The setting is only recorded: later events are appended even after `false`.
    line["value"] = enabled;
    Append(line);
}

void JsonlEventAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    Line line = Call("event", "SetUserProperty");
    line["name"] = name;
    line["value"] = value;
    Append(line);
}

void JsonlEventAnalytics::LogEvent(const std::string& name) {
    Line line = Call("event", "LogEvent");
    line["name"] = name;
    Append(line);
}

void JsonlEventAnalytics::LogEvent(const std::string& name,
                                   const std::vector<AnalyticsParam>& params) {
    Line line = Call("event", "LogEvent");
    line["name"] = name;
    line["params"] = ToJson(params);
    Append(line);
}

void JsonlEventAnalytics::LogLevelStart(int64_t stage) {
    Line line = Call("event", "LogLevelStart");
    // The nested braces make an object with one key, so stage 7 gives "params": {"stage":7}.
    line["params"] = Line{{"stage", stage}};
    Append(line);
}

void JsonlEventAnalytics::SetCurrentScreen(const std::string& screenName,
                                           const std::string& screenClass) {
    Line line = Call("event", "SetCurrentScreen");
    line["name"] = screenName;
    line["class"] = screenClass;
    Append(line);
}

// ---- progression analytics ----

void JsonlProgressionAnalytics::Initialize() {
    Append(Call("progression", "Initialize"));
}

void JsonlProgressionAnalytics::AddProgressionEvent(ProgressionStatus status,
                                                    const std::string& id) {
    Line line = Call("progression", "ProgressionEvent");
    line["status"] = StatusName(status);
    line["id"] = id;
    Append(line);
}

void JsonlProgressionAnalytics::AddProgressionEvent(ProgressionStatus status, const std::string& id,
                                                    int32_t score) {
    // Both overloads write the same call name; only the presence of "score" tells them apart.
    Line line = Call("progression", "ProgressionEvent");
    line["status"] = StatusName(status);
    line["id"] = id;
    line["score"] = score;
    Append(line);
}

void JsonlProgressionAnalytics::AddDesignEvent(const std::string& id) {
    Line line = Call("progression", "DesignEvent");
    line["id"] = id;
    Append(line);
}

void JsonlProgressionAnalytics::SetCustomDimension01(const std::string& value) {
    Line line = Call("progression", "SetCustomDimension01");
    line["value"] = value;
    Append(line);
}

void JsonlProgressionAnalytics::SetCustomDimension02(const std::string& value) {
    Line line = Call("progression", "SetCustomDimension02");
    line["value"] = value;
    Append(line);
}

void JsonlProgressionAnalytics::SetCustomDimension03(const std::string& value) {
    Line line = Call("progression", "SetCustomDimension03");
    line["value"] = value;
    Append(line);
}

std::string JsonlProgressionAnalytics::GetRemoteConfigsValueAsString(
    const std::string& key, const std::string& defaultValue) {
    // find does not add missing keys, as operator[] would. A key stored with an empty text returns
    // that text, not the default.
    const auto it = remoteConfigs_.find(key);
    return it == remoteConfigs_.end() ? defaultValue : it->second;
}

void JsonlProgressionAnalytics::ReceiveRemoteConfigs(std::map<std::string, std::string> values) {
    // The new map replaces the old one whole, so keys absent from it fall back to their defaults
    // again. It is stored before the event, so handlers read the new values.
    remoteConfigs_ = std::move(values);
    OnRemoteConfigsUpdated.Invoke();
}

// ---- engine analytics ----

void JsonlEngineAnalytics::CustomEvent(const std::string& name) {
    Line line = Call("engine", "CustomEvent");
    line["name"] = name;
    Append(line);
}

void JsonlEngineAnalytics::CustomEvent(const std::string& name,
                                       const std::vector<AnalyticsParam>& data) {
    Line line = Call("engine", "CustomEvent");
    line["name"] = name;
    // Written under "params", as in LogEvent, so a reader handles both services alike.
    line["params"] = ToJson(data);
    Append(line);
}

// ---- the process's services ----

EventAnalyticsSdk& EventAnalytics() {
    // Looked up on every call and dereferenced without a test, so the installed services must have
    // this pointer filled; the same holds for the two below.
    return *InstalledServices().eventAnalytics;
}
ProgressionAnalyticsSdk& ProgressionAnalytics() {
    return *InstalledServices().progressionAnalytics;
}
EngineAnalyticsSdk& EngineAnalytics() {
    return *InstalledServices().engineAnalytics;
}

}  // namespace sdk
