/*
 * Fetches the status document over HTTP, checks it and stores it as a file that later reads start
 * from. A download runs from Request through the _Request routine to SaveData, and both the fresh
 * body and the text read back by ReadJson pass the same ReadDocument check. The parsed document is
 * not kept in memory, so each ReadJson goes to the disk again. SetServerBaseAddress has to come
 * before the first Request. The success flag and the date belong to the instance, while the base
 * address and the list of warnings already told are shared by the whole process.
 */
#include "remote/RequestDataManager.h"

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/Application.h"
#include "engine/net/HttpDate.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/JsonText.h"
#include "engine/storage/Resources.h"
#include "remote/StatusDataReader.h"

namespace {

using nlohmann::json;

// A function-local static is built on first use, so the address can be set or read even while
// other static objects are still being initialised.
std::string& BaseAddressSlot() {
    static std::string base;
    return base;
}

// The remainder is taken before the narrowing to int, as the full count of milliseconds would not
// fit: 1700000000123 gives 123.
int CurrentMillisecond() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() %
                            1000);
}

}  // namespace

void RequestDataManager::Request(SuccessCallback success, FailedCallback failed) {
    // The flag turns true only after a document has been written, so a failed attempt leaves the
    // next call free to download again.
    if (_mAlreadyLoaded) {
        success(_mLastGetTimeStamp);
        return;
    }
    StartRoutine(_Request(std::move(success), std::move(failed)));
}

// The predicate outlives this function, so it shares ownership of the stopwatch. The request is
// held by reference only and has to stay alive until the wait ends; _Request ensures that by
// owning it across the co_await.
engine::WaitUntil RequestDataManager::CheckTimeOut(engine::HttpRequest& request, int ms) {
    auto watch = std::make_shared<engine::Stopwatch>();
    watch->Start();
    return engine::WaitUntil{
        [&request, watch, ms] { return request.IsDone() || watch->ElapsedMilliseconds() >= ms; }};
}

// The callbacks are taken by value so that they live in the coroutine's frame; references could
// dangle once Request has returned.
engine::Routine RequestDataManager::_Request(SuccessCallback success, FailedCallback failed) {
    if (ServerBaseAddress().empty()) {
        engine::LogLine() << "Request Error: no status server address is set";
        failed();
        co_return;
    }
    const std::string url =
        RequestAddress(ServerBaseAddress(), engine::Application::Version(), CurrentMillisecond());
    // Released with this routine: an answer after the time-out reaches nothing.
    engine::HttpRequestOptions options;
    // The same limit as in ReadDocument, handed to the transfer as well.
    options.maxBodyBytes = kMaxDocumentBytes;
    const std::unique_ptr<engine::HttpRequest> request = engine::HttpRequest::Get(url, options);
    co_await CheckTimeOut(*request, kTimeOutMilliseconds);
    // The wait ends for either of two reasons, and only IsDone tells them apart. An answer that is
    // there by the time of this check counts, even if the time has run out too.
    if (!request->IsDone()) {
        engine::Log::Warn("status data: Request Error: no answer within " +
                          std::to_string(kTimeOutMilliseconds) + " ms; the cache is kept");
        failed();
        co_return;
    }
    if (!request->Error().empty()) {
        engine::Log::Warn("status data: Request Error: " + request->Error() +
                          "; the cache is kept");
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
    // Set before the document is checked, so a refused body changes it too. That does not show
    // outside, because the date is handed out only after a successful save.
    _mLastGetTimeStamp = serverDate ? serverDate->ToLocalTime() : engine::DateTime::Now();
    if (!SaveData(request->Text())) {
        failed();
        co_return;
    }
    _mAlreadyLoaded = true;
    success(_mLastGetTimeStamp);
}

std::optional<json> RequestDataManager::ReadDocument(std::string_view text, std::string* reason) {
    // Lets each check below refuse in one statement, and makes the reason optional for callers
    // that pass no string.
    const auto refuse = [reason](std::string why) -> std::optional<json> {
        if (reason != nullptr) *reason = std::move(why);
        return std::nullopt;
    };
    // Comes before the parse so that an oversized text costs no parsing: 262144 bytes still pass,
    // 262145 do not.
    if (text.size() > kMaxDocumentBytes)
        return refuse(std::to_string(text.size()) + " bytes, more than the " +
                      std::to_string(kMaxDocumentBytes) + " a status document may have");
    json parsed = engine::ParseJsonLimited(text);
    if (parsed.is_discarded())
        return refuse("not JSON (or not UTF-8, or nested deeper than " +
                      std::to_string(engine::kJsonMaxDepth) + " levels)");
    if (!parsed.is_object()) return refuse("not a JSON object");
    const auto status = parsed.find("status");
    if (status == parsed.end() || !status->is_object())
        return refuse("a JSON object without a \"status\" object");
    // The table is optional, so its absence is no reason to refuse; 256 rows pass and 257 do not.
    if (const auto table = parsed.find("trap_a"); table != parsed.end()) {
        if (!table->is_array()) return refuse("\"trap_a\" is not an array");
        if (table->size() > kMaxTrapRows)
            return refuse("\"trap_a\" has " + std::to_string(table->size()) + " rows, more than " +
                          std::to_string(kMaxTrapRows));
    }
    // Every value of a document without one would come from the default document anyway, and
    // such an answer is more likely an error page in JSON than a tuning.
    if (!StatusDataReader::HasReadableKey(*status))
        return refuse("a \"status\" object without one readable value");
    return parsed;
}

bool RequestDataManager::SaveData(std::string_view strJson) {
    std::string reason;
    const std::optional<json> parsed = ReadDocument(strJson, &reason);
    if (!parsed) {
        engine::Log::Warn("status data: Request Error: the status document is refused (" + reason +
                          "); the cache is kept");
        return false;
    }
    if (!engine::FileSystem::CreateDirectory(GetDirectoryPath())) return false;
    // Writes the parsed value back out instead of the received text, so the file holds compact
    // JSON without the server's spacing.
    return engine::WriteFileAtomically(GetFilePath(), parsed->dump());
}

// Tells only that a file is there; ReadJson may still refuse its content and use the default
// document.
bool RequestDataManager::HasJson() {
    const std::string path = GetFilePath();
    engine::LogLine() << "status data: cache file " << path;
    return engine::FileSystem::Exists(path);
}

std::optional<json> RequestDataManager::ReadJson() {
    std::string reason;
    // A file that cannot be read falls through to the default without a warning; only one that was
    // read and refused is reported. The hash of its text is the key, so a different bad file is
    // reported anew.
    if (const auto cached = engine::FileSystem::ReadAllText(GetFilePath())) {
        if (auto document = ReadDocument(*cached, &reason)) return document;
        // Only a damaged or foreign file can get here; the default keeps the game tuned.
        WarnOnce(
            "status data: the cache file is refused (" + reason + "); reading the default document",
            std::hash<std::string>{}(*cached));
    }
    return ReadDefaultDocument();
}

std::optional<json> RequestDataManager::ReadDefaultDocument() {
    std::string reason;
    if (const auto fallback = engine::Resources::LoadText("request_data")) {
        if (auto document = ReadDocument(*fallback, &reason)) return document;
        // The key is a constant 0 because the built-in document has no variants to tell apart; the
        // line alone separates its problems.
        WarnOnce("status data: the default document is refused (" + reason + ")", 0);
        return std::nullopt;
    }
    WarnOnce("status data: the default document \"request_data\" is missing", 0);
    return std::nullopt;
}

void RequestDataManager::WarnOnce(const std::string& line, std::size_t document) {
    // Bounded: a process reads few documents, but a long one could see many caches.
    static std::set<std::pair<std::size_t, std::string>> told;
    // The check precedes the insertion, so the set peaks at 1025 entries. After clearing, a line
    // told earlier can appear once more.
    if (told.size() > 1024) told.clear();
    if (told.emplace(document, line).second) engine::Log::Warn(line);
}

void RequestDataManager::SetServerBaseAddress(std::string base) {
    BaseAddressSlot() = std::move(base);
}

const std::string& RequestDataManager::ServerBaseAddress() {
    return BaseAddressSlot();
}

// Only dots are dropped from the version and other characters stay: "1.2.10" with millisecond 7
// ends in "status_1210.json?nocache=7". The changing query keeps HTTP caches from answering with
// an older copy.
std::string RequestDataManager::RequestAddress(std::string_view base, std::string_view version,
                                               int millisecond) {
    while (!base.empty() && base.back() == '/') base.remove_suffix(1);
    std::string digits;
    for (char c : version)
        if (c != '.') digits += c;
    return std::string(base) + "/tumblerden/status_" + digits +
           ".json?nocache=" + std::to_string(millisecond);
}

// The trailing slash is part of the result, and GetFilePath relies on it when it appends the file
// name.
std::string RequestDataManager::GetDirectoryPath() {
    return engine::FileSystem::PersistentDataPath() + "/Request/";
}

std::string RequestDataManager::GetFilePath() {
    return GetDirectoryPath() + "data.json";
}
