#include "engine/storage/Prefs.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/device/HostDesc.h"
#include "engine/storage/FileSystem.h"

namespace engine {
namespace {

using Json = nlohmann::json;

constexpr const char* kFileName = "prefs.json";
constexpr const char* kIntSection = "int";
constexpr const char* kStringSection = "string";

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// JSON text is UTF-8 and the JSON writer refuses anything else, so keys and values are kept in
// memory as they will be written: with broken sequences replaced by U+FFFD. Memory and disk then
// agree, and no string can make every later Save() fail.
std::string ToUtf8(std::string_view text) {
    if (IsAscii(text)) return std::string(text);
    const std::string quoted =
        Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
    return Json::parse(quoted).get<std::string>();
}

std::string StoredForm(std::string_view text, std::string_view what) {
    std::string stored = ToUtf8(text);
    if (stored != text) LogLine() << "prefs: " << what << " is not UTF-8; stored with U+FFFD";
    return stored;
}

// Looks a key up by its stored form; only keys outside ASCII can differ from it.
template <class Map>
auto Find(Map& map, std::string_view key) {
    return IsAscii(key) ? map.find(key) : map.find(ToUtf8(key));
}

void AppendQuoted(std::string& out, const std::string& text) {
    out += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The reason the document is not a store, or nothing when it is one; fills the maps only then.
std::optional<std::string> ReadStore(const Json& doc,
                                     std::map<std::string, int32_t, std::less<>>& ints,
                                     std::map<std::string, std::string, std::less<>>& strings) {
    if (!doc.is_object()) return "the document is not an object";
    for (const auto& [name, section] : doc.items()) {
        if (name != kIntSection && name != kStringSection) return "unknown member \"" + name + "\"";
        if (!section.is_object()) return "\"" + name + "\" is not an object";
    }
    std::map<std::string, int32_t, std::less<>> readInts;
    std::map<std::string, std::string, std::less<>> readStrings;
    if (const auto section = doc.find(kIntSection); section != doc.end()) {
        for (const auto& [key, value] : section->items()) {
            bool inRange = false;
            if (value.is_number_unsigned()) {
                inRange = value.get<uint64_t>() <=
                          static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
            } else if (value.is_number_integer()) {
                const int64_t number = value.get<int64_t>();
                inRange = number >= std::numeric_limits<int32_t>::min() &&
                          number <= std::numeric_limits<int32_t>::max();
            } else {
                return "int \"" + key + "\" is not an integer";
            }
            if (!inRange) return "int \"" + key + "\" is outside the 32-bit range";
            readInts.emplace(key, static_cast<int32_t>(value.get<int64_t>()));
        }
    }
    if (const auto section = doc.find(kStringSection); section != doc.end()) {
        for (const auto& [key, value] : section->items()) {
            if (!value.is_string()) return "string \"" + key + "\" is not a string";
            if (readInts.count(key) != 0) return "\"" + key + "\" is both an int and a string";
            readStrings.emplace(key, value.get<std::string>());
        }
    }
    ints = std::move(readInts);
    strings = std::move(readStrings);
    return std::nullopt;
}

std::filesystem::path UnusedCorruptPath(const std::filesystem::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::filesystem::path base = file;
    base += ".corrupt-";
    base += stamp;
    std::filesystem::path candidate = base;
    std::error_code error;
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(candidate, error));
         ++n) {
        candidate = base;
        candidate += "-";
        candidate += std::to_string(n);
    }
    return candidate;
}

}  // namespace

Prefs::Prefs() = default;

Prefs::Prefs(std::filesystem::path dataDir) : file_(std::move(dataDir) / kFileName) {
    Load();
}

void Prefs::Load() {
    std::error_code error;
    const std::filesystem::path temp = AtomicWriteTempPath(file_);
    if (std::filesystem::remove(temp, error)) {
        LogLine() << "prefs: removed " << temp.string() << " left by an interrupted save";
    } else if (error) {
        LogLine() << "prefs: cannot remove " << temp.string() << ": " << error.message();
    }

    // A missing file is reported both as the not_found type and as an error.
    const std::filesystem::file_status status = std::filesystem::status(file_, error);
    if (status.type() == std::filesystem::file_type::not_found) return;
    if (error) {
        MoveAside("its state cannot be read: " + error.message());
        return;
    }

    const std::optional<std::string> text = FileSystem::ReadAllText(file_);
    if (!text) {
        MoveAside("it cannot be read");
        return;
    }
    const Json doc = Json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        MoveAside("it is not valid JSON");
        return;
    }
    if (std::optional<std::string> reason = ReadStore(doc, ints_, strings_)) MoveAside(*reason);
}

bool Prefs::MoveAside(std::string_view reason) {
    const std::filesystem::path target = UnusedCorruptPath(file_);
    std::error_code error;
    std::filesystem::rename(file_, target, error);
    if (error) {
        unreadableFileInPlace_ = true;
        LogLine() << "prefs: " << file_.string() << " is unusable (" << reason
                  << ") and cannot be moved aside to " << target.string() << ": " << error.message()
                  << "; the store starts empty and is not saved over it";
        return false;
    }
    unreadableFileInPlace_ = false;
    LogLine() << "prefs: " << file_.string() << " is unusable (" << reason << "); moved it to "
              << target.string() << ", the store does not hold its entries";
    return true;
}

bool Prefs::HasKey(std::string_view key) const {
    return Find(ints_, key) != ints_.end() || Find(strings_, key) != strings_.end();
}

int32_t Prefs::GetInt(std::string_view key, int32_t fallback) const {
    const auto it = Find(ints_, key);
    return it == ints_.end() ? fallback : it->second;
}

std::string Prefs::GetString(std::string_view key, std::string_view fallback) const {
    const auto it = Find(strings_, key);
    return it == strings_.end() ? std::string(fallback) : it->second;
}

bool Prefs::IsString(std::string_view key) const {
    return Find(strings_, key) != strings_.end();
}

void Prefs::SetInt(std::string_view key, int32_t value) {
    std::string stored = StoredForm(key, "a key");
    if (const auto it = strings_.find(stored); it != strings_.end()) strings_.erase(it);
    ints_.insert_or_assign(std::move(stored), value);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    std::string stored = StoredForm(key, "a key");
    std::string storedValue = StoredForm(value, "the value of \"" + stored + "\"");
    if (const auto it = ints_.find(stored); it != ints_.end()) ints_.erase(it);
    strings_.insert_or_assign(std::move(stored), std::move(storedValue));
}

void Prefs::DeleteKey(std::string_view key) {
    if (const auto it = Find(ints_, key); it != ints_.end()) ints_.erase(it);
    if (const auto it = Find(strings_, key); it != strings_.end()) strings_.erase(it);
}

void Prefs::DeleteAll() {
    ints_.clear();
    strings_.clear();
}

bool Prefs::Save() {
    if (file_.empty()) return true;
    // Data that could not be read stays where it is until it can be moved out of the way.
    if (unreadableFileInPlace_) {
        std::error_code error;
        if (std::filesystem::symlink_status(file_, error).type() ==
            std::filesystem::file_type::not_found) {
            unreadableFileInPlace_ = false;
        } else if (!MoveAside("it could not be read when the store was loaded")) {
            LogLine() << "prefs: not saved";
            return false;
        }
    }

    std::string out = "{\"int\": {";
    const char* separator = "";
    for (const auto& [key, value] : ints_) {
        out += separator;
        AppendQuoted(out, key);
        out += ": ";
        out += std::to_string(value);
        separator = ", ";
    }
    out += "}, \"string\": {";
    separator = "";
    for (const auto& [key, value] : strings_) {
        out += separator;
        AppendQuoted(out, key);
        out += ": ";
        AppendQuoted(out, value);
        separator = ", ";
    }
    out += "}}";

    if (const std::filesystem::path folder = file_.parent_path(); !folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            LogLine() << "prefs: not saved, cannot create " << folder.string() << ": "
                      << error.message();
            return false;
        }
    }
    return WriteFileAtomically(file_, out);
}

Prefs& Prefs::Global() {
    static Prefs memoryOnly;
    Prefs* installed = InstalledHost().prefs;
    return installed != nullptr ? *installed : memoryOnly;
}

}  // namespace engine
