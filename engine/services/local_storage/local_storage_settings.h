#pragma once
// The settings store of the browser platform (it registers itself as the persistent store): the
// page's local storage, one item per key under the key's own name. An item holds its type and value
// as text ("i:250", "f:0.75", "s:text"); the browser writes it before setItem returns.
#include <memory>
#include <string>

#include "engine/services/settings.h"

namespace eng {

class LocalStorageSettings : public SettingsStore {
public:
    // nullptr with *report saying why when the page has no usable local storage (blocked by the
    // browser's privacy settings); the caller then keeps settings in memory for the session.
    static std::unique_ptr<LocalStorageSettings> Open(std::string* report);

    bool HasKey(const std::string& key) const override;
    int GetInt(const std::string& key, int def) const override;
    float GetFloat(const std::string& key, float def) const override;
    std::string GetString(const std::string& key, const std::string& def) const override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    // Removes the items of this store (those in its format); the page's other items stay.
    void DeleteAll() override;

private:
    LocalStorageSettings() = default;
    // The item's type letter and value text; false when absent. An item that is not in the
    // store's format is reported, set aside under "<key>.corrupt" and counts as absent.
    bool Find(const std::string& key, char* type, std::string* value) const;
    void Write(const std::string& key, const std::string& item);
};

}  // namespace eng
