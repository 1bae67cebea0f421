/*
 * Reads the screen settings from a JSON resource, with zero values standing in for what cannot be
 * read. Load() fetches the text and Parse() takes each field on its own, so one bad field leaves
 * the others intact.
 */
#include "base/ScreenLayout.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"

namespace Quillon {
namespace {

using nlohmann::json;

engine::Vec2Int ReadVec2Int(const json& j, const char* key) {
    auto it = j.find(key);
    // The size is checked before the elements are touched. Numbers must be written as integers:
    // 640.0 is refused.
    if (it == j.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number_integer() ||
        !(*it)[1].is_number_integer()) {
        engine::LogLine() << "ScreenSettings: '" << key << "' is not a pair of integers";
        return {};
    }
    return {(*it)[0].get<int>(), (*it)[1].get<int>()};
}

// Each side defaults to 0 by itself and nothing is logged, so an object with only "top": 44 gives
// {44, 0, 0, 0}.
ViewAreaOffset ReadOffset(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_object()) return {};
    auto field = [&](const char* name) {
        auto f = it->find(name);
        return f != it->end() && f->is_number_integer() ? f->get<int>() : 0;
    };
    return {field("top"), field("bottom"), field("left"), field("right")};
}

}  // namespace

ScreenSettings ScreenSettings::Parse(const std::string& text) {
    ScreenSettings s;
    // With exceptions switched off, malformed text yields a discarded value, which the object test
    // below rejects.
    const json j = json::parse(text, nullptr, false);
    if (!j.is_object()) {
        engine::LogLine() << "ScreenSettings: not a JSON object";
        return s;
    }
    s.referenceResolutionPortrait = ReadVec2Int(j, "referenceResolutionPortrait");
    s.referenceResolutionLandscape = ReadVec2Int(j, "referenceResolutionLandscape");
    s.iPhoneXPortrait = ReadOffset(j, "iPhoneXPortrait");
    s.iPhoneXLandscape = ReadOffset(j, "iPhoneXLandscape");
    return s;
}

ScreenSettings ScreenSettings::Load(const std::string& resourcePath) {
    const auto text = engine::Resources::LoadText(resourcePath);
    if (!text) {
        engine::LogLine() << "ScreenSettings: resource '" << resourcePath << "' is missing";
        return {};
    }
    return Parse(*text);
}

}  // namespace Quillon
