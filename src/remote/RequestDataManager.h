#pragma once
// Downloads the status document once per launch and keeps it in a cache file, which is the
// single source of the server-tuned values after start-up.
//
// Request() sends one HTTP GET to <base>/tumblerden/status_<version digits>.json?nocache=<ms>
// and watches it once a frame: after 5000 ms of the host's clock without an answer, after a
// transport or HTTP error, or when the body is no status document (ReadDocument), the failure
// callback runs and the cache stays as it was (said on stderr in every build, with the reason
// and never a value of the document); otherwise the document is written to
// <data>/Request/data.json
// (atomically: a temporary file renamed over the old one, so no crash leaves half a cache) and
// the success callback gets the server's date (its "Date" header in local time, or the device's
// time when there is none). After one success in a process every later Request() answers at
// once with that date and downloads nothing.
//
// Without a base address (no --status-url) the download fails at once.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/Singleton.h"
#include "engine/core/DateTime.h"
#include "engine/core/Routine.h"
#include "engine/net/HttpRequest.h"

class RequestDataManager : public PaxLib::Singleton<RequestDataManager> {
public:
    using SuccessCallback = std::function<void(engine::DateTime serverDate)>;
    using FailedCallback = std::function<void()>;

    // How long the download may take, in milliseconds of the host's clock.
    static constexpr int kTimeOutMilliseconds = 5000;
    // What a status document may hold: a few dozen values and a short "trap_a" table are all the
    // game reads, and every status read parses the cache again.
    static constexpr std::size_t kMaxDocumentBytes = 256u * 1024u;
    static constexpr std::size_t kMaxTrapRows = 256;

    // Exactly one of the two callbacks runs: `success` inside this call after an earlier success
    // in this process, otherwise one of them in a later frame.
    void Request(SuccessCallback success, FailedCallback failed);

    // Whether the cache file exists.
    static bool HasJson();
    // The root object of the cache file, or of the default document "request_data" when the
    // cache is missing, unreadable or no status document; nothing when neither is one.
    static std::optional<nlohmann::json> ReadJson();
    // The default document "request_data" of the built-in resources read as a status document,
    // or nothing (said on stderr) when it is missing or is none.
    static std::optional<nlohmann::json> ReadDefaultDocument();
    // `text` read as a status document: at most kMaxDocumentBytes of UTF-8 JSON nested at most
    // engine::kJsonMaxDepth deep, an object whose "status" is an object holding at least one
    // readable key of the reader's (StatusDataReader::HasReadableKey) and whose "trap_a", when
    // present, is an array of at most kMaxTrapRows rows. Nothing otherwise, with the reason.
    // Parsing takes time in proportion to the text.
    static std::optional<nlohmann::json> ReadDocument(std::string_view text,
                                                      std::string* reason = nullptr);

    // The data server's scheme and host ("https://data.example"), from the command line.
    static void SetServerBaseAddress(std::string base);
    static const std::string& ServerBaseAddress();
    // The address of one download: base (without a trailing "/"), "/tumblerden/status_", the
    // version with every "." removed, ".json?nocache=", and the millisecond (0 to 999).
    static std::string RequestAddress(std::string_view base, std::string_view version,
                                      int millisecond);

    // Says `line` on stderr (Log::Warn) the first time it is said about the document whose hash
    // is `document` in this process: the status values are read again at every use, and each
    // problem of one document is told once.
    static void WarnOnce(const std::string& line, std::size_t document);

    static std::string GetDirectoryPath();
    static std::string GetFilePath();

private:
    // Validates and writes the cache; false (and the cache untouched) when `strJson` is no
    // status document or the file could not be written.
    static bool SaveData(std::string_view strJson);
    engine::Routine _Request(SuccessCallback success, FailedCallback failed);
    // Resumes the routine once the request is done or `ms` milliseconds have passed.
    static engine::WaitUntil CheckTimeOut(engine::HttpRequest& request, int ms);

    bool _mAlreadyLoaded = false;
    engine::DateTime _mLastGetTimeStamp;
};
