// Interim store that keeps everything in memory: Save() succeeds and writes nothing. It has the
// same reading and writing rules as the file-backed store.

#include "engine/storage/Prefs.h"

#include <utility>

namespace engine {

Prefs::Prefs() = default;

Prefs::Prefs(std::filesystem::path dataDir) : file_(std::move(dataDir) / "prefs.json") {}

bool Prefs::HasKey(std::string_view key) const {
    return ints_.find(key) != ints_.end() || strings_.find(key) != strings_.end();
}

int32_t Prefs::GetInt(std::string_view key, int32_t fallback) const {
    const auto found = ints_.find(key);
    return found == ints_.end() ? fallback : found->second;
}

std::string Prefs::GetString(std::string_view key, std::string_view fallback) const {
    const auto found = strings_.find(key);
    return found == strings_.end() ? std::string(fallback) : found->second;
}

bool Prefs::IsString(std::string_view key) const {
    return strings_.find(key) != strings_.end();
}

void Prefs::SetInt(std::string_view key, int32_t value) {
    if (const auto found = strings_.find(key); found != strings_.end()) strings_.erase(found);
    ints_.insert_or_assign(std::string(key), value);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    if (const auto found = ints_.find(key); found != ints_.end()) ints_.erase(found);
    strings_.insert_or_assign(std::string(key), std::string(value));
}

void Prefs::DeleteKey(std::string_view key) {
    if (const auto found = ints_.find(key); found != ints_.end()) ints_.erase(found);
    if (const auto found = strings_.find(key); found != strings_.end()) strings_.erase(found);
}

void Prefs::DeleteAll() {
    ints_.clear();
    strings_.clear();
}

bool Prefs::Save() {
    return true;
}

namespace {
Prefs* gInstalled = nullptr;
}  // namespace

Prefs& Prefs::Global() {
    static Prefs inMemory;
    return gInstalled != nullptr ? *gInstalled : inMemory;
}

void Prefs::SetGlobal(Prefs* prefs) {
    gInstalled = prefs;
}

}  // namespace engine
