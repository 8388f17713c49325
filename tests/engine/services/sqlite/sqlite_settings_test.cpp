// What the file store adds to the settings contract: durability across crashes, and corrupt or
// unreachable files reported and kept rather than lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>

#include "engine/services/log.h"
#include "engine/services/random.h"
#include "engine/services/sqlite/sqlite_settings.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

using testing_support::TempDir;
namespace fs = std::filesystem;

// Reads the whole file unchanged. A file that cannot be opened gives an empty string, so comparing
// with non-empty expected bytes also proves that the file exists.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content. The temporary stream is destroyed at the end of the statement, so
// the bytes are flushed and the file closed before this returns.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The same seed and size give the same bytes, so a test can recreate its data, and different seeds
// keep two files apart.
std::string Garbage(uint64_t seed, size_t size) {
    Pcg32 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random.NextU32());
    return bytes;
}

class SqliteSettingsTest : public testing::Test {
protected:
    // Passes a local string when the caller wants no report, so the store's Open gets a valid
    // pointer either way.
    std::unique_ptr<SqliteSettings> Open(std::string* report = nullptr) {
        std::string ignored;
        return SqliteSettings::Open(path_, report ? report : &ignored);
    }

    // Must stay above path_, which is built from it.
    TempDir dir_;
    const std::string path_ = dir_.File("settings.db");
};

// Runs `child` in a forked process that is killed with SIGKILL once it has reported `acks` values
// through the pipe. Returns the values the parent received.
std::vector<uint32_t> RunAndKill(const std::function<void(int pipe_fd)>& child, size_t acks) {
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    // The child inherits a copy of the test's memory, including the captured path, but what it
    // changes there is not seen by the parent. Only the pipe and the files it writes reach the
    // parent.
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        child(fds[1]);
        // Uses _exit, not exit or return, so the child never runs the rest of the test program.
        // Exit codes tell the failures apart: 2 for a store that did not open, 3 for a child that
        // returned, 4 for a failed pipe write.
        _exit(3);  // the child must never get here: it is killed first
    }
    // The parent must drop its own write end. Otherwise read() would not see end of file when the
    // child dies early, and the loop below would hang.
    close(fds[1]);
    std::vector<uint32_t> received;
    uint32_t value;
    while (received.size() < acks && read(fds[0], &value, sizeof value) == sizeof value) {
        received.push_back(value);
    }
    // SIGKILL cannot be caught, so no destructor runs in the child and the store is never closed
    // in order. The child may have run on past the last value read here.
    kill(pid, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so its file locks are released before the caller opens
    // the store.
    waitpid(pid, &status, 0);
    close(fds[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended by itself";
    EXPECT_EQ(received.size(), acks);
    return received;
}

// Callers send this after the store call has returned, so a value the parent receives stands for a
// change that must survive the kill. On a failed write the child exits and the parent sees the
// pipe close.
void Ack(int fd, uint32_t value) {
    if (write(fd, &value, sizeof value) != sizeof value) _exit(4);
}

TEST_F(SqliteSettingsTest, ValueSetBeforeAKillIsThereAfterARestart) {
    RunAndKill(
        [&](int fd) {
            auto store = Open();
            if (!store) _exit(2);
            store->SetInt("sv_slot_coins", 4321);
            store->SetFloat("sv_slot_level_progress", 42.5f);
            Ack(fd, 1);
            // Keeps the store open until the kill. The loop is needed because pause() returns
            // after a handled signal.
            for (;;) pause();
        },
        1);
    std::string report;
    auto store = Open(&report);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(report, "");
    SettingsStore& s = *store;
    EXPECT_EQ(s.GetInt("sv_slot_coins", -1), 4321);
    EXPECT_EQ(s.GetFloat("sv_slot_level_progress", -1), 42.5f);
}

TEST_F(SqliteSettingsTest, KillDuringChangesLeavesEachChangeWholeOrNotAtAll) {
    // Values that span several pages, so a torn write would show as a wrong or short value.
    auto value_of = [](uint32_t i) { return std::string(6000, static_cast<char>('a' + i % 26)); };
    const std::vector<uint32_t> acked = RunAndKill(
        [&](int fd) {
            auto store = Open();
            if (!store) _exit(2);
            // Has no end condition: the child keeps writing until the kill, which can therefore
            // land in the middle of a change.
            for (uint32_t i = 0;; ++i) {
                // The same key rewritten, with a new one, as one change.
                store->Apply(SettingsChange()
                                 .SetString("slot", value_of(i))
                                 .SetString("key" + std::to_string(i), value_of(i)));
                Ack(fd, i);
            }
        },
        40);
    ASSERT_FALSE(acked.empty());

    std::string report;
    auto store = Open(&report);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(report, "");
    SettingsStore& s = *store;
    // Writes are in order, so the store holds a prefix of them, each value whole.
    uint32_t complete = 0;
    // Counts the keys without a gap from key0. With 39 as the last acknowledged value, key0 to
    // key39 must exist, so complete is at least 40. It may be higher, because the child can finish
    // more changes before the kill arrives.
    while (s.HasKey("key" + std::to_string(complete))) {
        ASSERT_EQ(s.GetString("key" + std::to_string(complete)), value_of(complete)) << complete;
        ++complete;
    }
    EXPECT_GT(complete, acked.back());
    // The loop has already found key number `complete` missing; a later key here would mean that a
    // change was skipped.
    EXPECT_FALSE(s.HasKey("key" + std::to_string(complete + 1)));
    // The rewritten key went with the last new key that landed, never without it.
    EXPECT_EQ(s.GetString("slot"), value_of(complete - 1));
}

TEST_F(SqliteSettingsTest, AValueThatBreaksTheTablesCheckCostsOnlyItsKey) {
    {
        // The scope closes the store before the raw connection below edits the same file.
        auto store = Open();
        store->SetInt("sv_slot_level", 7);
        store->SetFloat("sv_volume", 0.5f);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    // Switching the check off lets in a row typed 'int' that holds text, which the table would
    // otherwise refuse.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA ignore_check_constraints = ON;"
                           "INSERT INTO settings VALUES ('sv_slot_coins', 'int', 'many');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    std::string report;
    auto store = Open(&report);
    ASSERT_NE(store, nullptr);
    // One bad value is not treated as a damaged file: nothing is reported or moved aside, and the
    // other keys still read.
    EXPECT_EQ(report, "");
    EXPECT_FALSE(fs::exists(path_ + ".corrupt-1"));
    EXPECT_EQ(store->GetInt("sv_slot_level", 0), 7);
    EXPECT_EQ(store->GetFloat("sv_volume", 0), 0.5f);
    // Read for what it holds, for its reader to judge.
    EXPECT_EQ(store->GetString("sv_slot_coins", ""), "many");
    EXPECT_EQ(store->GetInt("sv_slot_coins", -1), -1);
}

// One way to spoil a settings file. `make` leaves the bad file at the given path, and `reason` is
// searched for within the report, so it may be just a part of the text.
struct Corruption {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* reason;  // what the report must say is wrong
};

// Builds a valid SQLite database with a foreign table, so it can be refused only for what it
// holds. The ASSERT macros need a void function and leave only this helper, not the test that
// calls it.
void MakeAnotherSchema(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "CREATE TABLE scores (id INTEGER, name TEXT);", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
}

// Fills a real store with 20 values of 3000 bytes, about 60000 in all, so that there are enough
// pages to damage. The inner scope closes the store before its bytes are read.
void MakeDamagedPages(const std::string& path) {
    {
        std::string report;
        auto store = SqliteSettings::Open(path, &report);
        ASSERT_NE(store, nullptr);
        for (int i = 0; i < 20; ++i) store->SetString("key" + std::to_string(i), Garbage(i, 3000));
    }
    std::string bytes = ReadBytes(path);
    // More than 32768 bytes guarantees that the loop below, which stops before 24576, stays inside
    // the file.
    ASSERT_GT(bytes.size(), 8 * 4096u);
    // Leave the header page alone, so the file still reads as SQLite, and scribble over b-tree
    // pages.
    for (size_t i = 4096 + 20; i < 6 * 4096; i += 7) bytes[i] = static_cast<char>(0xA5);
    WriteBytes(path, bytes);
}

TEST_F(SqliteSettingsTest, UnusableStoreIsReportedMovedAsideAndReplaced) {
    const Corruption corruptions[] = {
        {"garbage bytes", [](const std::string& p) { WriteBytes(p, Garbage(1, 5000)); },
         "not a SQLite database"},
        {"another schema", MakeAnotherSchema, "not a settings store (it holds: table scores)"},
        {"damaged pages", MakeDamagedPages, "damaged ("},
    };
    for (const Corruption& corruption : corruptions) {
        SCOPED_TRACE(corruption.name);
        // A new folder for each case, so the copy set aside is number 1 every time.
        TempDir dir;
        const std::string path = dir.File("settings.db");
        corruption.make(path);
        // Taken after the damage and before Open, to prove later that the file was moved aside
        // byte for byte.
        const std::string original = ReadBytes(path);

        // Starts after the bad file is made, so the single line expected below can come only from
        // this Open.
        LogCapture log;
        std::string report;
        auto store = SqliteSettings::Open(path, &report);
        ASSERT_NE(store, nullptr);
        EXPECT_NE(report.find("settings store " + path + ": "), std::string::npos) << report;
        EXPECT_NE(report.find(corruption.reason), std::string::npos) << report;
        EXPECT_NE(report.find("moved aside to " + path + ".corrupt-1"), std::string::npos)
            << report;
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0], report);
        EXPECT_EQ(log.Levels()[0], LogLevel::Error);
        EXPECT_EQ(ReadBytes(path + ".corrupt-1"), original);

        SettingsStore& fresh = *store;
        // The damaged store held key1; the replacement must start empty instead of carrying over
        // what was still readable.
        EXPECT_FALSE(fresh.HasKey("key1"));
        fresh.SetInt("sv_slot_coins", 77);
        store.reset();
        // The report still holds the earlier text, so this also checks that a clean Open empties
        // it.
        store = SqliteSettings::Open(path, &report);
        EXPECT_EQ(report, "");
        EXPECT_EQ(store->GetInt("sv_slot_coins", 0), 77);
    }
}

TEST_F(SqliteSettingsTest, EarlierCopiesSetAsideAreNeverOverwritten) {
    const std::string first = Garbage(1, 3000), second = Garbage(2, 3000);
    // Leaves a gap at number 1. The first bad file takes 1, and the second must pass both 1 and 2
    // and become 3.
    WriteBytes(path_ + ".corrupt-2", "kept by the player");
    LogCapture quiet;
    WriteBytes(path_, first);
    // The returned store is a temporary, closed at the end of this statement, so the next write
    // replaces a file that is no longer open.
    EXPECT_NE(Open(), nullptr);
    WriteBytes(path_, second);
    std::string report;
    EXPECT_NE(Open(&report), nullptr);
    EXPECT_NE(report.find(path_ + ".corrupt-3"), std::string::npos) << report;
    EXPECT_EQ(ReadBytes(path_ + ".corrupt-1"), first);
    EXPECT_EQ(ReadBytes(path_ + ".corrupt-2"), "kept by the player");
    EXPECT_EQ(ReadBytes(path_ + ".corrupt-3"), second);
}

TEST_F(SqliteSettingsTest, UnreachableStoreIsReportedAndLeftAlone) {
    LogCapture log;
    // An ordinary file stands where the store's parent folder would have to be, so creating that
    // folder fails.
    WriteBytes(dir_.File("plain-file"), "not a folder");
    std::string report;
    EXPECT_EQ(SqliteSettings::Open(dir_.File("plain-file/settings.db"), &report), nullptr);
    EXPECT_NE(report.find("cannot create the folder " + dir_.File("plain-file")), std::string::npos)
        << report;

    // A folder where the file should be: it cannot be opened, and it is not ours to move.
    fs::create_directory(path_);
    EXPECT_EQ(Open(&report), nullptr);
    EXPECT_NE(report.find("settings store " + path_ + ": cannot open"), std::string::npos)
        << report;
    EXPECT_TRUE(fs::is_directory(path_));
    EXPECT_FALSE(fs::exists(path_ + ".corrupt-1"));
    // One line for each of the two failed opens.
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(SqliteSettingsTest, ReadOnlyStoreIsReportedAndLeftAlone) {
    if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
    // The temporary store closes here, before the permissions change.
    Open()->SetInt("sv_slot_coins", 5);
    fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read);
    LogCapture log;
    std::string report;
    EXPECT_EQ(Open(&report), nullptr);
    EXPECT_NE(report.find("read-only"), std::string::npos) << report;
    EXPECT_FALSE(fs::exists(path_ + ".corrupt-1"));

    // A folder the game may not write in: the file itself is writable, its log is not.
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
    // Read and execute without write: files inside can be reached, but none can be created.
    fs::permissions(dir_.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(Open(&report), nullptr);
    // Restored before the remaining checks, as the last Open needs a writable folder. The check
    // above is an EXPECT, so a failure there still gets to this line.
    fs::permissions(dir_.Path(), fs::perms::owner_all);
    EXPECT_NE(report.find("settings store " + path_), std::string::npos) << report;
    EXPECT_EQ(Open()->GetInt("sv_slot_coins", 0), 5);
}

// Holds the store's write lock from a second connection, as another copy of the game might.
class WriteLock {
public:
    // Can fail to get the lock, for instance while another connection is writing, so tests must
    // check locked() before relying on it.
    explicit WriteLock(const std::string& path) {
        sqlite3_open(path.c_str(), &db_);
        locked_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Ends the transaction, which wrote nothing, and so releases the lock. If BEGIN failed, the
    // ROLLBACK fails too and its result is ignored.
    ~WriteLock() {
        sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    bool locked() const { return locked_; }

private:
    sqlite3* db_ = nullptr;
    bool locked_ = false;
};

// A lock held by another process binds root too, so this path runs wherever the tests run.
TEST_F(SqliteSettingsTest, AStoreThatCannotBeWrittenIsReadAndPlayedOnInMemoryAndLeftAlone) {
    Open()->SetInt("sv_slot_coins", 5011);
    std::string report;
    {
        // Declared before the store, so the store is destroyed while the lock is still held and
        // has no chance to save on closing.
        WriteLock lock(path_);
        ASSERT_TRUE(lock.locked());
        LogCapture log;
        auto store = Open(&report);  // after the two seconds another copy may hold it
        ASSERT_NE(store, nullptr) << report;
        EXPECT_NE(report.find("cannot write (database is locked)"), std::string::npos) << report;
        EXPECT_NE(store->Problem().find("cannot write (database is locked)"), std::string::npos);
        EXPECT_EQ(store->GetInt64("sv_slot_coins", 0), 5011);  // not the defaults
        // False means the change did not reach the file, although the next line finds it in
        // memory.
        EXPECT_FALSE(store->Apply(eng::SettingsChange().SetInt("sv_slot_coins", 4000)));
        EXPECT_EQ(store->GetInt64("sv_slot_coins", 0), 4000);  // played on in memory
    }
    // The 4000 existed only in memory; the file still has the value saved before the lock.
    EXPECT_EQ(Open()->GetInt("sv_slot_coins", 0), 5011);
    EXPECT_FALSE(fs::exists(path_ + ".corrupt-1"));
}

TEST_F(SqliteSettingsTest, WritesThatFailLaterAreReportedOnceAndKeptInMemory) {
    auto store = Open();
    store->SetInt("sv_slot_coins", 5);
    store->SetString("dealTimer", "12:00");
    LogCapture log;
    {
        // Taken after the store has opened normally, so the first failure comes from a write and
        // not from Open.
        WriteLock lock(path_);
        ASSERT_TRUE(lock.locked());
        store->SetInt("sv_slot_level", 3);  // fails after the store's two seconds of waiting
    }
    // The lock is already released here, so the store stays in memory even when the file could be
    // written again.
    EXPECT_TRUE(store->InMemory());
    store->SetInt("sv_slot_coins", 7);
    store->SetFloat("sv_volume", 0.5f);
    // The key is still in the file, so the deletion must hide it for the session without touching
    // the saved copy.
    store->DeleteKey("dealTimer");
    EXPECT_EQ(store->GetInt("sv_slot_level", 0), 3);
    EXPECT_EQ(store->GetInt("sv_slot_coins", 0), 7);
    EXPECT_EQ(store->GetFloat("sv_volume", 0), 0.5f);
    EXPECT_FALSE(store->HasKey("dealTimer"));
    // Three more changes followed the failed one, and none of them added a line.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(store->Problem().find("cannot write key 'sv_slot_level'"), std::string::npos);
    EXPECT_NE(log.Lines()[0].find("cannot write key 'sv_slot_level' (database is locked); "
                                  "settings are kept in memory for the rest of this session"),
              std::string::npos)
        << log.Lines()[0];
    // The file keeps what was saved before.
    store.reset();
    auto reopened = Open();
    // Gives 5 and not 7: changes made after the switch to memory are not written back when the
    // store closes.
    EXPECT_EQ(reopened->GetInt("sv_slot_coins", 0), 5);
    EXPECT_EQ(reopened->GetString("dealTimer", ""), "12:00");
    EXPECT_FALSE(reopened->HasKey("sv_slot_level"));
}

TEST_F(SqliteSettingsTest, CreatesMissingFolders) {
    std::string report;
    const std::string nested = dir_.File("a/b/settings.db");
    auto store = SqliteSettings::Open(nested, &report);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(report, "");
    EXPECT_EQ(store->Path(), nested);
    EXPECT_TRUE(fs::exists(nested));
}

TEST_F(SqliteSettingsTest, NaNIsRefusedAndTheStoredValueKept) {
    auto store = Open();
    SettingsStore& s = *store;
    s.SetFloat("sv_volume", 0.25f);
    // Starts after the valid 0.25f is saved, so the message can come only from the NaN.
    LogCapture log;
    s.SetFloat("sv_volume", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(log.Contains("cannot save NaN under key 'sv_volume'"));
    EXPECT_EQ(s.GetFloat("sv_volume", -1), 0.25f);
}

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    // Copies the old value, because the pointer from getenv may stop being valid once the variable
    // changes. A null `value` unsets the variable, which differs from setting it to "".
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // An empty old_ means the variable was not set before, so it is removed again instead of being
    // left as "".
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PlayerDataDirTest, FollowsXdgDataHomeThenHomeAndCreatesTheFolder) {
    TempDir xdg, home;
    {
        // Both variables are set, so this block proves that XDG_DATA_HOME wins over HOME.
        ScopedEnv x("XDG_DATA_HOME", xdg.Path().c_str());
        ScopedEnv h("HOME", home.Path().c_str());
        EXPECT_EQ(PlayerDataDir(), (xdg.Path() / "sorvo").string());
        EXPECT_TRUE(fs::is_directory(xdg.Path() / "sorvo"));
    }
    // Unset, empty and relative values must all fall back to HOME. The cast gives the list a
    // single element type, which the loop's braces need.
    for (const char* xdg_value : {static_cast<const char*>(nullptr), "", "relative/path"}) {
        ScopedEnv x("XDG_DATA_HOME", xdg_value);
        ScopedEnv h("HOME", home.Path().c_str());
        EXPECT_EQ(PlayerDataDir(), (home.Path() / ".local/share/sorvo").string());
        // The first round creates this folder; the later ones show that an existing folder is
        // accepted.
        EXPECT_TRUE(fs::is_directory(home.Path() / ".local/share/sorvo"));
    }
}

}  // namespace
}  // namespace eng
