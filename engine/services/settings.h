#pragma once
// The persistent key-value settings. The store is an interface so each platform keeps it where it
// belongs (its backend registers an opener below); the in-memory store serves tests and fallbacks.
// Values are typed; reading a key that holds another type gives the default.
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace eng {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual int GetInt(const std::string& key, int def = 0) const = 0;
    virtual float GetFloat(const std::string& key, float def = 0) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& def = "") const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
};

// The service every component uses. Defaults to a built-in MemorySettings until the app installs
// the persistent store; `store` is not owned, nullptr restores the built-in one.
SettingsStore& Settings();
void SetSettings(SettingsStore* store);

// Kept in memory only: for unit tests and as the fallback when no persistent store can be opened.
class MemorySettings : public SettingsStore {
public:
    bool HasKey(const std::string& key) const override;
    int GetInt(const std::string& key, int def) const override;
    float GetFloat(const std::string& key, float def) const override;
    std::string GetString(const std::string& key, const std::string& def) const override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

private:
    std::map<std::string, std::variant<int, float, std::string>> values_;
};

// The platform's persistent store, linked into the program with its backend (desktop: a SQLite
// file); a build without one keeps settings in memory. `dir` is the player's data folder.
using PersistentSettingsOpener = std::unique_ptr<SettingsStore> (*)(const std::string& dir,
                                                                    std::string* report);
void RegisterPersistentSettings(PersistentSettingsOpener open);
// nullptr with *report saying why when the build has no persistent store or it cannot be reached;
// *report is also set when a damaged store was set aside and replaced.
std::unique_ptr<SettingsStore> OpenPersistentSettings(const std::string& dir, std::string* report);

// $XDG_DATA_HOME/sorvo, else $HOME/.local/share/sorvo; created when missing (a failure is logged).
// The app's --data-dir replaces it.
std::string PlayerDataDir();

}  // namespace eng
