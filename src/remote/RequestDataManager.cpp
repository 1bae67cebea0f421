#include "remote/RequestDataManager.h"

#include <chrono>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/Application.h"
#include "engine/net/HttpDate.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Resources.h"

namespace {

using nlohmann::json;

// Deeper documents are refused: writing one back out recurses once per level, and a status
// document is three levels deep.
constexpr int kMaxDepth = 64;

std::string& BaseAddressSlot() {
    static std::string base;
    return base;
}

// The text as a JSON object; nothing for anything else, including text that is not valid UTF-8
// and documents nested deeper than kMaxDepth.
std::optional<json> ParseObject(std::string_view text) {
    bool tooDeep = false;
    const json::parser_callback_t limit = [&tooDeep](int depth, json::parse_event_t, json&) {
        if (depth > kMaxDepth) tooDeep = true;
        return !tooDeep;
    };
    json parsed = json::parse(text.begin(), text.end(), limit, false);
    if (tooDeep || parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

int CurrentMillisecond() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() %
                            1000);
}

}  // namespace

void RequestDataManager::Request(SuccessCallback success, FailedCallback failed) {
    if (_mAlreadyLoaded) {
        success(_mLastGetTimeStamp);
        return;
    }
    StartRoutine(_Request(std::move(success), std::move(failed)));
}

engine::WaitUntil RequestDataManager::CheckTimeOut(engine::HttpRequest& request, int ms) {
    auto watch = std::make_shared<engine::Stopwatch>();
    watch->Start();
    return engine::WaitUntil{
        [&request, watch, ms] { return request.IsDone() || watch->ElapsedMilliseconds() >= ms; }};
}

engine::Routine RequestDataManager::_Request(SuccessCallback success, FailedCallback failed) {
    if (ServerBaseAddress().empty()) {
        engine::LogLine() << "Request Error: no status server address is set";
        failed();
        co_return;
    }
    const std::string url =
        RequestAddress(ServerBaseAddress(), engine::Application::Version(), CurrentMillisecond());
    // Released with this routine: an answer after the time-out reaches nothing.
    const std::unique_ptr<engine::HttpRequest> request = engine::HttpRequest::Get(url);
    co_await CheckTimeOut(*request, kTimeOutMilliseconds);
    if (!request->IsDone()) {
        engine::LogLine() << "Request Error: no answer within " << kTimeOutMilliseconds << " ms";
        failed();
        co_return;
    }
    if (!request->Error().empty()) {
        engine::LogLine() << "Request Error: " << request->Error();
        failed();
        co_return;
    }
    std::optional<engine::DateTime> serverDate;
    if (const auto header = request->ResponseHeader("Date")) {
        serverDate = engine::ParseHttpDate(*header);
        if (!serverDate)
            engine::LogLine() << "status data: unreadable Date header \"" << *header
                              << "\"; using the device's time";
    }
    _mLastGetTimeStamp = serverDate ? serverDate->ToLocalTime() : engine::DateTime::Now();
    if (!SaveData(request->Text())) {
        failed();
        co_return;
    }
    _mAlreadyLoaded = true;
    success(_mLastGetTimeStamp);
}

bool RequestDataManager::SaveData(std::string_view strJson) {
    const std::optional<json> parsed = ParseObject(strJson);
    if (!parsed) {
        engine::LogLine() << "Request Error: the status document is not a JSON object ("
                          << strJson.size() << " bytes); the cache is kept";
        return false;
    }
    if (!engine::FileSystem::CreateDirectory(GetDirectoryPath())) return false;
    return engine::WriteFileAtomically(GetFilePath(), parsed->dump());
}

bool RequestDataManager::HasJson() {
    const std::string path = GetFilePath();
    engine::LogLine() << "status data: cache file " << path;
    return engine::FileSystem::Exists(path);
}

std::optional<json> RequestDataManager::ReadJson() {
    if (const auto cached = engine::FileSystem::ReadAllText(GetFilePath())) {
        if (auto object = ParseObject(*cached)) return object;
        // Only a damaged or foreign file can get here; the default keeps the game tuned.
        engine::LogLine() << "status data: the cache file is not a JSON object; reading the "
                             "default document";
    }
    if (const auto fallback = engine::Resources::LoadText("request_data")) {
        if (auto object = ParseObject(*fallback)) return object;
        engine::LogLine() << "status data: the default document is not a JSON object";
        return std::nullopt;
    }
    engine::LogLine() << "status data: the default document \"request_data\" is missing";
    return std::nullopt;
}

void RequestDataManager::SetServerBaseAddress(std::string base) {
    BaseAddressSlot() = std::move(base);
}

const std::string& RequestDataManager::ServerBaseAddress() {
    return BaseAddressSlot();
}

std::string RequestDataManager::RequestAddress(std::string_view base, std::string_view version,
                                               int millisecond) {
    while (!base.empty() && base.back() == '/') base.remove_suffix(1);
    std::string digits;
    for (char c : version)
        if (c != '.') digits += c;
    return std::string(base) + "/tumblerden/status_" + digits +
           ".json?nocache=" + std::to_string(millisecond);
}

std::string RequestDataManager::GetDirectoryPath() {
    return engine::FileSystem::PersistentDataPath() + "/Request/";
}

std::string RequestDataManager::GetFilePath() {
    return GetDirectoryPath() + "data.json";
}
