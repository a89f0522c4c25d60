/*
 * Keeps the preferences as one JSON object in memory, read from the file on first use and written
 * back only by a save. The object and its changed flag share one mutex. Getters copy a value out
 * under it and check the kind afterwards, while setters replace the value and set the flag.
 */
#include "engine/platform/Preferences.h"

#include "engine/base/Log.h"
#include "engine/platform/Platform.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <mutex>

namespace WendraGame::Preferences {

namespace {

using Json = nlohmann::json;

std::mutex mutex;
std::optional<Json> loaded;
bool changed = false;

std::filesystem::path FilePath() {
    return Platform::Facts().persistentData / "preferences.json";
}

// The caller must hold the mutex, since the first call fills the shared object.
Json& Values() {
    if (!loaded) {
        // With exceptions turned off, a missing or malformed file parses to a discarded value,
        // which the next line turns into an empty object.
        loaded = Json::parse(std::ifstream(FilePath()), nullptr, false);
        if (!loaded->is_object()) loaded = Json::object();
    }
    return *loaded;
}

Json Get(const std::string& key) {
    const std::lock_guard lock(mutex);
    // A missing key comes back as null, which is also how HasKey recognises one.
    return Values().value(key, Json());
}

void Set(const std::string& key, Json value) {
    const std::lock_guard lock(mutex);
    Values()[key] = std::move(value);
    changed = true;
}

/// Goes through a second file, so that a failed write leaves the old values whole.
bool WriteIfChanged() {
    const std::lock_guard lock(mutex);
    if (!changed) return true;
    const std::filesystem::path draft = FilePath() += ".new";
    std::error_code error;
    std::filesystem::create_directories(draft.parent_path(), error);
    std::ofstream file(draft);
    // Invalid UTF-8 in a string is written as a replacement character; the default handler would
    // throw.
    file << Values().dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    // Closing flushes, so a late write error shows in the stream before the draft replaces the old
    // file.
    file.close();
    if (!file) return false;
    std::filesystem::rename(draft, FilePath(), error);
    // A failed rename keeps the flag set, so the next save tries again.
    changed = bool(error);
    return !changed;
}

}

int GetInt(const std::string& key, int fallback) {
    const Json value = Get(key);
    return value.is_number_integer() ? value.get<int>() : fallback;
}

float GetFloat(const std::string& key, float fallback) {
    const Json value = Get(key);
    return value.is_number_float() ? value.get<float>() : fallback;
}

std::string GetString(const std::string& key, const std::string& fallback) {
    const Json value = Get(key);
    return value.is_string() ? value.get<std::string>() : fallback;
}

void SetInt(const std::string& key, int value) {
    Set(key, value);
}
void SetFloat(const std::string& key, float value) {
    Set(key, value);
}
void SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}
bool HasKey(const std::string& key) {
    return !Get(key).is_null();
}

void DeleteKey(const std::string& key) {
    const std::lock_guard lock(mutex);
    if (Values().erase(key) > 0) changed = true;
}

void DeleteAll() {
    const std::lock_guard lock(mutex);
    loaded = Json::object();
    changed = true;
}

void Save() {
    if (!WriteIfChanged()) Log::Warning("Could not save the preferences to {}", FilePath().string());
}

void Reload() {
    const std::lock_guard lock(mutex);
    loaded.reset();
    changed = false;
}

}
