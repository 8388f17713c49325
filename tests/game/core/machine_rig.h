#pragma once
// A small machine loaded the way a scene loads one: a machine file on disk, and a scene object with
// a MachineBuilder before its SlotController. Steps the world at 60 frames per second.
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/content/assets.h"
#include "engine/content/content_loader.h"
#include "engine/core/world.h"
#include "game/core/slot_controller.h"
#include "game/core/slot_group_behavior.h"
#include "game/player/slot_player.h"
#include "tests/support/temp_dir.h"

namespace Sorvo::testing {

// Reads the baked game content while it lives (other tests point the asset root elsewhere).
class BakedContent {
public:
    // Setting the root empties the asset cache, so only a different root is set.
    BakedContent() : previous_(eng::Assets::Root()) {
        if (previous_ != SORVO_CONTENT_DIR) eng::Assets::SetRoot(SORVO_CONTENT_DIR);
    }
    ~BakedContent() {
        if (previous_ != SORVO_CONTENT_DIR) eng::Assets::SetRoot(previous_);
    }
    BakedContent(const BakedContent&) = delete;
    BakedContent& operator=(const BakedContent&) = delete;

private:
    std::string previous_;
};

// Three short reels of distinct fruit, the middle line and quick timings; tests change what they
// need.
inline nlohmann::json SmallMachine() {
    return nlohmann::json::parse(R"({
      "name": "Small",
      "symbols": [ { "name": "cherry" }, { "name": "lemon" }, { "name": "orange" }, { "name": "plum" },
                   { "name": "grapes" }, { "name": "bell" }, { "name": "wild" }, { "name": "scatter" } ],
      "wild": "wild", "scatter": "scatter",
      "reels": [
        { "strip": ["cherry", "lemon", "orange", "plum", "grapes", "bell"] },
        { "strip": ["bell", "grapes", "plum", "orange", "lemon", "cherry", "wild"], "addRotateTime": 0.1 },
        { "strip": ["plum", "cherry", "scatter", "lemon", "bell"], "addRotateTime": 0.2 }
      ],
      "lines": [ [1, 1, 1] ],
      "controller": { "tileTemplate": "prefabs/slot_tile.json", "mainRotateTime": 0.6,
                      "inRotTime": 0.1, "outRotTime": 0.2, "selectAllLines": true },
      "layout": { "reelPrefab": "prefabs/reel.json", "reelSpacing": 4.8 }
    })");
}

inline std::string WriteMachineFile(const nlohmann::json& machine, const std::string& name) {
    std::string path = eng::testing_support::ProcessTempDir() + "/" + name + ".json";
    std::ofstream(path) << machine.dump(2);
    return path;
}

// The machine with a player state beside it (saving off unless playerFields say otherwise).
class MachineRig {
public:
    explicit MachineRig(const nlohmann::json& machine,
                        nlohmann::json controllerFields = nlohmann::json::object(),
                        nlohmann::json playerFields = nlohmann::json::object()) {
        std::string file = WriteMachineFile(machine, "machine_rig");
        controllerFields["type"] = "SlotController";
        playerFields["type"] = "SlotPlayer";
        auto scene = nlohmann::json::parse(
            R"({ "objects": [ { "name": "Machine", "components": [ { "type": "MachineBuilder" } ] },
                              { "name": "Player", "components": [] } ] })");
        auto& components = scene["objects"][0]["components"];
        components[0]["machine"] = file;
        components.push_back(controllerFields);
        scene["objects"][1]["components"].push_back(playerFields);
        auto roots = eng::ContentLoader::BuildStaged(world, scene, "machine_rig_scene");
        world.Activate(*roots[0]);
        world.Activate(*roots[1]);
        sc = roots[0]->GetComponent<SlotController>();
        player = roots[1]->GetComponent<SlotPlayer>();
        Step();  // the controller starts: reels built, generator made
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(1.0f / 60.0f);
    }
    // Steps until the cycle has ended; false after a minute of frames.
    bool RunUntilIdle() {
        for (int i = 0; i < 3600 && sc->slotsRunned; ++i) Step();
        return !sc->slotsRunned;
    }
    SlotGroupBehavior& Reel(size_t i) { return *sc->slotGroupsBeh[i]; }

    BakedContent content;
    eng::World world;
    SlotController* sc = nullptr;
    SlotPlayer* player = nullptr;
};

}  // namespace Sorvo::testing
