/*
 * Turns typed settings into text and back into typed reads, and routes callers to whichever store
 * is current. Changes are gathered as an ordered list of entries that a store applies later, so
 * building one touches no stored value. The typed getters all go through the virtual Get and fall
 * back to the caller's default. Two pieces of shared state sit behind the free functions: the
 * current store, and the opener that a platform backend registers before the persistent store can
 * be opened.
 */
#include "engine/services/settings.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/services/log.h"

namespace eng {

namespace {
MemorySettings g_builtin;
SettingsStore* g_store = &g_builtin;

// Backends may register from static initializers in other files, whose order is unspecified; a
// function-local static is ready at the first call whichever runs first.
PersistentSettingsOpener& Opener() {
    static PersistentSettingsOpener open = nullptr;
    return open;
}

// Null when there is no value or it has another type. The result points into `value`, so callers
// keep the optional in a named local while they use it.
template <class T>
const T* As(const std::optional<SettingValue>& value) {
    return value ? std::get_if<T>(&*value) : nullptr;
}
}  // namespace

std::string SettingText(const SettingValue& value) {
    if (const auto* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) {
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(*f));  // round-trips a float
        return text;
    }
    return std::get<std::string>(value);
}

SettingsChange& SettingsChange::Set(const std::string& key, const SettingValue& value) {
    // A repeated key is not merged: both entries stay, and applied in order the later one decides.
    entries_.push_back({key, value});
    return *this;
}

SettingsChange& SettingsChange::SetInt(const std::string& key, int64_t value) {
    return Set(key, SettingValue(value));
}

SettingsChange& SettingsChange::SetFloat(const std::string& key, float value) {
    return Set(key, SettingValue(value));
}

SettingsChange& SettingsChange::SetString(const std::string& key, const std::string& value) {
    return Set(key, SettingValue(value));
}

SettingsChange& SettingsChange::Delete(const std::string& key) {
    entries_.push_back({key, std::nullopt});
    return *this;
}

SettingsChange& SettingsChange::Append(const SettingsChange& other) {
    entries_.insert(entries_.end(), other.entries_.begin(), other.entries_.end());
    return *this;
}

// Stops at the first NaN, so one key is logged; infinities pass.
bool RefuseNaN(const SettingsChange& change, const std::string& where) {
    for (const SettingsChange::Entry& e : change.Entries()) {
        const float* f = As<float>(e.value);
        if (f && std::isnan(*f)) {
            LogError(where + ": cannot save NaN under key '" + e.key +
                     "'; the change was not made");
            return true;
        }
    }
    return false;
}

int SettingsStore::GetInt(const std::string& key, int def) const {
    const std::optional<SettingValue> value = Get(key);
    const int64_t* v = As<int64_t>(value);
    // A stored 3000000000 gives def here instead of a wrapped negative number; GetInt64 returns it
    // whole.
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return def;
    return static_cast<int>(*v);
}

int64_t SettingsStore::GetInt64(const std::string& key, int64_t def) const {
    const std::optional<SettingValue> value = Get(key);
    const int64_t* v = As<int64_t>(value);
    return v ? *v : def;
}

float SettingsStore::GetFloat(const std::string& key, float def) const {
    const std::optional<SettingValue> value = Get(key);
    // No conversion between types: a 2 stored with SetInt reads as def here.
    const float* v = As<float>(value);
    return v ? *v : def;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& def) const {
    const std::optional<SettingValue> value = Get(key);
    const std::string* v = As<std::string>(value);
    return v ? *v : def;
}

SettingsStore& Settings() {
    return *g_store;
}

void SetSettings(SettingsStore* store) {
    g_store = store ? store : &g_builtin;
}

void RegisterPersistentSettings(PersistentSettingsOpener open) {
    // A later registration replaces the earlier one.
    Opener() = open;
}

std::unique_ptr<SettingsStore> OpenPersistentSettings(const std::string& dir, std::string* report) {
    if (!Opener()) {
        *report = "this build has no persistent settings store";
        return nullptr;
    }
    return Opener()(dir, report);
}

}  // namespace eng
