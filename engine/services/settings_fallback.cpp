/*
 * Calls go to the medium until memory_ is set and to memory_ from then on. A failed write first
 * copies what the medium holds, then repeats the change in memory, so the caller's value can still
 * be read although Apply returns false.
 */
#include "engine/services/settings_fallback.h"

#include "engine/services/log.h"

namespace eng {

std::optional<SettingValue> FallbackSettings::Get(const std::string& key) const {
    return memory_ ? memory_->Get(key) : GetStored(key);
}

bool FallbackSettings::Apply(const SettingsChange& change) {
    if (memory_) {
        memory_->Apply(change);
        return false;  // kept, but not saved
    }
    if (RefuseNaN(change, where_)) return false;
    // Keeps ApplyStored's promise of at least one entry; SqliteSettings names the front entry when
    // a write fails.
    if (change.Empty()) return true;
    const std::string why = ApplyStored(change);
    if (why.empty()) return true;
    MoveToMemory(why);
    memory_->Apply(change);
    return false;
}

void FallbackSettings::DeleteAll() {
    if (!memory_) {
        const std::string why = DeleteAllStored();
        if (why.empty()) return;
        MoveToMemory(why);
    }
    memory_->DeleteAll();
}

std::string FallbackSettings::Problem() const {
    return memory_ ? memory_->Problem() : std::string();
}

void FallbackSettings::MoveToMemory(const std::string& why) {
    memory_ = ReadEverything(why);
    LogError(where_ + ": " + why + "; settings are kept in memory for the rest of this session");
}

}  // namespace eng
