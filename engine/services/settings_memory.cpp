/*
 * Keeps settings in a map of typed values, where setters replace and getters fall back to the
 * caller's default.
 */
#include "engine/services/settings.h"

namespace eng {
namespace {

// T is deduced from def and picks the variant alternative, with no conversion: after SetInt("a",
// 3), GetFloat("a", 0.5f) returns 0.5.
template <class T, class Map>
T Get(const Map& values, const std::string& key, const T& def) {
    auto it = values.find(key);
    if (it == values.end()) return def;
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : def;
}

}  // namespace

bool MemorySettings::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

int MemorySettings::GetInt(const std::string& key, int def) const {
    return Get(values_, key, def);
}

float MemorySettings::GetFloat(const std::string& key, float def) const {
    return Get(values_, key, def);
}

std::string MemorySettings::GetString(const std::string& key, const std::string& def) const {
    return Get(values_, key, def);
}

void MemorySettings::SetInt(const std::string& key, int value) {
    // Assignment replaces the held type too, so a key last set as a float becomes an int.
    values_[key] = value;
}

void MemorySettings::SetFloat(const std::string& key, float value) {
    values_[key] = value;
}

void MemorySettings::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
}

void MemorySettings::DeleteKey(const std::string& key) {
    values_.erase(key);
}

void MemorySettings::DeleteAll() {
    values_.clear();
}

}  // namespace eng
