#pragma once
// A machine laid flat for evaluation tests: reels side by side, three rows each, a tile with a
// collider under every read point, and pay lines given as row patterns (0 top, 1 middle, 2 bottom).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/core/ray_caster.h"
#include "game/core/slot_controller.h"
#include "game/core/slot_group_behavior.h"
#include "game/core/spin_result.h"
#include "game/core/win_controller.h"
#include "game/presentation/line_behavior.h"
#include "game/presentation/slot_symbol.h"

namespace Sorvo::testing {

class ReelGrid {
public:
    explicit ReelGrid(int reels = 5) {
        for (int r = 0; r < reels; ++r) {
            eng::GameObject& reelObject = world.CreateObject("Reel" + std::to_string(r + 1));
            auto& reel = reelObject.AddComponent<SlotGroupBehavior>();
            std::vector<SlotSymbol*> column;
            for (int row = 0; row < 3; ++row) {
                // Reels stand 2 apart and rows 1 apart, with the middle row at height 0.
                eng::Vec3 at{r * 2.0f, 1.0f - row, 0};
                eng::GameObject& reader =
                    world.CreateObject("Row" + std::to_string(row), &reelObject.transform());
                reader.transform().SetPosition(at);
                auto& rc = reader.AddComponent<RayCaster>();
                (row == 0   ? reel.topRayCaster
                 : row == 1 ? reel.middleRayCaster
                            : reel.bottomRayCaster) = &rc;
                eng::GameObject& tileObject = world.CreateObject("Tile", &reelObject.transform());
                tileObject.transform().SetPosition(at);
                // Smaller than the row spacing of 1, so neighbouring colliders do not overlap and
                // a read point meets just its own tile.
                tileObject.AddComponent<eng::BoxCollider2D>().size = {0.9f, 0.9f};
                column.push_back(&tileObject.AddComponent<SlotSymbol>());
            }
            tiles.push_back(column);
            controller.slotGroupsBeh.emplace_back(&reel);
        }
    }

    // Shows the given symbols, one row per element, each row left to right.
    void Show(const std::vector<std::vector<int>>& rows) {
        // The input is indexed [row][reel] but tiles is [reel][row]. Tiles beyond a short row keep
        // their symbol; more than three rows, or more columns than reels, would run out of bounds.
        for (size_t row = 0; row < rows.size(); ++row)
            for (size_t r = 0; r < rows[row].size(); ++r) tiles[r][row]->iconID = rows[row][r];
    }

    // Element r picks the row on reel r, so {0, 1, 2} joins the first reel's top, the second's
    // middle and the third's bottom. A pattern may be shorter than the machine but not longer.
    LineBehavior& AddLine(const std::vector<int>& rowPattern, bool selected = true) {
        eng::GameObject& g = world.CreateObject("PayLine" + std::to_string(lines.size() + 1));
        auto& line = g.AddComponent<LineBehavior>();
        for (size_t r = 0; r < rowPattern.size(); ++r) {
            auto& reel = *controller.slotGroupsBeh[r];
            line.rayCasters.push_back(rowPattern[r] == 0   ? reel.topRayCaster
                                      : rowPattern[r] == 1 ? reel.middleRayCaster
                                                           : reel.bottomRayCaster);
        }
        line.isSelected = selected;
        lines.push_back(&line);
        return line;
    }

    // The spin's record of what the lines' read points found (FindWin): each winning line, in line
    // order, with the cells of its tiles; what the evaluation gives when the reels agree with it.
    SpinResult RecordOfLineWins() const {
        SpinResult spin;
        for (size_t i = 0; i < lines.size(); ++i) {
            const LineBehavior* line = lines[i];
            if (!line->win) continue;
            LineWinRecord win;
            win.line = static_cast<int>(i);
            win.coins = line->WonCoins();
            win.freeSpins = line->WonSpins();
            for (const auto& tile : line->win->Symbols()) {
                win.symbols.push_back(tile->iconID);
                win.cells.push_back(CellOf(tile.Get()));
            }
            spin.lineWins.push_back(std::move(win));
        }
        return spin;
    }

    Cell CellOf(const ReelTile* tile) const {
        for (size_t r = 0; r < tiles.size(); ++r)
            for (size_t row = 0; row < tiles[r].size(); ++row)
                if (tiles[r][row] == tile) return {static_cast<int>(r), static_cast<int>(row)};
        return {-1, -1};
    }

    // The win controller over the lines added so far, on the model of the controller's fields.
    WinController& MakeWinController() {
        model = MachineModel::FromController(controller, {});
        winController = std::make_unique<WinController>(
            controller, model, std::vector<PayLineView*>(lines.begin(), lines.end()));
        return *winController;
    }

    eng::World world;
    SlotController controller;
    std::vector<std::vector<SlotSymbol*>> tiles;  // [reel][row]
    std::vector<LineBehavior*> lines;
    MachineModel model;
    std::unique_ptr<WinController> winController;
};

inline PayLine Entry(std::vector<int> cells, int pay, int freeSpins = 0) {
    PayLine p;
    p.line = std::move(cells);
    p.pay = pay;
    p.freeSpins = freeSpins;
    return p;
}

}  // namespace Sorvo::testing
