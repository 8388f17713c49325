// Headless spins: plays N spin cycles of a machine through the real game path (the spin press,
// the cycle's coroutine, the tweens) at a fixed 1/60 s per frame, then reports per reel how often
// each stop position was drawn against the uniform expectation, with a chi-square test per reel.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "engine/content/content_error.h"
#include "engine/content/scene_manager.h"
#include "engine/core/world.h"
#include "engine/services/log.h"
#include "game/core/slot_controller.h"
#include "game/core/slot_group_behavior.h"
#include "game/core/win_controller.h"
#include "game/presentation/line_behavior.h"

namespace app {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMaxCycleFrames = 60 * 120;  // a cycle that takes two minutes has stalled

// Keeps the per-spin info lines off the terminal; warnings and errors still go through.
class QuietLog : public eng::LogSink {
public:
    QuietLog() : previous_(eng::SetLogSink(this)) {}
    ~QuietLog() override { eng::SetLogSink(previous_); }
    void Write(eng::LogLevel level, std::string_view line) override {
        if (level != eng::LogLevel::Info) previous_->Write(level, line);
    }

private:
    eng::LogSink* previous_;
};

// Q(a, x), the upper regularized incomplete gamma function: the chance that a chi-square variable
// with 2a degrees of freedom exceeds 2x. Series below a + 1, continued fraction (Lentz) above.
double UpperGammaQ(double a, double x) {
    if (x <= 0) return 1;
    const double logPrefix = -x + a * std::log(x) - std::lgamma(a);
    if (x < a + 1) {
        double term = 1 / a, sum = term;
        for (int n = 1; n < 1000 && std::fabs(term) > std::fabs(sum) * 1e-15; ++n) {
            term *= x / (a + n);
            sum += term;
        }
        return 1 - sum * std::exp(logPrefix);
    }
    const double tiny = 1e-300;
    double b = x + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
    for (int i = 1; i < 1000; ++i) {
        double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < tiny) d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1 / d;
        double step = d * c;
        h *= step;
        if (std::fabs(step - 1) < 1e-15) break;
    }
    return std::exp(logPrefix) * h;
}

std::string SymbolName(const Sorvo::SlotController& sc, int id) {
    if (id >= 0 && id < static_cast<int>(sc.slotIcons.size()) && sc.slotIcons[id].iconSprite)
        return sc.slotIcons[id].iconSprite->name;
    return std::to_string(id);
}

bool StepUntilIdle(eng::World& world, const Sorvo::SlotController& sc, long long& frames) {
    for (int i = 0; sc.slotsRunned; ++i) {
        if (i >= kMaxCycleFrames) return false;
        world.Step(kFrame);
        ++frames;
    }
    return true;
}

}  // namespace

int RunHeadlessSpins(const AppOptions& options) {
    if (!eng::SceneManager::Find(options.machine)) {
        std::string names;
        for (const auto& s : eng::SceneManager::BuildList())
            names += (names.empty() ? "" : ", ") + s.name;
        std::fprintf(stderr, "sorvo: no machine '%s' in the build list (scenes: %s)\n",
                     options.machine.c_str(), names.c_str());
        return 1;
    }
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
    if (!sc || !sc->rng) {
        std::fprintf(stderr, "sorvo: scene '%s' has no slot controller\n", options.machine.c_str());
        return 1;
    }
    long long frames = 1;
    if (!StepUntilIdle(world, *sc, frames)) {
        std::fprintf(stderr, "sorvo: a spin that started with the scene never ended\n");
        return 1;
    }

    const size_t reelCount = sc->slotGroupsBeh.size();
    std::vector<std::vector<long long>> counts(reelCount);
    for (size_t r = 0; r < reelCount; ++r)
        counts[r].assign(sc->slotGroupsBeh[r]->symbOrder.size(), 0);
    long long shownWrong = 0;  // the middle read point does not see the drawn stop's symbol
    long long winningSpins = 0, lineWins = 0, coins = 0, freeSpins = 0, scatterWins = 0;
    long long playedLines = 0;

    for (int spin = 0; spin < options.spins; ++spin) {
        sc->SpinPress();
        if (!sc->slotsRunned) {
            std::fprintf(stderr, "sorvo: spin %d did not start\n", spin + 1);
            return 1;
        }
        if (!StepUntilIdle(world, *sc, frames)) {
            std::fprintf(stderr, "sorvo: spin %d did not end within %d frames\n", spin + 1,
                         kMaxCycleFrames);
            return 1;
        }
        const Sorvo::SpinResult& result = sc->LastSpin();
        for (size_t r = 0; r < reelCount && r < result.stops.size(); ++r) {
            const int stop = result.stops[r];
            ++counts[r][stop];
            const auto& column = result.visible[r];
            if (column.size() < 2 || column[1] != sc->slotGroupsBeh[r]->symbOrder[stop])
                ++shownWrong;
        }
        for (const auto& line : sc->winController->lineBehL)
            if (line && line->IsSelected()) ++playedLines;
        const bool won = result.AnyWin();
        lineWins += static_cast<long long>(result.lineWins.size());
        coins += result.lineCoins;
        freeSpins += result.freeSpins;
        if (result.scatterWin) ++scatterWins;
        if (won) ++winningSpins;
    }

    std::printf(
        "%s: %d spins, seed %s, %lld frames at 1/60 s (%.1f s of game time), %u spins counted\n",
        options.machine.c_str(), options.spins,
        options.seed ? std::to_string(*options.seed).c_str() : "from the clock", frames,
        world.time(), sc->spinCount);
    std::printf("front symbol differed from the drawn stop: %lld of %lld reel stops\n", shownWrong,
                static_cast<long long>(options.spins) * static_cast<long long>(reelCount));
    std::printf(
        "wins: %lld winning spins (%.1f %%), %lld line wins paying %lld coins at a line bet of 1 "
        "(%.1f %% of %lld lines played), %lld free spins, %lld scatter wins\n",
        winningSpins, options.spins ? 100.0 * winningSpins / options.spins : 0.0, lineWins, coins,
        playedLines ? 100.0 * static_cast<double>(coins) / static_cast<double>(playedLines) : 0.0,
        playedLines, freeSpins, scatterWins);
    for (size_t r = 0; r < reelCount; ++r) {
        const auto& strip = sc->slotGroupsBeh[r]->symbOrder;
        const double expected =
            static_cast<double>(options.spins) / static_cast<double>(strip.size());
        std::printf("\nreel %zu: %zu stops, expected %.2f draws each\n", r + 1, strip.size(),
                    expected);
        std::printf("  stop  symbol                count   expected   deviation\n");
        double chi = 0;
        for (size_t p = 0; p < strip.size(); ++p) {
            const double diff = static_cast<double>(counts[r][p]) - expected;
            if (expected > 0) chi += diff * diff / expected;
            std::printf("  %4zu  %-20s %6lld   %8.2f   %+9.2f\n", p,
                        SymbolName(*sc, strip[p]).c_str(), counts[r][p], expected, diff);
        }
        const int dof = static_cast<int>(strip.size()) - 1;
        std::printf("  chi-square %.3f with %d degrees of freedom (p = %.4f)\n", chi, dof,
                    dof > 0 && options.spins > 0 ? UpperGammaQ(dof / 2.0, chi / 2.0) : 1.0);
    }
    return shownWrong == 0 ? 0 : 3;
}

}  // namespace app
