/*
 * Turns a status document into a StatusData, deciding for each value which document it comes from.
 * ReadStatusData gets the document from RequestDataManager and asks Unreadable about each key
 * before converting it; a key that fails is looked up in the default document held by Defaults.
 * HasReadableKey applies the same test while RequestDataManager checks a document, so acceptance
 * and reading agree on what counts as readable. The two classes therefore call each other, and a
 * change to Unreadable or ToInt32 also changes which downloads and cache files are accepted.
 */
#include "remote/StatusDataReader.h"

#include <cctype>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/LocalizeManager.h"
#include "remote/RequestDataManager.h"

namespace {

using nlohmann::json;

// The integer keys of each set, in the order of StatusData's fields.
constexpr const char* kIntegerKeys[] = {"interstitial_start_second",
                                        "interstitial_interval_second",
                                        "review_timing",
                                        "trap_timing",
                                        "admob_ratio",
                                        "adg_ratio",
                                        "trap_admob_ratio",
                                        "trap_adg_ratio"};

// Accepts the text only if all of it is one number: " +12 " gives 12 and "-5" gives -5, while
// "12.5", "+-5", an empty text and "2147483648" give nothing.
std::optional<int32_t> ParseDecimal(std::string_view text) {
    // The cast is needed because std::isspace is undefined for negative values, which bytes of
    // non-ASCII UTF-8 are where char is signed.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    // from_chars takes a minus but no plus.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it cannot use, so the end position has to be
    // compared too; otherwise "12abc" would read as 12.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<int32_t> ToInt32(const json& value) {
    if (value.is_number_integer()) {
        // Unsigned numbers are compared as unsigned first. Read as int64_t, 18446744073709551615
        // would turn into -1 and pass the range check below.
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
    // Fractions, even 3.0, and booleans, null, arrays and objects end here.
    return std::nullopt;
}

// The "status" object of a document, or null.
const json* StatusObject(const std::optional<json>& root) {
    if (!root) return nullptr;
    const auto it = root->find("status");
    // The pointer leads into `root`, so it is valid only while the caller keeps that document
    // alive and unchanged.
    return it != root->end() && it->is_object() ? &*it : nullptr;
}

// The "status" object of the built-in default document, read once per ReadStatusData and only
// when a value has to come from it.
class Defaults {
public:
    const json* Status() {
        if (!loaded_) {
            // Set before the read, so a missing or refused default document is not loaded and
            // parsed again for every further key.
            loaded_ = true;
            document_ = RequestDataManager::ReadDefaultDocument();
        }
        return StatusObject(document_);
    }

private:
    bool loaded_ = false;
    std::optional<json> document_;
};

// Why `key` of `status` cannot be read, or nothing when it can.
const char* Unreadable(const json& status, const std::string& key) {
    // The result doubles as the middle of the warning sentence, so each phrase has to read on from
    // the key's name. An empty text still counts as a readable "review_url".
    const auto it = status.find(key);
    if (it == status.end()) return "is missing";
    if (key == "review_url") return it->is_string() ? nullptr : "is not a text";
    return ToInt32(*it) ? nullptr : "is not a 32-bit integer";
}

// The value of `key`: from the document's "status" object, else (told once per document, naming
// the key and never what it held) from the default document's, else 0.
int32_t ReadInt(const json& status, const std::string& key, const json& document,
                Defaults& defaults) {
    const char* problem = Unreadable(status, key);
    // The dereference needs no check of its own, since Unreadable returns null for an integer key
    // only when ToInt32 gave a value.
    if (problem == nullptr) return *ToInt32(status.at(key));
    const json* fallback = defaults.Status();
    const bool hasDefault = fallback != nullptr && Unreadable(*fallback, key) == nullptr;
    // The hash covers the whole document, so rereading an unchanged one stays quiet, while the
    // line holds the key, so each bad key is still told.
    RequestDataManager::WarnOnce("status data: \"" + key + "\" " + problem +
                                     (hasDefault ? "; read from the default document"
                                                 : "; read as 0, as the default document lacks it"),
                                 std::hash<json>{}(document));
    return hasDefault ? *ToInt32(fallback->at(key)) : 0;
}

}  // namespace

// Stops at the first hit: a text in "review_url" is enough, and so is a single
// "foreign_trap_timing" of "3".
bool StatusDataReader::HasReadableKey(const json& status) {
    if (!status.is_object()) return false;
    if (Unreadable(status, "review_url") == nullptr) return true;
    for (const char* prefix : {"", "foreign_"})
        for (const char* key : kIntegerKeys)
            if (Unreadable(status, std::string(prefix) + key) == nullptr) return true;
    return false;
}

StatusData StatusDataReader::ReadStatusData(bool forceForign) {
    StatusData data;
    const std::optional<json> root = RequestDataManager::ReadJson();
    Defaults defaults;
    const json* status = StatusObject(root);
    // Only a default document without a "status" object gets here: nothing to read from.
    if (status == nullptr) {
        RequestDataManager::WarnOnce(
            "status data: no document has a \"status\" object; every value reads as 0", 0);
        return data;
    }
    const json& document = *root;
    // One prefix serves all the integers, so the sets never mix: a missing "foreign_trap_timing"
    // falls back to the same key of the default document, not to the plain "trap_timing".
    const std::string prefix =
        forceForign || PaxLib::LocalizeManager::IsForeign() ? "foreign_" : "";
    if (const char* problem = Unreadable(*status, "review_url"); problem == nullptr) {
        data.ReviewUrl = status->at("review_url").get<std::string>();
    } else {
        const json* fallback = defaults.Status();
        const bool hasDefault =
            fallback != nullptr && Unreadable(*fallback, "review_url") == nullptr;
        RequestDataManager::WarnOnce(
            std::string("status data: \"review_url\" ") + problem +
                (hasDefault ? "; read from the default document" : "; read as empty"),
            std::hash<json>{}(document));
        if (hasDefault) data.ReviewUrl = fallback->at("review_url").get<std::string>();
    }
    // Paired with kIntegerKeys by index, so both lists need the same order and length: entry 2
    // puts "review_timing" into ReviewTiming. A key added there without a field here would make
    // the loop run past this array.
    int32_t* const fields[] = {&data.InterstitialStartSecond,
                               &data.InterstitialIntervalSecond,
                               &data.ReviewTiming,
                               &data.TrapTimng,
                               &data.AdNetworkRatio,
                               &data.RectangleSdkRatio,
                               &data.TrapAdNetworkRatio,
                               &data.TrapRectangleSdkRatio};
    for (std::size_t i = 0; i < std::size(kIntegerKeys); ++i)
        *fields[i] = ReadInt(*status, prefix + kIntegerKeys[i], document, defaults);
    return data;
}
