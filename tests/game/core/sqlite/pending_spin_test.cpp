// A spin interrupted by a killed process: a child process plays one winning spin on a store on
// disk and is killed with SIGKILL at a chosen moment (at evaluation, between a line's record and
// its balance write, after that balance write); the next start of the machine credits what was
// missing, once, and a broken record is set aside without crediting anything.
#include "game/core/pending_spin.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include "engine/services/log.h"
#include "engine/services/settings.h"
#include "engine/services/sqlite/sqlite_settings.h"
#include "tests/game/core/machine_rig.h"
#include "tests/support/temp_dir.h"

namespace Sorvo {
namespace {

using testing::MachineRig;

// Three lines over reels of nothing but cherries: each line pays 5, and a spin of three lines at a
// line bet of 1 costs 3.
nlohmann::json CherryMachine() {
    auto machine = testing::SmallMachine();
    for (auto& reel : machine["reels"]) reel["strip"] = {"cherry", "cherry", "cherry", "cherry"};
    machine["payTable"] =
        nlohmann::json::parse(R"([ { "line": ["cherry", "cherry", "cherry"], "pay": 5 } ])");
    machine["lines"] = nlohmann::json::parse("[[1, 1, 1], [0, 0, 0], [2, 2, 2]]");
    return machine;
}

const nlohmann::json kSaving = {{"saveData", true}};
constexpr int kStart = 14000, kBet = 3, kWin = 15;

// Passes every call to the store on disk; afterSet runs after each write has landed.
class WatchedStore : public eng::SettingsStore {
public:
    explicit WatchedStore(eng::SettingsStore& inner) : inner_(inner) {}
    std::function<void(const std::string& key)> afterSet;

    bool HasKey(const std::string& k) const override { return inner_.HasKey(k); }
    int GetInt(const std::string& k, int d) const override { return inner_.GetInt(k, d); }
    float GetFloat(const std::string& k, float d) const override { return inner_.GetFloat(k, d); }
    std::string GetString(const std::string& k, const std::string& d) const override {
        return inner_.GetString(k, d);
    }
    void SetInt(const std::string& k, int v) override {
        Then(k, [&] { inner_.SetInt(k, v); });
    }
    void SetFloat(const std::string& k, float v) override {
        Then(k, [&] { inner_.SetFloat(k, v); });
    }
    void SetString(const std::string& k, const std::string& v) override {
        Then(k, [&] { inner_.SetString(k, v); });
    }
    void DeleteKey(const std::string& k) override { inner_.DeleteKey(k); }
    void DeleteAll() override { inner_.DeleteAll(); }

private:
    template <class F>
    void Then(const std::string& key, F&& write) {
        write();
        if (afterSet) afterSet(key);
    }
    eng::SettingsStore& inner_;
};

class PendingSpinTest : public ::testing::Test {
protected:
    std::unique_ptr<eng::SqliteSettings> Open() {
        std::string report;
        auto store = eng::SqliteSettings::Open(dir.File("settings.db"), &report);
        EXPECT_TRUE(store) << report;
        return store;
    }

    // Plays one spin in a child process that arm() prepares to kill itself; true when the child
    // died of SIGKILL.
    bool SpinAndKill(const std::function<void(MachineRig&, WatchedStore&)>& arm) {
        pid_t child = fork();
        if (child == 0) {
            eng::LogCapture quiet;
            auto disk = Open();
            WatchedStore watched(*disk);
            eng::SetSettings(&watched);
            MachineRig rig(CherryMachine(), {}, kSaving);
            rig.player->Coins();  // the new player's balance is stored before the watch starts
            arm(rig, watched);
            rig.sc->SpinPress();
            rig.RunUntilIdle();
            _exit(0);  // not killed: the parent reports it
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // The machine started again on the store the child left; returns the balance it shows.
    int Restart() {
        auto disk = Open();
        eng::SetSettings(disk.get());
        MachineRig rig(CherryMachine(), {}, kSaving);
        const int coins = rig.player->Coins();
        progress = rig.player->LevelProgress();
        pendingLeft = disk->HasKey(PendingSpinKey("Small"));
        eng::SetSettings(nullptr);
        return coins;
    }

    eng::testing_support::TempDir dir;
    float progress = -1;
    bool pendingLeft = true;
};

TEST_F(PendingSpinTest, ASpinKilledAtAnyPointIsCreditedOnceAtTheNextStart) {
    struct Case {
        const char* when;
        std::function<void(MachineRig&, WatchedStore&)> arm;
        float progress;  // a kill right after a balance write loses that line's +2 progress
    };
    const Case cases[] = {
        {"when the reels have stopped",
         [](MachineRig& rig, WatchedStore&) {
             rig.sc->spinEvaluated.Add([](const SpinResult&) { raise(SIGKILL); });
         },
         6},
        {"between the first line's record and its balance",
         [](MachineRig&, WatchedStore& store) {
             store.afterSet = [&store](const std::string& key) {
                 if (key == PendingSpinKey("Small") &&
                     store.GetString(key, "").find("\"creditedLines\":1") != std::string::npos)
                     raise(SIGKILL);
             };
         },
         6},
        {"after the first line's balance",
         [](MachineRig&, WatchedStore& store) {
             auto writes = std::make_shared<int>(0);  // the bet, then the first credit
             store.afterSet = [writes](const std::string& key) {
                 if (key == "sv_slot_coins" && ++*writes == 2) raise(SIGKILL);
             };
         },
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        std::filesystem::remove(dir.File("settings.db"));
        ASSERT_TRUE(SpinAndKill(c.arm)) << "the child was not killed";
        {
            auto disk = Open();
            ASSERT_TRUE(disk->HasKey(PendingSpinKey("Small")));
        }
        eng::LogCapture log;
        EXPECT_EQ(Restart(), kStart - kBet + kWin);
        EXPECT_TRUE(log.Contains("Interrupted spin settled"));
        EXPECT_FALSE(pendingLeft);
        EXPECT_FLOAT_EQ(progress, c.progress);
        eng::LogCapture again;
        EXPECT_EQ(Restart(), kStart - kBet + kWin);  // once only
        EXPECT_FALSE(again.Contains("Interrupted spin settled"));
    }
}

TEST_F(PendingSpinTest, ASpinKilledBeforeItsBetLandedIsVoid) {
    ASSERT_TRUE(SpinAndKill([](MachineRig&, WatchedStore& store) {
        store.afterSet = [](const std::string& key) {
            if (key == PendingSpinKey("Small")) raise(SIGKILL);
        };
    }));
    eng::LogCapture log;
    EXPECT_EQ(Restart(), kStart);
    EXPECT_TRUE(log.Contains("Interrupted spin dropped: its bet was never taken"));
    EXPECT_FALSE(pendingLeft);
}

TEST_F(PendingSpinTest, ASpinThatEndsLeavesNoRecord) {
    ASSERT_FALSE(SpinAndKill([](MachineRig&, WatchedStore&) {}));
    auto disk = Open();
    EXPECT_FALSE(disk->HasKey(PendingSpinKey("Small")));
    EXPECT_EQ(disk->GetInt("sv_slot_coins", 0), kStart - kBet + kWin);
}

TEST_F(PendingSpinTest, ABrokenRecordIsReportedAndSetAsideWithoutCredit) {
    {
        auto disk = Open();
        disk->SetInt("sv_slot_coins", 500);
        disk->SetString(PendingSpinKey("Small"), "{\"stops\": [1, 2");
    }
    eng::LogCapture log;
    EXPECT_EQ(Restart(), 500);
    EXPECT_TRUE(log.Contains("settings key 'sv_slot_pending_spin_Small' holds no readable spin"));
    EXPECT_FALSE(pendingLeft);
    auto disk = Open();
    EXPECT_EQ(disk->GetString("sv_slot_pending_spin_Small_corrupt", ""), "{\"stops\": [1, 2");
}

TEST(PendingSpinText, RoundTripsAndRejectsWhatIsNotARecord) {
    PendingSpin p;
    p.stops = {3, 1, 4};
    p.coins = 1234567890123;
    p.freeSpins = 2;
    p.winningLines = 3;
    p.scatterWin = true;
    p.creditedCoins = 10;
    p.creditedSpins = 1;
    p.creditedLines = 1;
    p.lastCredit = 10;
    p.balanceAfterLast = 99;
    std::string error;
    auto back = PendingSpin::FromText(p.ToText(), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->ToText(), p.ToText());
    for (const char* bad : {"", "[]", "{\"stops\": [1]}", "{\"stops\": \"x\"}"})
        EXPECT_FALSE(PendingSpin::FromText(bad, &error)) << bad;
}

}  // namespace
}  // namespace Sorvo
