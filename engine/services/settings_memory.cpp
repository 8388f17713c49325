/*
 * Holds settings in values_, where an entry with a value overwrites its key and one without erases
 * it.
 */
#include "engine/services/settings.h"

namespace eng {

std::optional<SettingValue> MemorySettings::Get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool MemorySettings::Apply(const SettingsChange& change) {
    // Checked before the loop, so a refused change alters no key.
    if (RefuseNaN(change, "settings in memory")) return false;
    for (const SettingsChange::Entry& e : change.Entries()) {
        if (e.value)
            values_[e.key] = *e.value;
        else
            values_.erase(e.key);
    }
    return true;
}

void MemorySettings::DeleteAll() {
    values_.clear();
}

}  // namespace eng
