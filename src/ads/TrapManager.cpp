#include "ads/TrapManager.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "ads/AdManager.h"
#include "engine/storage/JsonText.h"
#include "engine/storage/Prefs.h"
#include "remote/RequestDataManager.h"
#include "remote/StatusDataReader.h"

namespace PaxLib {
namespace {

std::string CountKey(TrapManager::Location l) {
    return "tc" + TrapManager::LocationName(l);
}
std::string MeasureKey(TrapManager::Location l) {
    return "tm" + TrapManager::LocationName(l);
}

// A JSON value read as a 32-bit float: numbers as they are, texts parsed; nothing otherwise.
std::optional<float> AsFloat(const nlohmann::json& v) {
    if (v.is_number()) return v.get<float>();
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        char* end = nullptr;
        const float f = std::strtof(s.c_str(), &end);
        if (!s.empty() && end == s.c_str() + s.size()) return f;
    }
    return std::nullopt;
}

}  // namespace

TrapManager& TrapManager::Instance() {
    static TrapManager instance;
    return instance;
}

bool TrapManager::NeedShow(Location location) {
    if (!AdManager::NeedRectangle()) return false;
    const int32_t t = StatusDataReader::ReadStatusData(false).TrapTimng;
    engine::Prefs& prefs = engine::Prefs::Global();
    // A counter is never negative, and one at the top stays there instead of wrapping round.
    const int32_t stored = std::max(prefs.GetInt(CountKey(location), 0), 0);
    const int32_t c = stored < std::numeric_limits<int32_t>::max() ? stored + 1 : stored;
    prefs.SetInt(CountKey(location), c >= t ? 0 : c);
    prefs.Save();
    return c >= t;
}

float TrapManager::GetDelayMillSecond(Location location) {
    const std::vector<int64_t> m = GetMeasurements(location);
    float sum = 0;
    for (int64_t v : m) sum += static_cast<float>(v);
    // With no measurements this is 0 / 0: not a number, which the lookup never matches.
    const float average = sum / static_cast<float>(m.size());
    return GetDelayMillSecond(average);
}

float TrapManager::GetDelayMillSecond(float avarage) {
    const auto usable = [](const std::optional<nlohmann::json>& doc) {
        return doc && doc->contains("trap_a") && (*doc)["trap_a"].is_array() &&
               !(*doc)["trap_a"].empty();
    };
    auto doc = RequestDataManager::ReadJson();
    // A document without the table reads it from the default document, as a status value.
    if (!usable(doc)) {
        if (doc) {
            RequestDataManager::WarnOnce(
                "status data: \"trap_a\" is missing or no table; read from the default document",
                std::hash<nlohmann::json>{}(*doc));
        }
        doc = RequestDataManager::ReadDefaultDocument();
    }
    if (!usable(doc)) return 0;  // no table anywhere: the trap shows at once
    const nlohmann::json& table = (*doc)["trap_a"];
    for (auto it = table.rbegin(); it != table.rend(); ++it) {
        if (!it->is_object()) continue;
        const auto threshold = it->contains("avarage") ? AsFloat((*it)["avarage"]) : std::nullopt;
        if (threshold && *threshold >= avarage) {
            const auto appear = it->contains("appear") ? AsFloat((*it)["appear"]) : std::nullopt;
            return appear.value_or(0);
        }
    }
    const nlohmann::json& last = table.back();
    if (!last.is_object() || !last.contains("appear")) return 0;
    return AsFloat(last["appear"]).value_or(0);
}

void TrapManager::StartMeasurement(Location) {
    _mIsMeasurement = true;
    _mStopWatch.Restart();
}

void TrapManager::CancelMeasurement() {
    _mIsMeasurement = false;
    _mStopWatch.Stop();
}

void TrapManager::StopMeasurement(Location location) {
    if (!_mIsMeasurement) return;
    CancelMeasurement();
    std::vector<int64_t> m = GetMeasurements(location);
    if (m.size() >= kMaxMeasurements) m.erase(m.begin());
    m.push_back(_mStopWatch.ElapsedMilliseconds());
    SetMeasurements(m, location);
    _mStopWatch.Reset();
}

std::vector<int64_t> TrapManager::GetMeasurements(Location location) {
    const std::string text = engine::Prefs::Global().GetString(MeasureKey(location), "");
    if (text.empty()) return {};
    // The text is ours, but anything may have been stored in its place: only a flat array of
    // stays (numbers, or decimal texts, of no negative milliseconds) counts; anything else reads
    // as no measurements and is replaced by the next one.
    const nlohmann::json j = engine::ParseJsonLimited(text);
    if (!j.is_array()) return {};
    std::vector<int64_t> out;
    for (const auto& e : j) {
        std::string s;
        if (e.is_number_integer()) {
            s = e.dump();
        } else if (e.is_string()) {
            s = e.get<std::string>();
        } else {
            return {};
        }
        int64_t v = 0;
        auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec != std::errc() || ptr != s.data() + s.size() || v < 0) return {};
        out.push_back(v);
    }
    // Only the newest stays are kept.
    if (out.size() > kMaxMeasurements)
        out.erase(out.begin(), out.end() - static_cast<std::ptrdiff_t>(kMaxMeasurements));
    return out;
}

void TrapManager::SetMeasurements(const std::vector<int64_t>& measurements, Location location) {
    nlohmann::json j = nlohmann::json::array();
    for (int64_t v : measurements) j.push_back(v);
    engine::Prefs& prefs = engine::Prefs::Global();
    prefs.SetString(MeasureKey(location), j.dump());
    prefs.Save();
}

}  // namespace PaxLib
