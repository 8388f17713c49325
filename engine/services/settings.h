#pragma once
// The persistent key-value settings. The store is an interface so each platform keeps it where it
// belongs (its backend registers an opener below); the in-memory store serves tests and fallbacks.
// Values are typed; reading a key that holds another type gives the default. Several keys change
// together through a SettingsChange, which every store applies whole or not at all: a kill, a
// closed tab or a full disk never leaves half of it behind.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace eng {

// One stored value: integers are 64-bit (a store written with 32-bit ints reads the same).
using SettingValue = std::variant<int64_t, float, std::string>;

// The value as text, for logs and for keeping a bad value aside ("12", "0.5", the text itself).
std::string SettingText(const SettingValue& value);

// Sets and deletes of several keys, applied in order as one change.
class SettingsChange {
public:
    struct Entry {
        std::string key;
        std::optional<SettingValue> value;  // none deletes the key
    };

    // A value of whatever type it holds.
    SettingsChange& Set(const std::string& key, const SettingValue& value);
    SettingsChange& SetInt(const std::string& key, int64_t value);
    SettingsChange& SetFloat(const std::string& key, float value);
    SettingsChange& SetString(const std::string& key, const std::string& value);
    SettingsChange& Delete(const std::string& key);
    // The entries of `other`, after this change's own.
    SettingsChange& Append(const SettingsChange& other);

    const std::vector<Entry>& Entries() const { return entries_; }
    bool Empty() const { return entries_.empty(); }

private:
    std::vector<Entry> entries_;
};

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // The stored value, or none.
    virtual std::optional<SettingValue> Get(const std::string& key) const = 0;
    // Applies every entry of `change`, or none of them. False when the change could not be made
    // durable: the store then keeps it (and everything after it) in memory for the session and
    // Problem() says why. A float that is NaN refuses the whole change, which is logged.
    virtual bool Apply(const SettingsChange& change) = 0;
    virtual void DeleteAll() = 0;
    // Empty while what is set is saved; otherwise why progress is not being saved, for the player.
    virtual std::string Problem() const { return ""; }

    bool HasKey(const std::string& key) const { return Get(key).has_value(); }
    int GetInt(const std::string& key, int def = 0) const;  // def when outside the int range
    int64_t GetInt64(const std::string& key, int64_t def = 0) const;
    float GetFloat(const std::string& key, float def = 0) const;
    std::string GetString(const std::string& key, const std::string& def = "") const;
    void SetInt(const std::string& key, int64_t value) {
        Apply(SettingsChange().SetInt(key, value));
    }
    void SetFloat(const std::string& key, float value) {
        Apply(SettingsChange().SetFloat(key, value));
    }
    void SetString(const std::string& key, const std::string& value) {
        Apply(SettingsChange().SetString(key, value));
    }
    void DeleteKey(const std::string& key) { Apply(SettingsChange().Delete(key)); }
};

// True, after logging, when `change` holds a NaN float (no store can keep one).
bool RefuseNaN(const SettingsChange& change, const std::string& where);

// The service every component uses. Defaults to a built-in MemorySettings until the app installs
// the persistent store; `store` is not owned, nullptr restores the built-in one.
SettingsStore& Settings();
void SetSettings(SettingsStore* store);

// Kept in memory only: for unit tests and as the fallback when no persistent store can be opened,
// in which case `problem` says why nothing is saved.
class MemorySettings : public SettingsStore {
public:
    explicit MemorySettings(std::string problem = "") : problem_(std::move(problem)) {}

    std::optional<SettingValue> Get(const std::string& key) const override;
    bool Apply(const SettingsChange& change) override;
    void DeleteAll() override;
    std::string Problem() const override { return problem_; }

private:
    std::map<std::string, SettingValue> values_;
    std::string problem_;
};

// The platform's persistent store, linked into the program with its backend (desktop: a SQLite
// file); a build without one keeps settings in memory. `dir` is the player's data folder.
using PersistentSettingsOpener = std::unique_ptr<SettingsStore> (*)(const std::string& dir,
                                                                    std::string* report);
void RegisterPersistentSettings(PersistentSettingsOpener open);
// nullptr with *report saying why when the build has no persistent store or it cannot be reached
// at all. *report is also set when a damaged store was set aside and replaced, and when the store
// opened but cannot be written (then it holds what could be read, and Problem() says why).
std::unique_ptr<SettingsStore> OpenPersistentSettings(const std::string& dir, std::string* report);

// $XDG_DATA_HOME/sorvo, else $HOME/.local/share/sorvo; created when missing (a failure is logged).
// The app's --data-dir replaces it.
std::string PlayerDataDir();

}  // namespace eng
