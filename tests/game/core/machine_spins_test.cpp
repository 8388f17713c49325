// End to end: the five-reel machine scene spins through the real cycle, and the wins found through
// the read points over the turned reels equal those that a small evaluator of its own derives from
// the machine file's strips, pay table and lines and the reels' stop positions alone.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/assets.h"
#include "engine/content/scene_manager.h"
#include "engine/core/world.h"
#include "engine/services/log.h"
#include "engine/services/random.h"
#include "game/core/ray_caster.h"
#include "game/core/slot_controller.h"
#include "game/core/slot_group_behavior.h"
#include "game/core/win_controller.h"
#include "game/player/slot_player.h"
#include "game/presentation/line_behavior.h"
#include "game/presentation/slot_symbol.h"
#include "game/windows/press_yes.h"

namespace Sorvo {
namespace {

// The machine as its file states it, in symbol names.
struct Machine {
    std::vector<std::vector<std::string>> strips;
    struct Entry {
        std::vector<std::string> cells;
        int pay, freeSpins;
    };
    std::vector<Entry> payTable;
    std::vector<std::vector<int>> lines;
    std::string wild, scatter;

    static Machine Read(const std::string& path) {
        std::ifstream in(path);
        nlohmann::json doc = nlohmann::json::parse(in);
        Machine m;
        for (auto& r : doc["reels"]) m.strips.push_back(r["strip"].get<std::vector<std::string>>());
        for (auto& e : doc["payTable"])
            m.payTable.push_back({e["line"].get<std::vector<std::string>>(), e.value("pay", 0),
                                  e.value("freeSpins", 0)});
        m.lines = doc["lines"].get<std::vector<std::vector<int>>>();
        m.wild = doc["wild"];
        m.scatter = doc["scatter"];
        return m;
    }
};

struct Win {
    int pay = 0, freeSpins = 0;
    std::vector<std::string> symbols;  // the matched cells, reel order
    bool operator==(const Win&) const = default;
};

// The machine's rule as the game describes it to players: a pattern pays when the line shows it
// from the first reel on, where the wild may stand in for any symbol of the pattern's leading run
// except the first; a line pays its best pattern (highest pay, then most free spins, earliest on a
// tie).
class Evaluator {
public:
    explicit Evaluator(const Machine& m) : m_(m) {}

    // The window of a reel stopped at stop: row 0 shows the following strip position, row 2 the
    // preceding.
    std::string Cell(size_t reel, int stop, int row) const {
        const auto& strip = m_.strips[reel];
        int n = static_cast<int>(strip.size());
        return strip[((stop + 1 - row) % n + n) % n];
    }

    std::optional<Win> LineWin(const std::vector<int>& stops, const std::vector<int>& rows) const {
        std::vector<std::string> shown;
        for (size_t r = 0; r < rows.size(); ++r) shown.push_back(Cell(r, stops[r], rows[r]));
        std::optional<Win> best;
        for (const auto& e : m_.payTable) {
            std::optional<Win> w = Match(e, shown);
            if (w && (!best || w->pay > best->pay ||
                      (w->pay == best->pay && w->freeSpins > best->freeSpins)))
                best = w;
        }
        return best;
    }

    // The visible scatters, reel by reel and top to bottom, when every reel shows one.
    std::vector<int> ScatterRows(const std::vector<int>& stops) const {
        std::vector<int> found;
        for (size_t r = 0; r < m_.strips.size(); ++r) {
            bool any = false;
            for (int row = 0; row < 3; ++row)
                if (Cell(r, stops[r], row) == m_.scatter) {
                    found.push_back(static_cast<int>(r) * 3 + row);
                    any = true;
                }
            if (!any) return {};
        }
        return found;
    }

private:
    std::optional<Win> Match(const Machine::Entry& e, const std::vector<std::string>& shown) const {
        if (e.cells.size() != shown.size()) return std::nullopt;
        const std::string& lead = e.cells[0];
        size_t run = 1;
        while (run < e.cells.size() && e.cells[run] == lead) ++run;
        bool wildsAllowed = lead != m_.wild && lead != m_.scatter;
        Win w{e.pay, e.freeSpins, {}};
        for (size_t i = 0; i < shown.size(); ++i) {
            if (e.cells[i] == "any") continue;
            bool ok =
                shown[i] == e.cells[i] || (wildsAllowed && i > 0 && i < run && shown[i] == m_.wild);
            if (!ok) return std::nullopt;
            w.symbols.push_back(shown[i]);
        }
        return w;
    }

    const Machine& m_;
};

TEST(MachineSpins, WinsThroughTheReadPointsMatchTheStripsAndStops) {
    eng::Assets::SetRoot(SORVO_CONTENT_DIR);
    eng::SceneManager::LoadBuildList();
    eng::Random::Seed(20261223);
    eng::World world;
    eng::SceneManager::LoadScene(world, "FruitParty");
    SlotController* sc = SlotController::Instance.Get();
    ASSERT_NE(sc, nullptr);
    const Machine machine = Machine::Read(eng::Assets::PathOf("machines/fruit_party.json"));
    const Evaluator evaluator(machine);

    std::map<std::string, size_t> lineIndex;  // "Line07" -> 6, the file's order
    std::vector<LineBehavior*> lines = world.FindObjectsOfType<LineBehavior>();
    ASSERT_EQ(lines.size(), machine.lines.size());
    for (LineBehavior* l : lines) {
        l->SetSelected(true);
        lineIndex[l->name()] = std::stoul(l->name().substr(4)) - 1;
    }
    auto symbolName = [&](const eng::Ref<ReelTile>& s) {
        return sc->slotIcons[s->iconID].iconSprite->name.substr(7);
    };

    world.Step(1.0f / 60);  // the controller starts: reels built, win controller made
    ASSERT_NE(SlotPlayer::Instance.Get(), nullptr);
    SlotPlayer::Instance->SetCoins(100'000'000);  // every spin is paid for
    eng::LogCapture quiet;
#ifdef NDEBUG
    const int kSpins = 2000;
#else
    const int kSpins = 200;  // debug and sanitizer builds run each frame some forty times slower
#endif
    int lineWins = 0, scatterWins = 0;
    for (int spin = 0; spin < kSpins; ++spin) {
        sc->SpinPress();
        // Once the spin is evaluated only the win show runs: coarse frames see it through. A
        // player who plays on confirms each level-up box.
        for (int frame = 0; frame < 1200 && (sc->slotsRunned || PressYesOnOpenMessages(world) > 0);
             ++frame)
            world.Step(sc->LastSpin().spin == sc->spinCount ? 0.25f : 1.0f / 60);
        ASSERT_FALSE(sc->slotsRunned) << "spin " << spin << " did not end";

        std::vector<int> stops;
        for (auto& reel : sc->slotGroupsBeh) stops.push_back(reel->currOrderPosition);
        for (LineBehavior* l : lines) {
            std::optional<Win> expected =
                evaluator.LineWin(stops, machine.lines[lineIndex[l->name()]]);
            std::optional<Win> found;
            if (l->win) {
                found = Win{l->WonCoins(), l->WonSpins(), {}};
                for (auto& s : l->win->Symbols()) found->symbols.push_back(symbolName(s));
            }
            ASSERT_EQ(found.has_value(), expected.has_value())
                << "spin " << spin << " " << l->name();
            if (!found) continue;
            ++lineWins;
            ASSERT_EQ(found->pay, expected->pay) << "spin " << spin << " " << l->name();
            ASSERT_EQ(found->freeSpins, expected->freeSpins) << "spin " << spin << " " << l->name();
            ASSERT_EQ(found->symbols, expected->symbols) << "spin " << spin << " " << l->name();
        }
        std::vector<int> scatterRows = evaluator.ScatterRows(stops);
        ASSERT_EQ(sc->winController->scatterWinSymbols.size(), scatterRows.size())
            << "spin " << spin;
        for (size_t k = 0; k < scatterRows.size(); ++k) {
            const SlotGroupBehavior& reel = *sc->slotGroupsBeh[scatterRows[k] / 3];
            const eng::Ref<RayCaster>* rows[] = {&reel.topRayCaster, &reel.middleRayCaster,
                                                 &reel.bottomRayCaster};
            EXPECT_EQ(sc->winController->scatterWinSymbols[k].Get(),
                      (*rows[scatterRows[k] % 3])->GetSymbol());
        }
        if (!scatterRows.empty()) ++scatterWins;
    }
    // With a line hit rate near 9 % on 20 lines the run has to have seen plenty of wins.
    EXPECT_GT(lineWins, kSpins);
    RecordProperty("lineWins", lineWins);
    RecordProperty("scatterWins", scatterWins);
    eng::SceneManager::SetBuildList({});
}

}  // namespace
}  // namespace Sorvo
