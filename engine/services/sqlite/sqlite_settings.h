#pragma once
// The desktop's settings store: a SQLite file in the player's data folder.
#include <memory>
#include <string>

#include "engine/services/settings.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// A SQLite file. Every set is one committed transaction (rollback journal, synchronous=FULL), so it
// is on disk when the call returns and a crash leaves either the old or the new value.
class SqliteSettings : public SettingsStore {
public:
    // Opens or creates the store at `path` (creating its folder); *report is empty when it opened
    // cleanly. A store whose contents are unusable (not a SQLite file, failing its integrity check,
    // another schema) is reported through LogError and *report, renamed to "<path>.corrupt-<n>"
    // with the first unused n, and replaced by a fresh store. A store that cannot be reached (no
    // permission, read-only, locked) is reported and left alone, and Open returns nullptr; the
    // caller then keeps settings in memory for the session.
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

private:
    SqliteSettings(std::string path, sqlite3* db);
    bool Prepare(std::string* error);
    // Runs `statement` (parameters bound) to completion; logs a failure naming the file and key.
    void Write(sqlite3_stmt* statement, const std::string& key) const;
    sqlite3_stmt* Find(const std::string& key, const char* type) const;

    std::string path_;
    sqlite3* db_;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* delete_all_ = nullptr;
};

}  // namespace eng
