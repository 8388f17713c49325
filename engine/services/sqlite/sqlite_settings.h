#pragma once
// The desktop's settings store: a SQLite file in the player's data folder.
#include <memory>
#include <string>

#include "engine/services/settings.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// A SQLite file. Every set is one committed transaction (write-ahead log, synchronous=NORMAL): when
// the call returns the value survives the process being killed at any moment, and a crash leaves
// either the old or the new value; a power cut may take the last few sets, never the file. A store
// that stops taking writes (disk full, folder made read-only, a lock held too long) is reported
// once, and from then on keeps every setting in memory for the rest of the session: what was
// stored before is still read, what is set is read back, nothing is lost while the game runs.
class SqliteSettings : public SettingsStore {
public:
    // Opens or creates the store at `path` (creating its folder); *report is empty when it opened
    // cleanly. A store whose contents are unusable (not a SQLite file, failing its integrity check,
    // another schema) is reported through LogError and *report, renamed to "<path>.corrupt-<n>"
    // with the first unused n, and replaced by a fresh store. A store that cannot be reached or
    // written (no permission, a read-only file or folder, locked) is reported and left alone, and
    // Open returns nullptr; the caller then keeps settings in memory for the session.
    static std::unique_ptr<SqliteSettings> Open(const std::string& path, std::string* report);
    ~SqliteSettings() override;
    SqliteSettings(const SqliteSettings&) = delete;
    SqliteSettings& operator=(const SqliteSettings&) = delete;

    bool HasKey(const std::string& key) const override;
    int GetInt(const std::string& key, int def) const override;
    float GetFloat(const std::string& key, float def) const override;
    std::string GetString(const std::string& key, const std::string& def) const override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

    const std::string& Path() const { return path_; }
    // True once a write has failed and the settings live in memory for the rest of the session.
    bool InMemory() const { return memory_ != nullptr; }

private:
    SqliteSettings(std::string path, sqlite3* db);
    bool Prepare(std::string* error);
    // Runs `statement` (parameters bound) to completion; false after a failure, which moves the
    // settings to memory (reported once, naming the file and the key).
    bool Write(sqlite3_stmt* statement, const std::string& key);
    // Copies what the file holds into memory and reads and writes there from now on.
    void MoveToMemory(const std::string& key, const std::string& why);
    sqlite3_stmt* Find(const std::string& key, const char* type) const;

    std::string path_;
    sqlite3* db_;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* delete_all_ = nullptr;
    std::unique_ptr<MemorySettings> memory_;  // set once writes have failed
};

}  // namespace eng
