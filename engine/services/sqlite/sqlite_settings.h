#pragma once
// The desktop's settings store: a SQLite file in the player's data folder.
#include <memory>
#include <string>

#include "engine/services/settings_fallback.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// A SQLite file. Every change is one committed transaction (write-ahead log, synchronous=NORMAL):
// when the call returns the value survives the process being killed at any moment, and a crash
// leaves either the old or the new value; a power cut may take the last few sets, never the file. A
// store that stops taking writes (disk full, folder made read-only, a lock held too long) is
// reported once, and from then on keeps every setting in memory for the rest of the session: what
// was stored before is still read, what is set is read back, nothing is lost while the game runs.
class SqliteSettings : public FallbackSettings {
public:
    // Opens or creates the store at `path` (creating its folder); *report is empty when it opened
    // cleanly. A store whose contents are unusable (not a SQLite file, failing its integrity check,
    // another schema) is reported through LogError and *report, renamed to "<path>.corrupt-<n>"
    // with the first unused n, and replaced by a fresh store. A store that can be read but not
    // written (a read-only file or folder, a lock held by another process) is reported and left
    // alone; what it holds is read into memory, where the session plays on (Problem() says why).
    // Open returns nullptr when the file cannot even be read; the caller then keeps settings in
    // memory for the session.
    static std::unique_ptr<SqliteSettings> Open(const std::string& path, std::string* report);
    ~SqliteSettings() override;
    SqliteSettings(const SqliteSettings&) = delete;
    SqliteSettings& operator=(const SqliteSettings&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::optional<SettingValue> GetStored(const std::string& key) const override;
    // Several entries are one transaction.
    std::string ApplyStored(const SettingsChange& change) override;
    std::string DeleteAllStored() override;
    std::unique_ptr<MemorySettings> ReadEverything(const std::string& why) override;

    SqliteSettings(std::string path, sqlite3* db);
    bool Prepare(std::string* error);
    // Runs `statement` (parameters bound) to completion and resets it.
    bool Step(sqlite3_stmt* statement);
    bool Write(const SettingsChange::Entry& entry);

    std::string path_;
    sqlite3* db_;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* delete_all_ = nullptr;
};

}  // namespace eng
