// Headless spins: plays N spin cycles of a machine through the real game path (the spin press,
// the player state's bet and credit, the cycle's coroutine, the tweens, the level-up boxes
// confirmed) at a fixed 1/60 s per frame, then reports the stops drawn per reel against the uniform
// expectation, the wins, and the coin ledger: whether the balance moved by exactly the bets,
// credits and level rewards.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "engine/content/content_error.h"
#include "engine/content/scene_manager.h"
#include "engine/core/world.h"
#include "engine/services/log.h"
#include "game/core/slot_controller.h"
#include "game/core/slot_group_behavior.h"
#include "game/core/spin_log.h"
#include "game/core/spin_statistics.h"
#include "game/player/slot_player.h"
#include "game/windows/press_yes.h"

namespace app {

namespace {

// The only source of time for the world here, so a run does not depend on how fast the computer
// steps: 60 steps are one second of game time.
constexpr float kFrame = 1.0f / 60.0f;
// Comes to 7200 steps. StepUntilIdle counts them afresh on each call, so this limits one cycle
// with its boxes, not the whole run.
constexpr int kMaxCycleFrames = 60 * 120;  // a cycle that takes two minutes has stalled

// Keeps the per-spin info lines off the terminal; warnings and errors still go through.
class QuietLog : public eng::LogSink {
public:
    // Installs itself and keeps the sink it replaces, which it does not own and which has to
    // outlive it.
    QuietLog() : previous_(eng::SetLogSink(this)) {}
    // Without this the logger would keep pointing at an object that has left the stack.
    ~QuietLog() override { eng::SetLogSink(previous_); }
    void Write(eng::LogLevel level, std::string_view line) override {
        if (level != eng::LogLevel::Info) previous_->Write(level, line);
    }

private:
    eng::LogSink* previous_;
};

// Steps until the cycle has ended and every box that asks (a level-up) has been confirmed, as a
// player who plays on would.
bool StepUntilIdle(eng::World& world, const Sorvo::SlotController& sc, long long& frames) {
    // Boxes are pressed only once the reels have stopped, because the right side is not evaluated
    // while slotsRunned is true. After a press the world takes another step and both are asked
    // again, so a box that opens later is confirmed too. If nothing is running or open, it returns
    // true without a step.
    for (int i = 0; sc.slotsRunned || Sorvo::PressYesOnOpenMessages(world) > 0; ++i) {
        if (i >= kMaxCycleFrames) return false;
        world.Step(kFrame);
        ++frames;
    }
    return true;
}

// The --log-spins file: each line is on disk once its spin has ended, so a killed run keeps every
// spin it played, and a line that cannot be written ends the run.
class SpinLogFile {
public:
    // Empties a file that already exists. The path is stored first because Fail prints it.
    bool Open(const std::string& path) {
        path_ = path;
        file_.reset(std::fopen(path.c_str(), "w"));
        return file_ != nullptr || Fail("cannot write");
    }
    bool is_open() const { return file_ != nullptr; }
    // Needs a successful Open. The flush is part of the test because buffered text can seem
    // written while the disk is full, and the error shows only when the buffer goes out.
    bool WriteLine(const std::string& line) {
        if (std::fputs(line.c_str(), file_.get()) < 0 || std::fputc('\n', file_.get()) == EOF ||
            std::fflush(file_.get()) != 0)
            return Fail("cannot write");
        return true;
    }
    // Gives up ownership before closing, so the destructor cannot close the file a second time.
    // With no file open it succeeds, which lets the caller close without asking whether a log was
    // wanted.
    bool Close() {
        std::FILE* f = file_.release();
        return !f || std::fclose(f) == 0 || Fail("cannot close");
    }

private:
    // Always returns false, so callers can chain it with || or return it directly. It reads errno,
    // so no other call may come between the failure and this one.
    bool Fail(const char* what) {
        std::fprintf(stderr, "sorvo: --log-spins: %s '%s': %s\n", what, path_.c_str(),
                     std::strerror(errno));
        return false;
    }
    // Closes the file when the run returns early; the result is dropped there, while Close checks
    // it.
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    std::string path_;
};

}  // namespace

// Exit codes: 0 for a good run, 1 when setup, the log file or a stalled spin stops it without a
// report, 3 when a front symbol did not match its stop, 4 when a spin could not start, and 5 when
// the coins do not add up.
int RunHeadlessSpins(const AppOptions& options) {
    if (!eng::SceneManager::Find(options.machine)) {
        std::string names;
        for (const auto& s : eng::SceneManager::BuildList())
            names += (names.empty() ? "" : ", ") + s.name;
        std::fprintf(stderr, "sorvo: no machine '%s' in the build list (scenes: %s)\n",
                     options.machine.c_str(), names.c_str());
        return 1;
    }
    SpinLogFile spinLog;
    // Opened before the scene is loaded, so a bad path is reported before any spin is played.
    if (!options.spinLogFile.empty() && !spinLog.Open(options.spinLogFile)) return 1;
    // Declared before the world and so destroyed after it, which keeps info lines quiet while the
    // world is torn down as well.
    QuietLog log;
    eng::World world;
    try {
        eng::SceneManager::LoadScene(world, options.machine);
        world.Step(kFrame);  // the controller builds the reels when it starts
    } catch (const eng::ContentError& e) {
        std::fprintf(stderr, "sorvo: %s\n", e.what());
        return 1;
    }
    Sorvo::SlotController* sc = Sorvo::SlotController::Instance.Get();
    Sorvo::SlotPlayer* player = Sorvo::SlotPlayer::Instance.Get();
    if (!sc || !sc->rng) {
        std::fprintf(stderr, "sorvo: scene '%s' has no slot controller\n", options.machine.c_str());
        return 1;
    }
    if (!player) {
        std::fprintf(stderr, "sorvo: scene '%s' has no player state (SlotPlayer)\n",
                     options.machine.c_str());
        return 1;
    }
    // Starts at 1 for the step already taken after loading.
    long long frames = 1;
    // Lets a spin or box that came with the scene finish first, so that it cannot mix into the
    // first counted spin or move the starting balance.
    if (!StepUntilIdle(world, *sc, frames)) {
        std::fprintf(stderr, "sorvo: a spin that started with the scene never ended\n");
        return 1;
    }
    if (options.coins) player->SetCoins(*options.coins);

    // A missing reel gets length 0 instead of being skipped, so that index r means the same reel
    // here and in slotGroupsBeh.
    std::vector<int> stripLengths;
    for (const auto& reel : sc->slotGroupsBeh)
        stripLengths.push_back(reel ? static_cast<int>(reel->symbOrder.size()) : 0);
    Sorvo::SpinStatistics stats(stripLengths);
    // Taken after --coins has been applied, since the ledger must cover the counted spins and
    // nothing else.
    const long long balanceBefore = player->Coins();
    long long shownWrong = 0;  // the middle read point does not see the drawn stop's symbol
    long long playedLines = 0;
    int exitCode = 0;

    for (int spin = 0; spin < options.spins; ++spin) {
        // Read before the press, because the level can rise during the cycle and the reward is
        // worked out from the difference.
        const int levelBefore = player->Level();
        // The press returns nothing; slotsRunned still being false afterwards is the sign that the
        // spin was refused.
        sc->SpinPress();
        if (!sc->slotsRunned) {
            if (!player->AnyLineSelected())
                std::fprintf(stderr, "sorvo: spin %d: no pay line is selected; stopping\n",
                             spin + 1);
            else
                std::fprintf(stderr,
                             "sorvo: spin %d cannot pay its bet of %lld coins (balance %lld); "
                             "stopping after %d spins\n",
                             spin + 1, static_cast<long long>(player->TotalBet()),
                             static_cast<long long>(player->Coins()), spin);
            // Leaves the loop rather than the function, so the spins already played still get
            // their report.
            exitCode = 4;
            break;
        }
        playedLines += player->SelectedLinesCount();
        if (!StepUntilIdle(world, *sc, frames)) {
            std::fprintf(stderr, "sorvo: spin %d did not end within %d frames\n", spin + 1,
                         kMaxCycleFrames);
            return 1;
        }
        const Sorvo::SpinResult& result = sc->LastSpin();
        for (size_t r = 0; r < result.stops.size() && r < sc->slotGroupsBeh.size(); ++r) {
            const auto& column = result.visible[r];
            // Index 1 is the middle of the visible column. If the stop drawn is 4 and symbOrder[4]
            // is 7, column[1] must be 7. A column with fewer than two symbols counts as wrong too.
            if (column.size() < 2 || column[1] != sc->slotGroupsBeh[r]->symbOrder[result.stops[r]])
                ++shownWrong;
        }
        // One reward for each level gained: going from level 3 to 5 with a reward of 100 gives
        // 200. A reward below 1 counts as none.
        const long long rewards =
            sc->levelUpReward >= 1
                ? static_cast<long long>(player->Level() - levelBefore) * sc->levelUpReward
                : 0;
        stats.Add(result, rewards);
        // Written after the cycle and its boxes are done, so the balance on the line is the one
        // the next spin starts from.
        if (spinLog.is_open() &&
            !spinLog.WriteLine(Sorvo::SpinLogLine(result, sc->slotIcons, player->Coins())))
            return 1;
    }
    if (!spinLog.Close()) return 1;
    const long long balanceAfter = player->Coins();

    std::printf(
        "%s: %lld spins, seed %s, %lld frames at 1/60 s (%.1f s of game time), %u spins counted\n",
        options.machine.c_str(), static_cast<long long>(stats.spins),
        options.seed ? std::to_string(*options.seed).c_str() : "from the clock", frames,
        world.time(), sc->spinCount);
    std::printf("front symbol differed from the drawn stop: %lld of %lld reel stops\n", shownWrong,
                static_cast<long long>(stats.spins) * static_cast<long long>(stripLengths.size()));
    // The last percentage sets line coins against lines played: 855 coins over 900 lines give 95.0
    // %. Both divisions are guarded, so a run without a completed spin prints 0.0.
    std::printf(
        "wins: %lld winning spins (%.1f %%), %lld line wins paying %lld coins before the line "
        "bet (%.1f %% of %lld lines played), %lld scatter wins\n",
        static_cast<long long>(stats.winningSpins),
        stats.spins ? 100.0 * static_cast<double>(stats.winningSpins) / stats.spins : 0.0,
        static_cast<long long>(stats.lineWins), static_cast<long long>(stats.lineCoins),
        playedLines ? 100.0 * static_cast<double>(stats.lineCoins) / playedLines : 0.0, playedLines,
        static_cast<long long>(stats.scatterWins));
    for (size_t r = 0; r < stripLengths.size(); ++r) {
        const auto& strip = sc->slotGroupsBeh[r]->symbOrder;
        // Each stop is taken as equally likely: 1000 spins on a strip of 20 stops expect 50 draws
        // each. The table goes by stop, so a symbol that stands on several stops gets several
        // rows.
        const double expected =
            static_cast<double>(stats.spins) / static_cast<double>(strip.size());
        std::printf("\nreel %zu: %zu stops, expected %.2f draws each\n", r + 1, strip.size(),
                    expected);
        std::printf("  stop  symbol                count   expected   deviation\n");
        for (size_t p = 0; p < strip.size(); ++p)
            std::printf("  %4zu  %-20s %6lld   %8.2f   %+9.2f\n", p,
                        Sorvo::SymbolName(sc->slotIcons, strip[p]).c_str(),
                        static_cast<long long>(stats.stopCounts[r][p]), expected,
                        static_cast<double>(stats.stopCounts[r][p]) - expected);
        // A small p means that uniform draws would seldom stray this far from the expected counts;
        // it is printed for the reader and does not affect the exit code.
        const Sorvo::SpinStatistics::ReelFit fit = stats.StopFit(r);
        std::printf("  chi-square %.3f with %d degrees of freedom (p = %.4f)\n", fit.chiSquare,
                    fit.degreesOfFreedom, fit.p);
    }
    std::printf("\nbalance before: %lld\n", balanceBefore);
    std::printf("balance after: %lld\n", balanceAfter);
    std::printf("bets: %lld\n", static_cast<long long>(stats.bets));
    std::printf("credited line wins: %lld\n", static_cast<long long>(stats.credits));
    std::printf("level rewards: %lld\n", static_cast<long long>(stats.levelRewards));
    std::printf("free spins won: %lld, used: %lld\n", static_cast<long long>(stats.freeSpinsWon),
                static_cast<long long>(stats.freeSpinsUsed));
    if (stats.roundSpinsWon > 0)
        std::printf("free-spin round spins won: %lld\n",
                    static_cast<long long>(stats.roundSpinsWon));
    // Compares the change in balance with the sums gathered per spin: 1000 coins less 90 in bets,
    // plus 40 in wins and 50 in rewards, must end at 1000.
    const bool conserved = stats.Conserved(balanceBefore, balanceAfter);
    std::printf("coins conserved: %s\n", conserved ? "yes" : "no");
    // The order sets which result wins when several apply: a refused spin (4) hides a ledger
    // mismatch (5), and that hides a wrong front symbol (3). The printed report still shows them
    // all.
    if (exitCode) return exitCode;
    if (!conserved) return 5;
    return shownWrong == 0 ? 0 : 3;
}

}  // namespace app
