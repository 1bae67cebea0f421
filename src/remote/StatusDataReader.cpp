/*
 * Turns the status document into a StatusData, tolerating bad input field by field. ReadStatusData
 * gets the document from RequestDataManager, picks the key prefix once and sends each integer
 * through ReadInt, which uses ToInt32 and, for strings, ParseDecimal. Those two report failure as
 * an empty optional, so the choice of 0 and the log line stay in ReadInt. Nothing is kept between
 * calls.
 */
#include "remote/StatusDataReader.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/LocalizeManager.h"
#include "engine/core/Log.h"
#include "remote/RequestDataManager.h"

namespace {

using nlohmann::json;

// " +12 " is trimmed, loses its plus and gives 12. "+-5" keeps its plus and is refused.
std::optional<int32_t> ParseDecimal(std::string_view text) {
    // The cast matters because isspace is undefined for negative char values other than EOF.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    // from_chars takes a minus but no plus.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Requiring the parse to reach the end refuses "12a" and "1.5"; "2147483648" is refused
    // through the range error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<int32_t> ToInt32(const json& value) {
    if (value.is_number_integer()) {
        // Unsigned values are compared in their own type, since one beyond the int64_t range would
        // not survive the conversion below. Without the range checks 4294967297 would narrow to 1.
        if (value.is_number_unsigned()) {
            const auto u = value.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
            return static_cast<int32_t>(u);
        }
        const auto i = value.get<int64_t>();
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return static_cast<int32_t>(i);
    }
    if (value.is_string()) return ParseDecimal(value.get_ref<const std::string&>());
    return std::nullopt;
}

// A value as it may appear in a log line: a server could send anything, of any length.
std::string Shortened(const json& value) {
    // The replace handler substitutes invalid UTF-8, where the default one would throw while a log
    // line is being built.
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > 80) text = text.substr(0, 77) + "...";
    return text;
}

// A stored 0 and an unusable value return the same result; only the log tells them apart.
int32_t ReadInt(const json& status, const std::string& key) {
    const auto it = status.find(key);
    if (it == status.end()) {
        engine::LogLine() << "status data: \"" << key << "\" is missing; read as 0";
        return 0;
    }
    if (const auto value = ToInt32(*it)) return *value;
    engine::LogLine() << "status data: \"" << key << "\" is not a 32-bit integer ("
                      << Shortened(*it) << "); read as 0";
    return 0;
}

}  // namespace

StatusData StatusDataReader::ReadStatusData(bool forceForign) {
    StatusData data;
    const std::optional<json> root = RequestDataManager::ReadJson();
    // Points into root, which therefore has to stay alive and unchanged until the last read.
    const json* status = nullptr;
    if (root) {
        const auto it = root->find("status");
        if (it != root->end() && it->is_object()) status = &*it;
    }
    if (status == nullptr) {
        engine::LogLine() << "status data: the document has no \"status\" object; every value "
                             "reads as 0";
        return data;
    }
    // The condition is the whole "or" expression. With the foreign set, "trap_timing" is looked up
    // as "foreign_trap_timing".
    const std::string prefix =
        forceForign || PaxLib::LocalizeManager::IsForeign() ? "foreign_" : "";
    if (const auto url = status->find("review_url"); url != status->end() && url->is_string()) {
        data.ReviewUrl = url->get<std::string>();
    } else {
        engine::LogLine() << "status data: \"review_url\" is missing or not a text; read as empty";
    }
    data.InterstitialStartSecond = ReadInt(*status, prefix + "interstitial_start_second");
    data.InterstitialIntervalSecond = ReadInt(*status, prefix + "interstitial_interval_second");
    data.ReviewTiming = ReadInt(*status, prefix + "review_timing");
    data.TrapTimng = ReadInt(*status, prefix + "trap_timing");
    data.AdNetworkRatio = ReadInt(*status, prefix + "admob_ratio");
    data.RectangleSdkRatio = ReadInt(*status, prefix + "adg_ratio");
    data.TrapAdNetworkRatio = ReadInt(*status, prefix + "trap_admob_ratio");
    data.TrapRectangleSdkRatio = ReadInt(*status, prefix + "trap_adg_ratio");
    return data;
}
