#pragma once
// A machine small enough to work out every par sheet figure by hand.
#include <nlohmann/json.hpp>

namespace report {

// Symbols A (cherry), B (lemon), W (wild), S (scatter); one line through the middle row. A reel of
// three positions shows its whole strip at every stop, so reels 1 and 3 always show S; reel 2
// shows S unless it stops at position 1 (window A W B). Middle symbols: reel 1 and 3 A, B or S
// (1/3 each), reel 2 A, W, B or S (1/4 each).
//   A A A pays 10, with wild variants (A W W), (A A W), (A W A): A, A or W, A: 1/3 * 1/2 * 1/3
//   B B any pays 2 and 1 free spin, with (B W any): B, B or W: 1/3 * 1/2
inline nlohmann::json TinyMachine() {
    return nlohmann::json::parse(R"({
      "name": "Tiny",
      "symbols": [ { "name": "cherry" }, { "name": "lemon" }, { "name": "wild" }, { "name": "scatter" } ],
      "wild": "wild", "scatter": "scatter",
      "reels": [ { "strip": ["cherry", "lemon", "scatter"] },
                 { "strip": ["cherry", "wild", "lemon", "scatter"] },
                 { "strip": ["cherry", "lemon", "scatter"] } ],
      "payTable": [ { "line": ["cherry", "cherry", "cherry"], "pay": 10 },
                    { "line": ["lemon", "lemon", "any"], "pay": 2, "freeSpins": 1 } ],
      "lines": [ [1, 1, 1] ],
      "controller": { "tileTemplate": "prefabs/slot_tile.json", "useAsWildMajor": true,
                      "useAsScatterMajor": true, "levelUpReward": 2 },
      "layout": { "reelPrefab": "prefabs/reel.json" }
    })");
}

}  // namespace report
