#pragma once
// The settings store of the browser platform (it registers itself as the persistent store): the
// page's local storage, one item per key under the key's own name. An item holds its type and value
// as text ("i:250", "f:0.75", "s:text"); the browser writes it before setItem returns. A store
// whose writes are refused (quota) keeps the session's settings in memory and says so.
#include <memory>
#include <string>

#include "engine/services/settings_fallback.h"

namespace eng {

class LocalStorageSettings : public FallbackSettings {
public:
    // nullptr with *report saying why when the page has no usable local storage (blocked by the
    // browser's privacy settings); the caller then keeps settings in memory for the session.
    static std::unique_ptr<LocalStorageSettings> Open(std::string* report);

private:
    LocalStorageSettings() : FallbackSettings("settings") {}

    std::optional<SettingValue> GetStored(const std::string& key) const override;
    // Several entries are written as one item first (see the .cpp), so a closed tab leaves either
    // none of them or all of them once the page loads again.
    std::string ApplyStored(const SettingsChange& change) override;
    // Removes the items of this store (those in its format); the page's other items stay.
    std::string DeleteAllStored() override;
    // What the page holds now is what the session goes on from.
    std::unique_ptr<MemorySettings> ReadEverything(const std::string& why) override;
};

}  // namespace eng
