#include "progress/SkinDataReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <utility>
#include <variant>

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"
#include "progress/UserDataHelper.h"

using nlohmann::json;

namespace {

// ---- catalogue source ----

struct DefaultSource {};
std::variant<DefaultSource, std::filesystem::path, std::string>& Source() {
    static std::variant<DefaultSource, std::filesystem::path, std::string> source;
    return source;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::LogLine() << "skin_data: cannot read " << path.string() << "; no skins are listed";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<std::string> CatalogueText() {
    const auto& source = Source();
    if (const auto* text = std::get_if<std::string>(&source)) return *text;
    if (const auto* path = std::get_if<std::filesystem::path>(&source)) return ReadFile(*path);
    auto text = engine::Resources::LoadText("skin_data");
    if (!text) engine::LogLine() << "skin_data: the resource is missing; no skins are listed";
    return text;
}

// ---- JSON ----

// Finds where and why a text fails to parse, without building anything.
class ErrorLocator : public nlohmann::json_sax<json> {
public:
    size_t position = 0;
    std::string message;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t at, const std::string&,
                     const nlohmann::detail::exception& error) override {
        position = at;
        message = error.what();
        return false;
    }
};

std::string Excerpt(const std::string& text, size_t position) {
    const size_t from = std::min(position > 30 ? position - 30 : 0, text.size());
    std::string excerpt = text.substr(from, 60);
    std::replace_if(
        excerpt.begin(), excerpt.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return excerpt;
}

// The elements of the top-level array, in order. When the text breaks off or goes wrong, the
// elements that were complete before the fault are still returned.
std::vector<json> TopLevelElements(const std::string& text) {
    std::vector<json> elements;
    bool topIsArray = false;
    const auto collect = [&](int depth, json::parse_event_t event, json& parsed) {
        if (depth == 0 && event == json::parse_event_t::array_start) topIsArray = true;
        const bool endsElement = event == json::parse_event_t::object_end ||
                                 event == json::parse_event_t::array_end ||
                                 event == json::parse_event_t::value;
        if (topIsArray && depth == 1 && endsElement) {
            elements.push_back(std::move(parsed));
            return false;
        }
        return true;
    };
    const json top = json::parse(text, collect, /*allow_exceptions=*/false);
    if (top.is_discarded()) {
        ErrorLocator locator;
        json::sax_parse(text, &locator);
        engine::LogLine() << "skin_data: not valid JSON at byte " << locator.position << " ("
                          << locator.message << ") near \"" << Excerpt(text, locator.position)
                          << "\"; " << elements.size() << " elements before it are used";
    } else if (!topIsArray) {
        engine::LogLine() << "skin_data: the top level is not an array; no skins are listed";
    }
    return elements;
}

// ---- members ----

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A decimal 32-bit integer, as a JSON integer, a float with no fraction, or text with an
// optional sign and surrounding spaces.
std::optional<int32_t> ToInt32(const json& value) {
    constexpr auto kMin = std::numeric_limits<int32_t>::min();
    constexpr auto kMax = std::numeric_limits<int32_t>::max();
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(kMax)) return std::nullopt;
        return static_cast<int32_t>(number);
    }
    if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
        if (number < kMin || number > kMax) return std::nullopt;
        return static_cast<int32_t>(number);
    }
    if (value.is_number_float()) {
        const auto number = value.get<double>();
        if (!std::isfinite(number) || std::trunc(number) != number || number < kMin ||
            number > kMax) {
            return std::nullopt;
        }
        return static_cast<int32_t>(number);
    }
    if (!value.is_string()) return std::nullopt;
    std::string_view text = value.get_ref<const std::string&>();
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // One sign at most; the parser below takes a minus but no plus.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    int32_t number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc() || stop != end) return std::nullopt;
    return number;
}

// Why an element is not a well-formed skin, or nothing when it is.
struct Checked {
    std::optional<kSkinType> type;
    int id = 0;
    int price = 0;
    std::string color;
    std::string bgColor;
    std::string fault;
};

Checked Check(const json& element) {
    Checked checked;
    if (!element.is_object()) {
        checked.fault = "not an object";
        return checked;
    }
    for (const char* member : {"type_id", "id", "color", "bg_color", "price"}) {
        if (!element.contains(member)) {
            checked.fault = std::string("no \"") + member + "\"";
            return checked;
        }
    }
    const std::optional<int32_t> type = ToInt32(element["type_id"]);
    const std::optional<int32_t> id = ToInt32(element["id"]);
    const std::optional<int32_t> price = ToInt32(element["price"]);
    if (!type || *type < static_cast<int32_t>(kSkinType::Caps) ||
        *type > static_cast<int32_t>(kSkinType::Key)) {
        checked.fault = "\"type_id\" is not a category 0 to 5";
    } else if (!id || *id < 1) {
        checked.fault = "\"id\" is not a whole number from 1 up";
    } else if (!price || *price < 0) {
        checked.fault = "\"price\" is not a whole number from 0 up";
    } else if (!element["color"].is_string()) {
        checked.fault = "\"color\" is not text";
    } else if (!element["bg_color"].is_string()) {
        checked.fault = "\"bg_color\" is not text";
    } else {
        checked.type = static_cast<kSkinType>(*type);
        checked.id = *id;
        checked.price = *price;
        checked.color = element["color"].get<std::string>();
        checked.bgColor = element["bg_color"].get<std::string>();
    }
    return checked;
}

// Opaque white for text that is no colour.
engine::Color HexColor(std::string_view text) {
    return engine::Color::ParseHtml(text).value_or(engine::Color::White());
}

}  // namespace

// ---- catalogue ----

std::vector<SkinDataReader::Entry> SkinDataReader::ReadJson() {
    std::vector<Entry> entries;
    const std::optional<std::string> text = CatalogueText();
    if (!text) return entries;
    std::set<std::pair<kSkinType, int>> seen;
    const std::vector<json> elements = TopLevelElements(*text);
    for (size_t index = 0; index < elements.size(); ++index) {
        const json& element = elements[index];
        Checked checked = Check(element);
        if (checked.fault.empty() && !seen.emplace(*checked.type, checked.id).second) {
            checked.fault = "repeats the id of an earlier skin of its category";
        }
        if (!checked.fault.empty()) {
            engine::LogLine() << "skin_data: element " << index << " left out, " << checked.fault
                              << ": " << element.dump();
            continue;
        }
        entries.push_back({*checked.type, checked.id, std::move(checked.color),
                           std::move(checked.bgColor), checked.price});
    }
    return entries;
}

SkinData SkinDataReader::CovertSkinData(const Entry& entry, int selectedId) {
    SkinData data;
    data.Type = entry.type;
    data.Id = entry.id;
    if (!entry.color.empty()) {
        data.Color = HexColor(entry.color);
        data.UseColor = true;
    }
    data.BgColor = HexColor(entry.bgColor);
    data.Status = UserDataHelper::SkinStatus(entry.type, entry.id);
    data.Selected = entry.id == selectedId;
    data.UnlockType = GetUnlockType(entry.type);
    data.Price = entry.price;
    return data;
}

// ---- queries ----

std::map<kSkinType, std::vector<SkinData>> SkinDataReader::GetAllData() {
    std::map<kSkinType, int> selectedIds;
    for (const kSkinType type : SkinData::sortSkinType) {
        selectedIds[type] = UserDataHelper::SelectedSkinId(type);
    }
    std::map<kSkinType, std::vector<SkinData>> all;
    for (const Entry& entry : ReadJson()) {
        all[entry.type].push_back(CovertSkinData(entry, selectedIds[entry.type]));
    }
    return all;
}

std::vector<SkinData> SkinDataReader::GetDataWhereSkinType(kSkinType skinType) {
    std::vector<SkinData> list;
    const int selectedId = UserDataHelper::SelectedSkinId(skinType);
    for (const Entry& entry : ReadJson()) {
        if (entry.type == skinType) list.push_back(CovertSkinData(entry, selectedId));
    }
    return list;
}

std::optional<SkinData> SkinDataReader::GetData(kSkinType skinType, int id) {
    for (const Entry& entry : ReadJson()) {
        if (entry.type == skinType && entry.id == id) {
            return CovertSkinData(entry, UserDataHelper::SelectedSkinId(skinType));
        }
    }
    return std::nullopt;
}

std::optional<SkinData> SkinDataReader::GetSelectedData(kSkinType skinType) {
    return GetData(skinType, UserDataHelper::SelectedSkinId(skinType));
}

int SkinDataReader::CountSkinTypeWhereStatus(kSkinType skinType, kSkinStatus status,
                                             int withoutId) {
    int count = 0;
    for (const Entry& entry : ReadJson()) {
        if (entry.type == skinType && entry.id != withoutId &&
            UserDataHelper::SkinStatus(entry.type, entry.id) == status) {
            ++count;
        }
    }
    return count;
}

int SkinDataReader::CountUnlockTypeWhereStatus(kSkinUnlockType unlockType, kSkinStatus status,
                                               int withoutId) {
    int count = 0;
    for (const Entry& entry : ReadJson()) {
        if (GetUnlockType(entry.type) == unlockType && entry.id != withoutId &&
            UserDataHelper::SkinStatus(entry.type, entry.id) == status) {
            ++count;
        }
    }
    return count;
}

kSkinUnlockType SkinDataReader::GetUnlockType(kSkinType skinType) {
    switch (skinType) {
        case kSkinType::Shop_Appearance:
            return kSkinUnlockType::Reward;
        case kSkinType::Key:
            return kSkinUnlockType::Present_Box;
        case kSkinType::Caps:
        case kSkinType::Hair_Color:
        case kSkinType::Beards:
        case kSkinType::Tops:
            break;
    }
    return kSkinUnlockType::Coin;
}

std::optional<SkinData> SkinDataReader::GetCanBuySkinData(int coin, bool includeNoIcon) {
    const std::vector<Entry> entries = ReadJson();
    for (const kSkinType type : SkinData::sortPromotionSkinType) {
        if (type == kSkinType::Shop_Appearance || type == kSkinType::Key) continue;
        const int selectedId = UserDataHelper::SelectedSkinId(type);
        for (const Entry& entry : entries) {
            if (entry.type != type) continue;
            SkinData data = CovertSkinData(entry, selectedId);
            if (data.Status == kSkinStatus::Lock && data.Price <= coin &&
                (includeNoIcon || !data.UseColor)) {
                return data;
            }
        }
    }
    return std::nullopt;
}

bool SkinDataReader::CanBuy(int coin, bool includeNoIcon) {
    return GetCanBuySkinData(coin, includeNoIcon).has_value();
}

// ---- catalogue source ----

std::filesystem::path SkinDataReader::DefaultCataloguePath() {
    return engine::Resources::Root() / "skin_data.json";
}

void SkinDataReader::UseCatalogueFile(std::filesystem::path path) {
    Source() = std::move(path);
}

void SkinDataReader::UseCatalogueText(std::string text) {
    Source() = std::move(text);
}

void SkinDataReader::UseDefaultCatalogue() {
    Source() = DefaultSource{};
}
