#pragma once
// Builds a slot machine from one data file, so that designers describe a machine in a single file
// of reasonable size instead of placing every reel, read point and pay line by hand.
//
// Put a MachineBuilder on the machine's root object, before its SlotController:
//     "components": [ { "type": "MachineBuilder", "machine": "machines/fruit_party.json" },
//                     { "type": "SlotController" } ]
// When it wakes (before the controller does) it reads the file, creates the reels under a child
// "Reels", one pay line per row pattern under a child "Lines" (with its key dots as children),
// and fills the controller's fields.
// The scene file can still set controller fields that point into the scene (jump targets); what
// the machine file sets is applied after them.
//
// Machine file (JSON; every key but "symbols" and "reels" may be left out):
// {
//   "name": "FruitParty",
//   "symbols": [                     symbol ids are the positions in this list
//     { "name": "cherry" },          sprites "symbol_cherry" and "symbol_cherry_light"
//     { "name": "bar", "iconSprite": "symbol_bar", "addIconSprite": "symbol_bar_light" }
//   ],
//   "wild": "wild", "scatter": "scatter", "bonus": "...", "freeSpin": "...",    symbol names
//   "reels": [                       left to right
//     { "strip": ["cherry", "lemon", ...],      the stop positions, by symbol name
//       "addRotateTime": 0.2, "spinStartDelay": 0,
//       "spinStartRandomize": 0, "spinSpeedMultiplier": 1 }     optional timing fields
//   ],
//   "payTable": [                    one cell per reel: a symbol name or "any"
//     { "line": ["seven", "seven", "seven", "any", "any"], "pay": 50, "freeSpins": 0 }
//   ],
//   "lines": [ [1, 1, 1, 1, 1], [0, 0, 0, 0, 0],     rows per reel: 0 top, 1 middle, 2 bottom
//              { "rows": [0, 1, 2], "keyDots": [[-0.5, 0], [1, 1.2], [2.5, 2]] } ],
//                                    the dots' path: by default from half a reel before the first
//                                    reel through every cell of the pattern to half a reel past
//                                    the last; "keyDots" declares it as [reel, row] points (reel 0
//                                    is the first reel's centre, row 0 the top row's)
//   "lineDots": { "dotSprite": "payline_dot", "dotMaterial": "materials/fade.json",
//                 "dotDistance": 0.8, "dotSortingLayerID": 0,     how every line draws its dots;
//                 "dotColors": ["#ff3355", "#33aaff"] },          line j takes colour j, round the
//                 list
//   "controller": { "mainRotateTime": 1.6, ... },    any other SlotController field by name;
//                 "turboFactor": 0.4                 the share of the rotation times and the win
//                                                    show's times when the player turns turbo on
//   "layout": { "reelPrefab": "prefabs/reel.json",   the template cloned for every reel
//               "reelSpacing": 4.6 },                distance between reel centres, reel units
//   "features": {                    each one optional (game/core/machine_model.h)
//     "ways": { "cost": 25 },        every symbol pays where it shows on consecutive reels from
//                                    the first, times its ways (the product of its tiles, wilds
//                                    included from the second reel on, per reel), by the longest
//                                    run of it in the pay table; lines are not played and a spin
//                                    costs cost x the bet (1 .. 1000)
//     "expandingWild": true,         a wild that lands fills its whole reel before evaluation
//     "wildMultiplier": 2,           each wild in a win multiplies it (1 .. 10; several multiply
//                                    together, on ways per way they are part of)
//     "scatterPays": [ { "count": 3, "timesBet": 2 }, { "count": 4, "timesBet": 10 } ],
//                                    so many scatters anywhere pay timesBet x the total bet, the
//                                    highest count reached; counts rise, 1 .. 3 x reels
//     "freeSpinRound": { "scatters": 3, "spins": 10, "multiplier": 2, "cap": 50 }
//                                    so many scatters anywhere start a round of free spins at the
//                                    same bet with every win multiplied (1 .. 10); inside it they
//                                    add spins, never past cap spins left (spins .. 1000)
//   }
// }
// The reel template's root carries a SlotGroupBehavior whose TilesGroup and three read points
// (topRayCaster, middleRayCaster, bottomRayCaster) refer to its own children; the builder puts
// the read points over the rows of the cylinder. Mistakes (unknown keys or symbols, a line pattern
// of the wrong length, a missing sprite) stop the load with an error naming the file and the entry;
// a pay-table entry of the wrong length only draws a warning (CheckMachine, machine_check.h).
//
// Values: clamped or rejected. The timing values of a spin are the designers' to tune and are
// clamped silently, as the configuration invariants say: mainRotateTimeRandomize to 0 .. 20,
// inRotTime and outRotTime to 0 .. 1 s, inRotAngle and outRotAngle to 0 .. 10 degrees,
// spinStartRandomize to 0 .. 20, spinStartDelay, addRotateTime and spinSpeedMultiplier to 0 and
// up, turboFactor to 0.1 .. 1. Everything else that is out of range is content that would crash,
// misread or pay wrong, and stops the load with an error naming the file, the object, the field and
// the numbers:
//   - any number beyond the range of its field: an integer that its type cannot hold (a pay of
//     4294967297), a fractional number beyond the float range (1e300), an enumeration value
//     outside its list (RandomGenerator, winShowType, the ease types); a number the JSON reader
//     cannot hold (1e309) is an error with the line and column;
//   - slotTilesCount outside 5 .. 1000, mainRotateTime of 0 s or less, a negative levelUpReward;
//   - a strip that is empty or names no symbol; a spin of more than 1,000,000 tile steps (strip
//     length times spinSpeedMultiplier + 1);
//   - a negative pay or freeSpins; pays so high that all lines at the highest line bet could win
//     more than 2147483647 coins in one spin (likewise free spins);
//   - a machine without pay lines; a scale of 0 or below on any axis of a reel or its parents;
//   - read points that do not see the tile of their row when the reels are built, since the pay
//     would then not follow the picture (this catches read points moved off their rows too).
// The reels show the drawn stop at every frame time up to the 0.1 s clamp and any speed: a frame
// that carries several tiles past the back re-skins all of them (SlotGroupBehavior::ChangeIcon).
//
// The machine's par sheet (sorvo-report, sorvo-sim): every figure and how it is computed is in
// game/core/par_sheet.md.
//
// Placement: reels are built at scale 1, so tiles stand 3.85 world units apart on a cylinder of
// radius about 19 (30 tiles) and the window where hidden tiles are re-skinned (|y| < 10 from the
// holder, behind it) spans about five tiles. Symbol sprites are baked 3.84 units tall to fill a
// row; frame and windows are sized around that. Each frame re-skins every tile that has entered the
// back window or passed the back's centre, so a reel may turn any number of tiles per frame:
// FruitParty peaks near 0.9 tiles per frame at 60 frames per second and 5.3 at 10, about what the
// window alone could catch; a strip four times as long turns twice a window's worth.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"

namespace Sorvo {

class SlotController;

class MachineBuilder : public eng::Component {
public:
    std::string machine;  // asset reference of the machine file

    template <class F>
    void Fields(F& f) {
        f("machine", machine);
    }

    void Awake() override;

    // Builds the machine described by doc (read from file) under root into controller.
    static void Build(const nlohmann::json& doc, const std::string& file, eng::GameObject& root,
                      SlotController& controller);
};

}  // namespace Sorvo
