#include "engine/storage/Prefs.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/device/HostDesc.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/JsonText.h"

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

// The length of the valid UTF-8 sequence at the start of `text`, or 0 when it does not start
// with one.
std::size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto follows = [&](std::size_t i, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return i < text.size() && byte(i) >= low && byte(i) <= high;
    };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return follows(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return follows(1, low, high) && follows(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return follows(1, low, high) && follows(2) && follows(3) ? 4 : 0;
    }
    return 0;
}

// The text with every byte that is not part of a valid UTF-8 sequence replaced by U+FFFD, so
// that one damaged text does not make the whole document unreadable. Nothing when it is valid.
std::optional<std::string> RepairedUtf8(std::string_view text) {
    std::string repaired;
    bool changed = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(text.substr(i));
        if (length == 0) {
            if (!changed) repaired.assign(text.substr(0, i));
            changed = true;
            repaired += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        if (changed) repaired.append(text.substr(i, length));
        i += length;
    }
    if (!changed) return std::nullopt;
    return repaired;
}

void AppendUtf8(std::string& out, uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// The text as UTF-8 when it is UTF-16 (as an editor on some systems saves a file): it starts
// with a byte order mark, or, as a JSON text starts with an ASCII character, one of its first two
// bytes is 0 and the other is not. Broken surrogates and an odd last byte read as U+FFFD.
// Nothing when the text is not UTF-16.
std::optional<std::string> DecodedUtf16(std::string_view text) {
    if (text.size() < 2) return std::nullopt;
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    bool bigEndian = false;
    std::size_t start = 0;
    if (byte(0) == 0xFF && byte(1) == 0xFE) {
        start = 2;
    } else if (byte(0) == 0xFE && byte(1) == 0xFF) {
        bigEndian = true;
        start = 2;
    } else if (byte(0) != 0 && byte(1) == 0) {
    } else if (byte(0) == 0 && byte(1) != 0) {
        bigEndian = true;
    } else {
        return std::nullopt;
    }
    const auto unitAt = [&](std::size_t i) -> uint32_t {
        return bigEndian ? (byte(i) << 8) | byte(i + 1) : byte(i) | (byte(i + 1) << 8);
    };
    constexpr uint32_t kReplacement = 0xFFFD;
    std::string out;
    out.reserve(text.size());
    std::size_t i = start;
    for (; i + 1 < text.size(); i += 2) {
        const uint32_t unit = unitAt(i);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < text.size()) {
            const uint32_t low = unitAt(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
    }
    if (i < text.size()) AppendUtf8(out, kReplacement);
    return out;
}

// The entries of a store document. Every entry that reads is kept; each one that does not is
// left out (its key then reads as absent) and described in `problems`. A key stored both as an
// integer and as a text keeps its integer: the player's progress is all integers, and the two
// text keys hold bookkeeping that is written again.
void ReadStore(const Json& doc, std::map<std::string, int32_t, std::less<>>& ints,
               std::map<std::string, std::string, std::less<>>& strings,
               std::vector<std::string>& problems) {
    for (const auto& [name, section] : doc.items()) {
        if (name != kIntSection && name != kStringSection) {
            problems.push_back("unknown member \"" + name + "\"");
        } else if (!section.is_object()) {
            problems.push_back("\"" + name + "\" is not an object");
        }
    }
    if (const auto section = doc.find(kIntSection); section != doc.end() && section->is_object()) {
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
                problems.push_back("int \"" + key + "\" is not an integer");
                continue;
            }
            if (!inRange) {
                problems.push_back("int \"" + key + "\" is outside the 32-bit range");
                continue;
            }
            ints.emplace(key, static_cast<int32_t>(value.get<int64_t>()));
        }
    }
    if (const auto section = doc.find(kStringSection);
        section != doc.end() && section->is_object()) {
        for (const auto& [key, value] : section->items()) {
            if (!value.is_string()) {
                problems.push_back("string \"" + key + "\" is not a string");
            } else if (ints.count(key) != 0) {
                problems.push_back("\"" + key + "\" is both an int and a string; the int is kept");
            } else {
                strings.emplace(key, value.get<std::string>());
            }
        }
    }
}

// Problems listed in one message, the first few in full.
std::string Describe(const std::vector<std::string>& problems) {
    constexpr std::size_t kShown = 5;
    std::string text;
    for (std::size_t i = 0; i < problems.size() && i < kShown; ++i) {
        if (i > 0) text += "; ";
        text += problems[i];
    }
    if (problems.size() > kShown)
        text += "; and " + std::to_string(problems.size() - kShown) + " more";
    return text;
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
    RemoveAtomicWriteLeftovers(file_);

    // A missing file is reported both as the not_found type and as an error.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file_, error);
    if (status.type() == std::filesystem::file_type::not_found) return;
    if (error || status.type() != std::filesystem::file_type::regular) {
        MarkUnreadable(error ? error.message() : "it is not a regular file");
        return;
    }
    std::string readError;
    const std::optional<std::string> text = FileSystem::ReadAllText(file_, &readError);
    if (!text) {
        MarkUnreadable(readError);
        return;
    }
    std::vector<std::string> problems;
    std::optional<std::string> decoded = DecodedUtf16(*text);
    if (decoded) problems.push_back("the file is UTF-16 text (read as such, saved again as UTF-8)");
    std::string_view current = decoded ? *decoded : *text;
    const std::optional<std::string> repaired = RepairedUtf8(current);
    if (repaired) {
        problems.push_back("text that is not UTF-8 (read with U+FFFD in its place)");
        current = *repaired;
    }
    if (JsonHasNulOutsideStrings(current)) {
        MoveAside("it is not valid JSON: it holds a NUL byte outside a text");
        outcome_ = LoadOutcome::Reset;
        return;
    }
    // A number the parser cannot hold becomes null, which reads as the one bad entry it is; an
    // escaped lone surrogate reads as U+FFFD, as broken UTF-8 does.
    JsonMendCounts mends;
    const std::optional<std::string> mended = MendJsonTokens(current, mends);
    if (mended) current = *mended;
    if (mends.loneSurrogates > 0) {
        problems.push_back(std::to_string(mends.loneSurrogates) +
                           " escaped lone surrogate(s) (read with U+FFFD in their place)");
    }
    // The store is small and flat; the parser and the value type need no recursion, so a deeply
    // nested value is one bad entry like any other.
    const Json doc = Json::parse(current, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        MoveAside(doc.is_discarded() ? "it is not valid JSON" : "it is not a JSON object");
        outcome_ = LoadOutcome::Reset;
        return;
    }
    ReadStore(doc, ints_, strings_, problems);
    if (problems.empty()) {
        outcome_ = LoadOutcome::Loaded;
        return;
    }
    outcome_ = LoadOutcome::Repaired;
    const std::filesystem::path copy = UnusedCorruptPath(file_);
    std::filesystem::copy_file(file_, copy, error);
    if (error) {
        Log::Warn("prefs: " + std::to_string(problems.size()) + " stored value(s) in " +
                  file_.string() + " cannot be read (" + Describe(problems) +
                  ") and read as unset; every other value is kept. The original could not be "
                  "copied to " +
                  copy.string() + " (" + error.message() + ")");
        return;
    }
    setAside_ = copy;
    Log::Warn("prefs: " + std::to_string(problems.size()) + " stored value(s) in " +
              file_.string() + " cannot be read (" + Describe(problems) +
              ") and read as unset; every other value is kept. The original is kept at " +
              copy.string());
    // Written back at once, so that the copy aside is the only one made of this damage.
    static_cast<void>(Save());
}

void Prefs::MarkUnreadable(std::string_view reason) {
    outcome_ = LoadOutcome::Unreadable;
    unreadableFileInPlace_ = true;
    Log::Warn("prefs: cannot read the stored progress " + file_.string() + " (" +
              std::string(reason) + "); it is left as it is and nothing is saved over it this run");
}

bool Prefs::MoveAside(std::string_view reason) {
    const std::filesystem::path target = UnusedCorruptPath(file_);
    std::error_code error;
    std::filesystem::rename(file_, target, error);
    if (error) {
        unreadableFileInPlace_ = true;
        Log::Warn("prefs: " + file_.string() + " is unusable (" + std::string(reason) +
                  ") and cannot be moved aside to " + target.string() + ": " + error.message() +
                  "; the store starts empty and is not saved over it");
        return false;
    }
    unreadableFileInPlace_ = false;
    setAside_ = target;
    Log::Warn("prefs: " + file_.string() + " is unusable (" + std::string(reason) +
              "); moved it to " + target.string() + ", the store starts empty");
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

Prefs::~Prefs() {
    if (savePending_) static_cast<void>(SaveNow());
}

void Prefs::BeginBatch() {
    ++batchDepth_;
}

bool Prefs::EndBatch() {
    if (batchDepth_ > 0) --batchDepth_;
    if (batchDepth_ > 0 || !savePending_) return true;
    return SaveNow();
}

bool Prefs::Save() {
    if (file_.empty()) return true;
    if (batchDepth_ > 0) {
        savePending_ = true;
        return true;
    }
    return SaveNow();
}

bool Prefs::SaveNow() {
    savePending_ = false;
    if (file_.empty()) return true;
    const bool saved = Write();
    if (saved) {
        if (saveFailureReported_) Log::Warn("prefs: " + file_.string() + " is saved again");
        saveFailureReported_ = false;
        lastSaveFailed_ = false;
        return true;
    }
    lastSaveFailed_ = true;
    if (!saveFailureReported_) {
        saveFailureReported_ = true;
        Log::Warn("prefs: cannot save the progress to " + file_.string() + " (" + lastSaveError_ +
                  "); what happens from now on is kept only until the game ends");
    }
    return false;
}

bool Prefs::Write() {
    // A file that could not be read stays where it is: it may hold everything the player has.
    if (outcome_ == LoadOutcome::Unreadable) {
        lastSaveError_ = "the stored file could not be read and is left untouched";
        return false;
    }
    // Data that could not be moved out of the way stays where it is until it can be.
    if (unreadableFileInPlace_) {
        std::error_code error;
        if (std::filesystem::symlink_status(file_, error).type() ==
            std::filesystem::file_type::not_found) {
            unreadableFileInPlace_ = false;
        } else if (!MoveAside("it could not be read when the store was loaded")) {
            lastSaveError_ = "an unusable file is in the way and cannot be moved aside";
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
            lastSaveError_ = "cannot create " + folder.string() + ": " + error.message();
            return false;
        }
    }
    if (!WriteFileAtomically(file_, out, &lastSaveError_)) return false;
    ++writeCount_;
    return true;
}

Prefs& Prefs::Global() {
    static Prefs memoryOnly;
    Prefs* installed = InstalledHost().prefs;
    return installed != nullptr ? *installed : memoryOnly;
}

}  // namespace engine
