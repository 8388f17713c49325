// Machines from one data file: what the builder makes of each section, the errors it gives for
// broken files, and the shipped FruitParty machine and scene.
#include "game/core/machine_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/content/content_error.h"
#include "engine/content/content_loader.h"
#include "engine/core/camera.h"
#include "engine/input/input_queue.h"
#include "engine/services/random.h"
#include "game/core/ray_caster.h"
#include "game/core/win_controller.h"
#include "game/presentation/line_behavior.h"
#include "game/presentation/slot_symbol.h"
#include "tests/game/core/machine_rig.h"

namespace Sorvo {
namespace {

using testing::BakedContent;
using testing::MachineRig;
using testing::SmallMachine;

TEST(MachineBuilderTest, BuildsReelsLinesPayTableAndControllerFields) {
    auto machine = SmallMachine();
    machine["payTable"] = nlohmann::json::parse(
        R"([ { "line": ["cherry", "cherry", "any"], "pay": 7, "freeSpins": 2 } ])");
    machine["lines"] = nlohmann::json::parse("[[1, 1, 1], [0, 1, 2]]");
    machine["reels"][1]["spinStartDelay"] = 0.05;
    machine["controller"]["useAsWildMajor"] = true;
    MachineRig rig(machine);
    SlotController& sc = *rig.sc;

    ASSERT_EQ(sc.slotIcons.size(), 8u);
    EXPECT_EQ(sc.slotIcons[1].iconSprite->name, "symbol_lemon");
    EXPECT_EQ(sc.slotIcons[1].addIconSprite->name, "symbol_lemon_light");
    EXPECT_EQ(sc.wild_id, 6);
    EXPECT_EQ(sc.scatter_id, 7);
    EXPECT_EQ(sc.mainRotateTime, 0.6f);
    ASSERT_EQ(sc.payTable.size(), 1u);
    EXPECT_EQ(sc.payTable[0].line, (std::vector<int>{0, 0, -1}));
    EXPECT_EQ(sc.payTable[0].pay, 7);
    EXPECT_EQ(sc.payTable[0].freeSpins, 2);
    EXPECT_EQ(sc.payTableFull.size(), 2u);  // the entry and its one wild variant

    ASSERT_EQ(sc.slotGroupsBeh.size(), 3u);
    EXPECT_EQ(rig.Reel(1).gameObject().Path(), "Machine/Reels/Reel2");
    EXPECT_EQ(rig.Reel(1).symbOrder, (std::vector<int>{5, 4, 3, 2, 1, 0, 6}));
    EXPECT_EQ(rig.Reel(1).addRotateTime, 0.1f);
    EXPECT_EQ(rig.Reel(1).spinStartDelay, 0.05f);
    EXPECT_EQ(rig.Reel(0).transform().localPosition().x, -4.8f);
    EXPECT_EQ(rig.Reel(2).transform().localPosition().x, 4.8f);
    // Read points over the row centres of a 30-tile cylinder, each over the tile it should see.
    const float row = 31 * 3.85f / 6.2831855f * std::sin(6.2831855f / 30);
    EXPECT_NEAR(rig.Reel(0).topRayCaster->transform().localPosition().y, row, 1e-4f);
    EXPECT_NEAR(rig.Reel(0).bottomRayCaster->transform().localPosition().y, -row, 1e-4f);
    EXPECT_EQ(rig.Reel(0).middleRayCaster->GetSymbol()->iconID, 0);
    EXPECT_EQ(rig.Reel(0).topRayCaster->GetSymbol()->iconID, 1);

    auto lines = rig.world.FindObjectsOfType<LineBehavior>();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]->gameObject().Path(), "Machine/Lines/Line02");
    EXPECT_EQ(lines[1]->rayCasters[0], rig.Reel(0).topRayCaster);
    EXPECT_EQ(lines[1]->rayCasters[1], rig.Reel(1).middleRayCaster);
    EXPECT_EQ(lines[1]->rayCasters[2], rig.Reel(2).bottomRayCaster);
    EXPECT_EQ(sc.winController->lineBehL.size(), 2u);
}

TEST(MachineBuilderTest, BrokenMachinesNameTheEntry) {
    BakedContent content;
    struct Case {
        const char* patch;  // merged into the small machine
        const char* message;
    } cases[] = {
        {R"({ "reel": [] })", "field 'reel': unknown key"},
        {R"({ "symbols": [ { "name": "kiwi" } ] })", "symbols[0].iconSprite"},
        {R"({ "payTable": [ { "line": ["cherry", "kiwi", "any"] } ] })",
         "payTable[0].line[1]': unknown symbol 'kiwi'"},
        {R"({ "lines": [ [1, 3, 1] ] })", "lines[0][1]"},
        {R"({ "controller": { "payTable": [] } })", "controller.payTable"},
        {R"({ "controller": { "mainRotateTme": 2 } })", "controller.mainRotateTme': unknown field"},
        {R"({ "layout": { "reelPrefab": "prefabs/none.json" } })", "layout.reelPrefab"},
        {R"({ "wild": "joker" })", "unknown symbol 'joker'"},
    };
    for (const Case& c : cases) {
        auto machine = SmallMachine();
        machine.merge_patch(nlohmann::json::parse(c.patch));
        eng::World world;
        eng::GameObject& root = world.CreateObject("Machine");
        auto& sc = root.AddComponent<SlotController>();
        try {
            MachineBuilder::Build(machine, "broken.json", root, sc);
            ADD_FAILURE() << "no error for " << c.patch;
        } catch (const eng::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("broken.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // A strip entry with an unknown symbol names the reel and the position.
    auto machine = SmallMachine();
    machine["reels"][1]["strip"][2] = "kiwi";
    eng::World world;
    eng::GameObject& root = world.CreateObject("Machine");
    try {
        MachineBuilder::Build(machine, "broken.json", root, root.AddComponent<SlotController>());
        ADD_FAILURE() << "no error for an unknown strip symbol";
    } catch (const eng::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("reels[1].strip[2]"), std::string::npos) << e.what();
    }
}

TEST(MachineBuilderTest, FruitPartyStopsItsReelsLeftToRight) {
    BakedContent content;
    auto machine = eng::ContentLoader::ParseFile("machines/fruit_party.json");
    MachineRig rig(machine);
    SlotController& sc = *rig.sc;
    ASSERT_EQ(sc.slotGroupsBeh.size(), 5u);
    EXPECT_EQ(sc.slotIcons.size(), 14u);
    const float spread =
        2 * sc.mainRotateTime * static_cast<float>(sc.mainRotateTimeRandomize) / 100;
    for (size_t r = 0; r < 5; ++r) {
        SCOPED_TRACE("reel " + std::to_string(r + 1));
        const auto& strip = rig.Reel(r).symbOrder;
        EXPECT_GE(strip.size(), 24u);
        EXPECT_LE(strip.size(), 40u);
        for (int s : {sc.wild_id, sc.scatter_id})
            EXPECT_NE(std::find(strip.begin(), strip.end(), s), strip.end());
        if (r > 0) {
            EXPECT_GT(rig.Reel(r).addRotateTime - rig.Reel(r - 1).addRotateTime, spread);
        }
    }
}

TEST(MachineBuilderTest, TheFruitPartySceneSpinsToTheDrawnStops) {
    BakedContent content;
    eng::Random::Seed(5);
    eng::World world;
    eng::ContentLoader::LoadInto(world, "scenes/fruit_party.json");
    world.Step(1.0f / 60.0f);
    SlotController* sc = SlotController::Instance.Get();
    ASSERT_NE(sc, nullptr);
    auto runUntilIdle = [&] {
        for (int i = 0; i < 3600 && sc->slotsRunned; ++i) world.Step(1.0f / 60.0f);
    };
    world.Step(30);  // the intro spin starts
    runUntilIdle();
    for (int spin = 0; spin < 3; ++spin) {
        const unsigned start = world.frameCount();
        sc->SpinPress();
        runUntilIdle();
        ASSERT_FALSE(sc->slotsRunned);
        EXPECT_LT(world.frameCount() - start, 60u * 3);  // about 2.5 s from press to rest
        for (auto& reel : sc->slotGroupsBeh) {
            const int stop = reel->currOrderPosition;
            const int size = static_cast<int>(reel->symbOrder.size());
            EXPECT_EQ(reel->middleRayCaster->GetSymbol()->iconID, reel->symbOrder[stop]);
            EXPECT_EQ(reel->topRayCaster->GetSymbol()->iconID, reel->symbOrder[(stop + 1) % size]);
            EXPECT_EQ(reel->bottomRayCaster->GetSymbol()->iconID,
                      reel->symbOrder[(stop + size - 1) % size]);
        }
    }
    eng::Random::Seed(0);
}

}  // namespace
}  // namespace Sorvo
