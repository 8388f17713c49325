// Exactly once, whatever moment the game is killed at. A child process plays LuckySevens on a store
// on disk (line wins, a scatter, a level-up whose box stays open over later credits, free spins won
// and used), or CoralCove through a free-spin round that is retriggered and ends, and is killed
// with SIGKILL right after one of its writes has landed; a second child starts the machine again
// and is killed after each write of its own settling; a third starts it once more. For every kill
// point the balance, level, progress, free spins and pending reward are those of an uninterrupted
// run once the spin in progress is finished, and the reward left pending is offered again and
// credited once by its yes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/content/assets.h"
#include "engine/content/scene_manager.h"
#include "engine/core/world.h"
#include "engine/services/log.h"
#include "engine/services/random.h"
#include "engine/services/settings.h"
#include "engine/services/sqlite/sqlite_settings.h"
#include "game/core/pending_spin.h"
#include "game/core/slot_controller.h"
#include "game/player/ledger.h"
#include "game/player/slot_player.h"
#include "game/windows/press_yes.h"
#include "tests/support/temp_dir.h"

namespace Sorvo {
namespace {

constexpr float kFrame = 1.0f / 60;

// A run to kill: a machine, a seed and a number of spins that reach what the test needs.
struct Run {
    const char* machine;
    uint64_t seed;
    int spins;
};
// 25 spins with line wins, a scatter, a level-up and free spins won and used.
constexpr Run kLines{"LuckySevens", 209, 25};
// A free-spin round from the fifth spin, retriggered, over at the 25th.
constexpr Run kRound{"CoralCove", 37, 27};

// The run of the test being run (set before any child starts, read by the children).
Run g_run = kLines;

struct State {
    int64_t coins = 0, reward = 0, roundTotal = 0;
    int level = 0, freeSpins = 0, roundSpins = 0;
    float progress = 0;
    bool record = false;  // a spin is kept for settling

    bool operator==(const State& o) const {
        return coins == o.coins && reward == o.reward && level == o.level &&
               freeSpins == o.freeSpins && progress == o.progress && roundSpins == o.roundSpins &&
               roundTotal == o.roundTotal;
    }
    std::string Text() const {
        std::ostringstream out;
        out << coins << ' ' << reward << ' ' << level << ' ' << freeSpins << ' ' << progress << ' '
            << roundSpins << ' ' << roundTotal << ' ' << record;
        return out.str();
    }
    static State Parse(const std::string& line) {
        State s;
        std::istringstream in(line);
        in >> s.coins >> s.reward >> s.level >> s.freeSpins >> s.progress >> s.roundSpins >>
            s.roundTotal >> s.record;
        return s;
    }
};

void PrintTo(const State& s, std::ostream* out) {
    *out << s.Text();
}

State Read(const eng::SettingsStore& store) {
    const std::string machine = g_run.machine;
    State s;
    s.coins = store.GetInt64("sv_slot_coins", -1);
    s.reward = store.GetInt64(kLevelRewardKey, 0);
    s.level = store.GetInt("sv_slot_level", 0);
    s.freeSpins = store.GetInt(FreeSpinsKey(machine), 0);
    s.progress = store.GetFloat("sv_slot_level_progress", 0);
    s.roundSpins = store.GetInt(RoundSpinsKey(machine), 0);
    s.roundTotal = store.GetInt64(RoundTotalKey(machine), 0);
    s.record = store.HasKey(PendingSpinKey(machine));
    return s;
}

// The store on disk, killing the process right after write number killAfter has landed.
class KillingStore : public eng::SettingsStore {
public:
    KillingStore(eng::SettingsStore& inner, int killAfter) : inner_(inner), killAfter_(killAfter) {}
    std::function<void(int write)> afterWrite;

    std::optional<eng::SettingValue> Get(const std::string& key) const override {
        return inner_.Get(key);
    }
    bool Apply(const eng::SettingsChange& change) override {
        const bool ok = inner_.Apply(change);
        ++writes_;
        if (afterWrite) afterWrite(writes_);
        if (writes_ == killAfter_) raise(SIGKILL);
        return ok;
    }
    void DeleteAll() override { inner_.DeleteAll(); }

private:
    eng::SettingsStore& inner_;
    int killAfter_;
    int writes_ = 0;
};

// Runs `body` in a child process; true when it was killed, false when it exited 0.
bool InChild(const std::function<void()>& body) {
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGKILL;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    return false;
}

class LedgerKillTest : public ::testing::TestWithParam<std::tuple<Run, int>> {
protected:
    static constexpr int kShards = 4;

    void SetUp() override {
        g_run = std::get<0>(GetParam());
        eng::Assets::SetRoot(SORVO_CONTENT_DIR);
        eng::SceneManager::LoadBuildList();
    }
    void TearDown() override { eng::SceneManager::SetBuildList({}); }

    // Opens the store in `dir` for this process, with the machine's scene loaded over it.
    template <class Body>
    static void WithGame(const std::string& dir, int killAfter, Body&& body,
                         const std::function<void(KillingStore&)>& watch = {}) {
        eng::LogCapture quiet;
        std::string report;
        auto disk = eng::SqliteSettings::Open(dir + "/settings.db", &report);
        if (!disk) _exit(3);
        KillingStore store(*disk, killAfter);
        if (watch) watch(store);
        eng::SetSettings(&store);
        eng::Random::Seed(g_run.seed);
        eng::World world;
        eng::SceneManager::LoadScene(world, g_run.machine);
        world.Step(kFrame);
        SlotController* sc = SlotController::Instance.Get();
        if (!sc || sc->machineName != g_run.machine) _exit(4);
        body(world, *sc, store);
        eng::SetSettings(nullptr);
    }

    // The uninterrupted run, as a player who confirms each level-up only once the reels rest.
    static void Play(eng::World& world, SlotController& sc, eng::SettingsStore&) {
        for (int spin = 0; spin < g_run.spins; ++spin) {
            sc.SpinPress();
            for (int i = 0; i < 60 * 60 && sc.slotsRunned; ++i) world.Step(kFrame);
            for (int i = 0; i < 600 && PressYesOnOpenMessages(world) > 0; ++i) world.Step(kFrame);
        }
    }

    // A start of the machine: its settling, then a few frames for the boxes it offers.
    static void Restart(eng::World& world, SlotController&, eng::SettingsStore&) {
        for (int i = 0; i < 3; ++i) world.Step(kFrame);
    }

    static std::vector<State> Trace(const std::string& file) {
        std::vector<State> states;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) states.push_back(State::Parse(line));
        return states;
    }
};

TEST_P(LedgerKillTest, EveryKillPointEndsAsTheUninterruptedRun) {
    // The uninterrupted run, with the store's state after every write.
    eng::testing_support::TempDir reference;
    const std::string traceFile = reference.File("trace.txt");
    EXPECT_FALSE(InChild([&] {
        std::ofstream trace(traceFile);
        WithGame(reference.Path().string(), 0, Play, [&](KillingStore& store) {
            store.afterWrite = [&trace, &store](int) { trace << Read(store).Text() << '\n'; };
        });
    }));
    const std::vector<State> after = Trace(traceFile);  // after[k - 1]: after write k
    ASSERT_GT(after.size(), 40u);
    // The run reaches every kind of movement it is there for.
    bool levelUpWhileOpen = false, freeSpinsWon = false, freeSpinUsed = false;
    bool roundStarted = false, roundAdded = false, roundOver = false;
    for (size_t k = 1; k < after.size(); ++k) {
        const State &was = after[k - 1], &is = after[k];
        levelUpWhileOpen |= was.reward > 0 && was.record;
        freeSpinsWon |= is.freeSpins > was.freeSpins;
        freeSpinUsed |= is.freeSpins < was.freeSpins;
        roundStarted |= was.roundSpins == 0 && is.roundSpins > 0;
        roundAdded |= was.roundSpins > 0 && is.roundSpins > was.roundSpins;
        roundOver |= was.roundTotal > 0 && is.roundTotal == 0 && is.roundSpins == 0;
    }
    if (g_run.machine == kLines.machine) {
        EXPECT_TRUE(levelUpWhileOpen);
        EXPECT_TRUE(freeSpinsWon);
        EXPECT_TRUE(freeSpinUsed);
    } else {
        EXPECT_TRUE(roundStarted);
        EXPECT_TRUE(roundAdded);
        EXPECT_TRUE(roundOver);
    }

    int checked = 0;
    for (size_t k = 1 + static_cast<size_t>(std::get<1>(GetParam())); k <= after.size();
         k += kShards) {
        // What the spin in progress comes to once finished: the first state without a record.
        size_t end = k - 1;
        while (after[end].record && end + 1 < after.size()) ++end;
        const State expected = after[end];

        eng::testing_support::TempDir killed;
        ASSERT_TRUE(InChild([&] { WithGame(killed.Path().string(), static_cast<int>(k), Play); }))
            << "write " << k;
        // The settling start killed after each of its writes, then started again.
        for (int m = 1;; ++m) {
            eng::testing_support::TempDir restart;
            std::filesystem::copy(killed.Path(), restart.Path(),
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
            const bool wasKilled = InChild([&] { WithGame(restart.Path().string(), m, Restart); });
            const std::string result = restart.File("result.txt");
            EXPECT_FALSE(InChild([&] {
                WithGame(restart.Path().string(), 0,
                         [&](eng::World& world, SlotController& sc, eng::SettingsStore& store) {
                             Restart(world, sc, store);
                             std::ofstream out(result);
                             out << Read(store).Text() << '\n';
                             out << (PressYesOnOpenMessages(world) > 0) << '\n';
                             for (int i = 0; i < 600 && PressYesOnOpenMessages(world) > 0; ++i)
                                 world.Step(kFrame);
                             out << Read(store).Text() << '\n';
                         });
            }));
            std::ifstream in(result);
            std::string settled, boxOpen, confirmed;
            std::getline(in, settled);
            std::getline(in, boxOpen);
            std::getline(in, confirmed);
            const State s = State::Parse(settled);
            EXPECT_EQ(s, expected) << "killed after write " << k << ", restart killed after write "
                                   << m << ": " << s.Text() << " instead of " << expected.Text();
            EXPECT_FALSE(s.record) << k << "/" << m;
            EXPECT_EQ(boxOpen == "1", expected.reward > 0) << k << "/" << m;
            State paid = expected;
            paid.coins += paid.reward;
            paid.reward = 0;
            EXPECT_EQ(State::Parse(confirmed), paid) << k << "/" << m;
            ++checked;
            if (!wasKilled) break;
        }
    }
    EXPECT_GT(checked, 5);
}

INSTANTIATE_TEST_SUITE_P(Lines, LedgerKillTest,
                         ::testing::Combine(::testing::Values(kLines), ::testing::Range(0, 4)));
INSTANTIATE_TEST_SUITE_P(Round, LedgerKillTest,
                         ::testing::Combine(::testing::Values(kRound), ::testing::Range(0, 4)));

}  // namespace
}  // namespace Sorvo
