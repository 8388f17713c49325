#include "engine/services/sqlite/sqlite_settings.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/services/log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr int kSchemaVersion = 1;  // PRAGMA user_version of a store we created

// The value column has no declared type, so SQLite keeps each value as bound; the CHECK keeps the
// type column and the stored value in agreement even if someone edits the file by hand.
constexpr const char* kCreateSchema =
    "CREATE TABLE settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL,"
    " value NOT NULL,"
    " CHECK ((type = 'int' AND typeof(value) = 'integer') OR"
    "        (type = 'float' AND typeof(value) = 'real') OR"
    "        (type = 'string' AND typeof(value) = 'text'))"
    ") WITHOUT ROWID;";

constexpr const char* kSelect = "SELECT value FROM settings WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM settings";

// Resets a shared statement when a read is done with it, whatever the way out.
struct StatementReset {
    sqlite3_stmt* statement;
    ~StatementReset() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

// Why a store cannot be used. `damaged` tells a fault of the contents (set the file aside) from one
// of access, such as permissions or a lock held by another process (leave the file to the player).
struct OpenProblem {
    std::string text;
    bool damaged = false;
};

// Runs `sql` and collects the first column of every row; false with *problem on failure.
bool Query(sqlite3* db, const char* sql, std::vector<std::string>* rows, OpenProblem* problem) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            rows->emplace_back(text ? text : "");
        }
    }
    if (rc != SQLITE_DONE) {
        const int code = rc & 0xff;
        problem->damaged = code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
        if (code == SQLITE_NOTADB) {
            problem->text = "not a SQLite database";
        } else {
            problem->text = std::string(code == SQLITE_CORRUPT ? "damaged (" : "cannot read (") +
                            sqlite3_errmsg(db) + ")";
        }
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE;
}

// The first `limit` findings of a check, on one line (integrity_check reports one per line).
std::string Summary(const std::vector<std::string>& rows, size_t limit) {
    std::vector<std::string> items;
    for (const std::string& row : rows) {
        size_t start = 0;
        while (start <= row.size()) {
            size_t end = row.find('\n', start);
            if (end == std::string::npos) end = row.size();
            const std::string item = row.substr(start, end - start);
            if (!item.empty() && item.rfind("***", 0) != 0) items.push_back(item);
            start = end + 1;
        }
    }
    std::string out;
    for (size_t i = 0; i < items.size() && i < limit; ++i) out += (i ? "; " : "") + items[i];
    if (items.size() > limit) out += "; ...";
    return out;
}

// Checks that the contents of `db` are a sound store of ours, creating the schema in an empty file.
bool Validate(sqlite3* db, OpenProblem* problem) {
    std::vector<std::string> rows;
    if (!Query(db, "PRAGMA integrity_check", &rows, problem)) return false;
    // A value whose type column disagrees with what it holds (a hand edit past the table's check)
    // costs only that key: values are read by what they hold, and the reader checks each key.
    std::vector<std::string> faults;
    for (const std::string& row : rows)
        if (row != "ok" && row.rfind("CHECK constraint failed", 0) != 0) faults.push_back(row);
    if (!faults.empty()) {
        *problem = {"damaged (integrity check: " + Summary(faults, 3) + ")", true};
        return false;
    }
    rows.clear();
    if (!Query(db,
               "SELECT type || ' ' || name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' "
               "ORDER BY name",
               &rows, problem)) {
        return false;
    }
    if (rows.empty()) {
        const std::string create = std::string(kCreateSchema) +
                                   "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";";
        if (sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            *problem = {std::string("cannot create the settings table (") + sqlite3_errmsg(db) +
                        ")"};
            return false;
        }
        return true;
    }
    std::vector<std::string> columns, version;
    if (rows != std::vector<std::string>{"table settings"} ||
        !Query(db, "SELECT name FROM pragma_table_info('settings')", &columns, problem) ||
        columns != std::vector<std::string>{"key", "type", "value"} ||
        !Query(db, "PRAGMA user_version", &version, problem) ||
        version != std::vector<std::string>{std::to_string(kSchemaVersion)}) {
        *problem = {"not a settings store (it holds: " + Summary(rows, 5) + ")", true};
        return false;
    }
    return true;
}

// Opens and checks the store; nullptr with *problem when it cannot be used as it is.
sqlite3* TryOpen(const std::string& path, OpenProblem* problem) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        *problem = {std::string("cannot open (") + (db ? sqlite3_errmsg(db) : "out of memory") +
                    ")"};
        sqlite3_close(db);
        return nullptr;
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        *problem = {"cannot write (the file is read-only)"};
        sqlite3_close(db);
        return nullptr;
    }
    // Another copy of the game may hold the lock for the moment of a commit.
    sqlite3_busy_timeout(db, 2000);
    if (!Validate(db, problem)) {
        sqlite3_close(db);
        return nullptr;
    }
    // Write-ahead log with normal sync: a commit is in the log (in the system's file cache at
    // least) when it returns, so a killed process loses no acknowledged write and a half-written
    // one is never applied; only a power cut can take the last few commits, never the file's
    // soundness. It costs a write to the log instead of two synced files per set.
    std::vector<std::string> mode;
    if (!Query(db, "PRAGMA journal_mode = WAL", &mode, problem) ||
        mode != std::vector<std::string>{"wal"} ||
        sqlite3_exec(db, "PRAGMA synchronous = NORMAL;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (problem->text.empty())
            *problem = {std::string("cannot switch to a write-ahead log (") + sqlite3_errmsg(db) +
                        ")"};
        sqlite3_close(db);
        return nullptr;
    }
    // A store that opens but cannot take a write (a read-only folder, a lock held elsewhere) is
    // found now, not at the first set: a real write that leaves nothing behind.
    if (sqlite3_exec(
            db,
            "BEGIN IMMEDIATE;"
            "INSERT OR REPLACE INTO settings (key, type, value) VALUES (' probe', 'int', 0);"
            "DELETE FROM settings WHERE key = ' probe';"
            "COMMIT;",
            nullptr, nullptr, nullptr) != SQLITE_OK) {
        *problem = {std::string("cannot write (") + sqlite3_errmsg(db) + ")"};
        sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

bool Exists(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

// Renames the store (and any journal beside it, which belongs to that file and must never be
// applied to a fresh one) to the first unused "<path>.corrupt-<n>". Empty on failure.
std::string MoveAside(const std::string& path, std::string* error) {
    static constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};
    for (int n = 1;; ++n) {
        const std::string aside = path + ".corrupt-" + std::to_string(n);
        bool taken = Exists(aside);
        for (const char* suffix : kCompanions) taken = taken || Exists(aside + suffix);
        if (taken) continue;
        std::error_code ec;
        fs::rename(path, aside, ec);
        if (ec) {
            *error = ec.message();
            return "";
        }
        for (const char* suffix : kCompanions) {
            if (Exists(path + suffix)) fs::rename(path + suffix, aside + suffix, ec);
        }
        return aside;
    }
}

// A row's value by what it holds (the type column agrees unless the file was edited by hand).
std::optional<SettingValue> ColumnValue(sqlite3_stmt* row, int column) {
    switch (sqlite3_column_type(row, column)) {
        case SQLITE_INTEGER:
            return SettingValue(static_cast<int64_t>(sqlite3_column_int64(row, column)));
        case SQLITE_FLOAT:
            return SettingValue(static_cast<float>(sqlite3_column_double(row, column)));
        case SQLITE_NULL:
            return std::nullopt;
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
            return SettingValue(std::string(
                text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, column))));
        }
    }
}

// Everything the file holds, as read now.
std::unique_ptr<MemorySettings> ReadAll(sqlite3* db, const std::string& problem) {
    auto memory = std::make_unique<MemorySettings>(problem);
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &all, nullptr) == SQLITE_OK) {
        SettingsChange change;
        while (sqlite3_step(all) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
            const std::optional<SettingValue> value = ColumnValue(all, 1);
            if (key && value) change.Set(key, *value);
        }
        memory->Apply(change);
    }
    sqlite3_finalize(all);
    return memory;
}

// Opens the file for reading only, for a store that cannot be written: first as it is (seeing the
// write-ahead log), then as an unchanging file when even that needs a write (a read-only folder).
sqlite3* OpenForReading(const std::string& path) {
    for (const std::string& uri : {"file:" + path, "file:" + path + "?immutable=1"}) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
            SQLITE_OK) {
            sqlite3_busy_timeout(db, 2000);
            OpenProblem ignored;
            std::vector<std::string> rows;
            if (Query(db, "SELECT count(*) FROM settings", &rows, &ignored)) return db;
        }
        sqlite3_close(db);
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<SqliteSettings> SqliteSettings::Open(const std::string& path, std::string* report) {
    std::string ignored;
    if (!report) report = &ignored;
    report->clear();
    const std::string where = "settings store " + path + ": ";
    auto fail = [&](const std::string& line) {
        *report = *report + (report->empty() ? "" : "\n") + line;
        LogError(line);
        return nullptr;
    };

    const fs::path folder = fs::path(path).parent_path();
    std::error_code ec;
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec) {
        return fail(where + "cannot create the folder " + folder.string() + " (" + ec.message() +
                    ")");
    }

    OpenProblem problem;
    sqlite3* db = TryOpen(path, &problem);
    if (!db) {
        if (!problem.damaged) {
            // Nothing is lost by playing on: what the file holds is read, and kept in memory.
            sqlite3* reader = Exists(path) ? OpenForReading(path) : nullptr;
            if (!reader) {
                return fail(where + problem.text +
                            (Exists(path) ? "; the file was left as it is" : ""));
            }
            std::unique_ptr<SqliteSettings> store(new SqliteSettings(path, reader));
            store->StartInMemory(ReadAll(reader, problem.text));
            fail(where + problem.text +
                 "; its settings were read and are kept in memory for this session");
            return store;
        }
        std::string move_error;
        const std::string aside = MoveAside(path, &move_error);
        if (aside.empty()) {
            return fail(where + problem.text + "; it could not be moved aside (" + move_error +
                        "), so it was left as it is");
        }
        fail(where + problem.text + "; moved aside to " + aside + ", starting a fresh store");
        db = TryOpen(path, &problem);
        if (!db) return fail(where + "cannot start a fresh store: " + problem.text);
    }

    std::unique_ptr<SqliteSettings> store(new SqliteSettings(path, db));
    std::string error;
    if (!store->Prepare(&error)) return fail(where + error);
    return store;
}

SqliteSettings::SqliteSettings(std::string path, sqlite3* db)
    : FallbackSettings("settings store " + path), path_(std::move(path)), db_(db) {}

SqliteSettings::~SqliteSettings() {
    for (sqlite3_stmt* statement : {select_, upsert_, delete_, delete_all_}) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(db_);
}

bool SqliteSettings::Prepare(std::string* error) {
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {kSelect, &select_}, {kUpsert, &upsert_}, {kDelete, &delete_}, {kDeleteAll, &delete_all_}};
    for (const auto& [sql, statement] : statements) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) !=
            SQLITE_OK) {
            *error = std::string("cannot prepare statements (") + sqlite3_errmsg(db_) + ")";
            return false;
        }
    }
    return true;
}

std::optional<SettingValue> SqliteSettings::GetStored(const std::string& key) const {
    StatementReset reset{select_};
    BindText(select_, 1, key);
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) return ColumnValue(select_, 0);
    if (rc != SQLITE_DONE) {
        LogError("settings store " + path_ + ": cannot read key '" + key + "' (" +
                 sqlite3_errmsg(db_) + ")");
    }
    return std::nullopt;
}

bool SqliteSettings::Step(sqlite3_stmt* statement) {
    StatementReset reset{statement};
    return sqlite3_step(statement) == SQLITE_DONE;
}

bool SqliteSettings::Write(const SettingsChange::Entry& e) {
    if (!e.value) {
        BindText(delete_, 1, e.key);
        return Step(delete_);
    }
    BindText(upsert_, 1, e.key);
    if (const auto* i = std::get_if<int64_t>(&*e.value)) {
        sqlite3_bind_text(upsert_, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int64(upsert_, 3, *i);
    } else if (const auto* f = std::get_if<float>(&*e.value)) {
        sqlite3_bind_text(upsert_, 2, "float", -1, SQLITE_STATIC);
        sqlite3_bind_double(upsert_, 3, *f);
    } else {
        sqlite3_bind_text(upsert_, 2, "string", -1, SQLITE_STATIC);
        BindText(upsert_, 3, std::get<std::string>(*e.value));
    }
    return Step(upsert_);
}

std::string SqliteSettings::ApplyStored(const SettingsChange& change) {
    // One entry is a transaction of its own; several are wrapped in one.
    const bool several = change.Entries().size() > 1;
    bool ok =
        !several || sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const SettingsChange::Entry& e : change.Entries()) {
        if (!ok) break;
        ok = Write(e);
    }
    if (ok && several) ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok) return {};
    const std::string why = sqlite3_errmsg(db_);
    if (several) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return "cannot write key '" + change.Entries().front().key + "' (" + why + ")";
}

std::unique_ptr<MemorySettings> SqliteSettings::ReadEverything(const std::string& why) {
    return ReadAll(db_, why);
}

std::string SqliteSettings::DeleteAllStored() {
    if (Step(delete_all_)) return {};
    return "cannot write (" + std::string(sqlite3_errmsg(db_)) + ")";
}

namespace {
const bool kRegistered = [] {
    RegisterPersistentSettings([](const std::string& dir, std::string* report) {
        return std::unique_ptr<SettingsStore>(SqliteSettings::Open(dir + "/settings.db", report));
    });
    return true;
}();
}  // namespace

}  // namespace eng
