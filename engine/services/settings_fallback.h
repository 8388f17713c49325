#pragma once
// A persistent store that goes on in memory once its medium stops taking writes: what the medium
// held is copied into memory, reported once, and read and written there for the rest of the
// session, Problem() saying why. The SQLite file and the page's local storage are such stores.
#include <memory>
#include <string>

#include "engine/services/settings.h"

namespace eng {

class FallbackSettings : public SettingsStore {
public:
    std::optional<SettingValue> Get(const std::string& key) const final;
    bool Apply(const SettingsChange& change) final;
    void DeleteAll() final;
    std::string Problem() const final;

    // True once a write has failed and the settings live in memory for the rest of the session.
    bool InMemory() const { return memory_ != nullptr; }

protected:
    // where: how the log names the store ("settings store <path>", "settings").
    explicit FallbackSettings(std::string where) : where_(std::move(where)) {}

    // The medium's own reads and writes; a write says why it failed, or nothing.
    virtual std::optional<SettingValue> GetStored(const std::string& key) const = 0;
    virtual std::string ApplyStored(const SettingsChange& change) = 0;  // never empty or NaN
    virtual std::string DeleteAllStored() = 0;
    // Everything the medium holds now, in a memory store whose problem is `why`.
    virtual std::unique_ptr<MemorySettings> ReadEverything(const std::string& why) = 0;

    // From now on in memory, from what the medium holds (logged with why).
    void MoveToMemory(const std::string& why);
    // In memory from the start, on what was read (a store that could be read but not written).
    void StartInMemory(std::unique_ptr<MemorySettings> memory) { memory_ = std::move(memory); }

private:
    std::string where_;
    std::unique_ptr<MemorySettings> memory_;  // set once writes have failed, with the reason
};

}  // namespace eng
