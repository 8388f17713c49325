// Machines from one data file: what the builder makes of each section, the errors it gives for
// broken files, and the shipped FruitParty machine and scene.
#include "game/core/machine_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/content/content_error.h"
#include "engine/content/content_loader.h"
#include "engine/input/input_queue.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/log.h"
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

// Builds machines from JSON and checks the objects that come out: reels, read points, pay table,
// lines and their dots. Most tests start from SmallMachine, change a few keys and build it, either
// in a MachineRig that can also spin it or by calling the builder directly when an error is
// expected. The last two load the shipped FruitParty data instead, first checking its numbers and
// then playing its scene. Positions are compared with values worked out from the reel spacing and
// the tile geometry, so a change to either in the small machine has to be followed here.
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
    // A symbol's id is its place in the symbol list, so lemon is 1, and the wild and scatter ids
    // below are the last two of the eight.
    EXPECT_EQ(sc.slotIcons[1].iconSprite->name, "symbol_lemon");
    EXPECT_EQ(sc.slotIcons[1].addIconSprite->name, "symbol_lemon_light");
    EXPECT_EQ(sc.wild_id, 6);
    EXPECT_EQ(sc.scatter_id, 7);
    EXPECT_EQ(sc.mainRotateTime, 0.6f);
    ASSERT_EQ(sc.payTable.size(), 1u);
    // Names are resolved to ids: cherry is 0, and "any" becomes -1, the mark for a cell that does
    // not matter.
    EXPECT_EQ(sc.payTable[0].line, (std::vector<int>{0, 0, -1}));
    EXPECT_EQ(sc.payTable[0].pay, 7);
    EXPECT_EQ(sc.payTable[0].freeSpins, 2);
    EXPECT_EQ(sc.Model().payTableFull.size(), 2u);  // the entry and its one wild variant

    ASSERT_EQ(sc.slotGroupsBeh.size(), 3u);
    EXPECT_EQ(rig.Reel(1).gameObject().Path(), "Machine/Reels/Reel2");
    EXPECT_EQ(rig.Reel(1).symbOrder, (std::vector<int>{5, 4, 3, 2, 1, 0, 6}));
    EXPECT_EQ(rig.Reel(1).addRotateTime, 0.1f);
    EXPECT_EQ(rig.Reel(1).spinStartDelay, 0.05f);
    // Reels are centred on the machine, 4.8 apart: three of them stand at -4.8, 0 and 4.8.
    EXPECT_EQ(rig.Reel(0).transform().localPosition().x, -4.8f);
    EXPECT_EQ(rig.Reel(2).transform().localPosition().x, 4.8f);
    // Read points over the row centres of a 30-tile cylinder, each over the tile it should see.
    const float row = 31 * 3.85f / 6.2831855f * std::sin(6.2831855f / 30);
    // In numbers, a circumference of 31 x 3.85 gives a radius of about 19.0, and one tile step is
    // 360 / 30 = 12 degrees, so the row centre is about 19.0 x sin 12° = 3.95 above the middle.
    EXPECT_NEAR(rig.Reel(0).topRayCaster->transform().localPosition().y, row, 1e-4f);
    EXPECT_NEAR(rig.Reel(0).bottomRayCaster->transform().localPosition().y, -row, 1e-4f);
    EXPECT_EQ(rig.Reel(0).middleRayCaster->GetSymbol()->iconID, 0);
    EXPECT_EQ(rig.Reel(0).topRayCaster->GetSymbol()->iconID, 1);

    auto lines = rig.world.FindObjectsOfType<LineBehavior>();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]->gameObject().Path(), "Machine/Lines/Line02");
    // Rows count from the top, so the pattern [0, 1, 2] takes the top, middle and bottom read
    // points of the three reels in turn.
    EXPECT_EQ(lines[1]->rayCasters[0], rig.Reel(0).topRayCaster);
    EXPECT_EQ(lines[1]->rayCasters[1], rig.Reel(1).middleRayCaster);
    EXPECT_EQ(lines[1]->rayCasters[2], rig.Reel(2).bottomRayCaster);
    EXPECT_EQ(sc.winController->lineBehL.size(), 2u);
}

TEST(MachineBuilderTest, BrokenMachinesNameTheEntry) {
    BakedContent content;
    // Several fragments contain the quote that closes the field's path followed by the reason, as
    // in "line[1]': unknown symbol". This ties the place and the reason together, so a right
    // reason at the wrong place does not pass.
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
        {R"({ "lines": [ { "rows": [1, 1, 1], "keyDots": [[0, "top"]] } ] })",
         "lines[0].keyDots[0]': expected [reel, row]"},
        {R"({ "lines": [ { "rows": [1, 1, 1], "keyDots": [[0, 0], [1e9, 0]] } ] })",
         "lines[0].keyDots[1]': a key dot lies more than 100 reels"},
        {R"({ "lines": [ { "keyDots": [[0, 0], [2, 0]] } ] })", "a line object needs \"rows\""},
        {R"({ "lines": [ { "rows": [1, 1, 1], "colour": 1 } ] })", "lines[0].colour': unknown key"},
        {R"({ "lineDots": { "dotDistance": 0 } })", "lineDots.dotDistance': expected a spacing"},
        {R"({ "lineDots": { "dotSprte": "payline_dot" } })", "lineDots.dotSprte': unknown field"},
    };
    for (const Case& c : cases) {
        auto machine = SmallMachine();
        // A merge patch goes into objects key by key but replaces lists whole. A patch of
        // lineDots.dotDistance leaves the rest of the machine alone, while the one for symbols
        // leaves kiwi as the only symbol.
        machine.merge_patch(nlohmann::json::parse(c.patch));
        // A build that throws can leave objects behind, so each case gets a world and a root of
        // its own.
        eng::World world;
        eng::GameObject& root = world.CreateObject("Machine");
        auto& sc = root.AddComponent<SlotController>();
        try {
            MachineBuilder::Build(machine, "broken.json", root, sc);
            ADD_FAILURE() << "no error for " << c.patch;
        } catch (const eng::ContentError& e) {
            // The file name is passed in as plain text and no such file is read; the builder has
            // to carry it into its messages.
            EXPECT_NE(std::string(e.what()).find("broken.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // A strip entry with an unknown symbol names the reel and the position.
    auto machine = SmallMachine();
    // A merge patch cannot reach one element of a list, so this fault is set by index, outside the
    // table.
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

TEST(MachineBuilderTest, LinesGetKeyDotsFromTheirRowsOrAsDeclared) {
    auto machine = SmallMachine();
    machine["lines"] = nlohmann::json::parse(R"([
        [1, 0, 1],
        { "rows": [0, 1, 2], "keyDots": [[-0.5, 0], [2.5, 2]] },
        { "rows": [2, 2, 2], "keyDots": [[1, 1]] } ])");
    // There are two colours for three lines; the first line is checked against red and the second
    // against blue.
    machine["lineDots"] = nlohmann::json::parse(
        R"({ "dotSprite": "payline_dot", "dotMaterial": "materials/fade.json", "dotDistance": 0.8,
             "dotColors": ["#ff0000", "#0000ff"] })");
    // Must exist before the rig, because the warning about the third line is given while the
    // machine is being built.
    eng::LogCapture log;
    MachineRig rig(machine);
    auto lines = rig.world.FindObjectsOfType<LineBehavior>();
    ASSERT_EQ(lines.size(), 3u);
    // The height of the top row is read from the built reel, so the checks below depend on where
    // the rows really are and not on a second copy of the formula.
    const float row = rig.Reel(0).topRayCaster->transform().position().y;
    auto keyAt = [](const LineBehavior& l, size_t k) { return l.keyDots[k]->position(); };

    // Derived: half a reel before the first reel, every cell of the pattern, half a reel after.
    const LineBehavior& derived = *lines[0];
    // Three cells and two ends make five. The outer ones lie half a spacing beyond the outer
    // reels, 4.8 + 2.4 = 7.2, at the height of the nearest cell. With rows [1, 0, 1] just the
    // middle key dot is raised to the top row.
    ASSERT_EQ(derived.keyDots.size(), 5u);
    const float xs[] = {-7.2f, -4.8f, 0, 4.8f, 7.2f};
    const float ys[] = {0, 0, row, 0, 0};
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_NEAR(keyAt(derived, k).x, xs[k], 1e-4f) << k;
        EXPECT_NEAR(keyAt(derived, k).y, ys[k], 1e-4f) << k;
    }
    // Each key dot is a dot of its own; every dot is hidden, tinted and flashes through the fade
    // material.
    EXPECT_GT(derived.dotList.size(), 5u);
    // The first two key dots are 2.4 apart, three times the dot distance of 0.8, so more dots lie
    // between them, and the list runs from end to end of the line in order.
    EXPECT_EQ(derived.dotList.front()->transform().position(), keyAt(derived, 0));
    EXPECT_EQ(derived.dotList.back()->transform().position(), keyAt(derived, 4));
    for (const auto& dot : derived.dotList) {
        EXPECT_FALSE(dot->gameObject().activeInHierarchy());
        EXPECT_EQ(dot->color, (eng::Color{1, 0, 0, 1}));
        ASSERT_TRUE(dot->material);
        EXPECT_EQ(dot->material->shader(), "fade");
    }

    const LineBehavior& declared = *lines[1];
    ASSERT_EQ(declared.keyDots.size(), 2u);
    // Declared key dots are in units of reels and rows, and fractions are allowed. Reel 0 is at x
    // = -4.8, so -0.5 is half a spacing to its left, at -7.2, and 2.5 is at 7.2. Row 0 is the top
    // and row 2 the bottom.
    EXPECT_NEAR(keyAt(declared, 0).x, -7.2f, 1e-4f);
    EXPECT_NEAR(keyAt(declared, 0).y, row, 1e-4f);
    EXPECT_NEAR(keyAt(declared, 1).x, 7.2f, 1e-4f);
    EXPECT_NEAR(keyAt(declared, 1).y, -row, 1e-4f);
    EXPECT_EQ(declared.dotColor, (eng::Color{0, 0, 1, 1}));
    // Key dots shape the drawn line alone; the cells the line reads still come from its rows.
    EXPECT_EQ(declared.rayCasters[2], rig.Reel(2).bottomRayCaster);

    // One key dot: a line without dots that still plays.
    EXPECT_TRUE(lines[2]->dotList.empty());
    EXPECT_TRUE(log.Contains("lines[2].keyDots has fewer than two key dots"));
    // The line is selected so that it takes part in the spin; having no dots must not keep the
    // machine from coming to rest.
    lines[2]->SetSelected(true);
    rig.sc->SpinPress();
    EXPECT_TRUE(rig.RunUntilIdle());
}

TEST(MachineBuilderTest, FruitPartyStopsItsReelsLeftToRight) {
    BakedContent content;
    auto machine = eng::ContentLoader::ParseFile("machines/fruit_party.json");
    MachineRig rig(machine);
    SlotController& sc = *rig.sc;
    ASSERT_EQ(sc.slotGroupsBeh.size(), 5u);
    EXPECT_EQ(sc.slotIcons.size(), 14u);
    // The randomizing figure is a percentage either way, so two reels can drift apart by twice
    // that share of the main time. With 2 s and 5 percent, one could be 0.1 s late and the next
    // 0.1 s early, so their added times must differ by more than 0.2 s to keep the order.
    const float spread =
        2 * sc.mainRotateTime * static_cast<float>(sc.mainRotateTimeRandomize) / 100;
    for (size_t r = 0; r < 5; ++r) {
        SCOPED_TRACE("reel " + std::to_string(r + 1));
        const auto& strip = rig.Reel(r).symbOrder;
        EXPECT_GE(strip.size(), 24u);
        EXPECT_LE(strip.size(), 40u);
        // Both special symbols must be on every strip, so that each reel can land a wild or a
        // scatter.
        for (int s : {sc.wild_id, sc.scatter_id})
            EXPECT_NE(std::find(strip.begin(), strip.end(), s), strip.end());
        if (r > 0) {
            EXPECT_GT(rig.Reel(r).addRotateTime - rig.Reel(r - 1).addRotateTime, spread);
        }
    }
}

TEST(MachineBuilderTest, TheFruitPartySceneSpinsToTheDrawnStops) {
    BakedContent content;
    // A fixed seed makes the drawn stops the same in each run, so a failure can be repeated.
    eng::Random::Seed(5);
    eng::World world;
    eng::ContentLoader::LoadInto(world, "scenes/fruit_party.json");
    world.Step(1.0f / 60.0f);
    SlotController* sc = SlotController::Instance.Get();
    ASSERT_NE(sc, nullptr);
    auto runUntilIdle = [&] {
        // The limit of 3600 frames is a minute of play. A machine that never comes to rest then
        // fails the check on slotsRunned below and does not hang the test.
        for (int i = 0; i < 3600 && sc->slotsRunned; ++i) world.Step(1.0f / 60.0f);
    };
    world.Step(30);  // the intro spin starts
    runUntilIdle();
    for (int spin = 0; spin < 3; ++spin) {
        const unsigned start = world.frameCount();
        sc->SpinPress();
        // Waits for the result that belongs to the spin just started: the last result carries its
        // spin's number, and until the two match it is still that of an earlier spin. The win show
        // may go on after that, so the time is measured here and not at idle.
        for (int i = 0; i < 600 && sc->LastSpin().spin != sc->spinCount; ++i)
            world.Step(1.0f / 60.0f);
        EXPECT_LT(world.frameCount() - start, 60u * 3);  // about 2.5 s from press to rest
        runUntilIdle();                                  // and the win show, if any
        ASSERT_FALSE(sc->slotsRunned);
        for (auto& reel : sc->slotGroupsBeh) {
            // What the read points see must agree with the drawn stop. The middle is the stop
            // itself, the top the next strip position and the bottom the one before, wrapping
            // round at the ends: on a strip of 30 at stop 0 these are 0, 1 and 29. The size is
            // added before subtracting 1 because the remainder of a negative number is negative in
            // C++ and would index outside the strip.
            const int stop = reel->currOrderPosition;
            const int size = static_cast<int>(reel->symbOrder.size());
            EXPECT_EQ(reel->middleRayCaster->GetSymbol()->iconID, reel->symbOrder[stop]);
            EXPECT_EQ(reel->topRayCaster->GetSymbol()->iconID, reel->symbOrder[(stop + 1) % size]);
            EXPECT_EQ(reel->bottomRayCaster->GetSymbol()->iconID,
                      reel->symbOrder[(stop + size - 1) % size]);
        }
    }
    // The generator is shared by the whole process, so the sequence begun with seed 5 is not left
    // running for later tests.
    eng::Random::Seed(0);
}

}  // namespace
}  // namespace Sorvo
