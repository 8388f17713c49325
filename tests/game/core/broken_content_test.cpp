// Broken copies of content, one small file per fault (tests/data/broken): each stops the load with
// a content error that names the file, the place and what was expected, and nothing crashes.
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/assets.h"
#include "engine/content/content_error.h"
#include "engine/content/content_loader.h"
#include "engine/content/scene_manager.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/services/log.h"
#include "tests/game/core/machine_rig.h"

namespace Sorvo {
namespace {

using testing::BakedContent;

// Loads faulty content through the same entry points the game uses and checks the text of the
// error that comes out. Load picks the route by kind, wraps files that cannot stand alone in a
// small scene built in memory, and runs one frame so that checks made at start count as well. The
// table test passes its rows through Load one after another and looks for every listed fragment in
// the message. Load therefore has to put back the build list and asset root that it borrows, since
// they outlive a row's world. The last test skips the files and gives the parser a generated text.
const std::string kData = std::string(SORVO_SOURCE_DIR) + "/tests/data/broken/";

// Names the route Load takes. For Sprite the path is a folder used as the asset root; for the
// others it is a single JSON file.
enum class Kind { Scene, Prefab, Machine, BuildList, Sprite };

// Loads the file as its kind would be loaded in the game, and runs the first frame.
void Load(Kind kind, const std::string& file, const std::string& machineScale) {
    eng::World world;
    const std::string path = kData + file;
    switch (kind) {
        case Kind::Scene:
            eng::ContentLoader::LoadInto(world, path);
            break;
        case Kind::Prefab: {
            // A prefab is reached through an object that refers to it, so the scene holds one such
            // object. The prefab's own path goes in, and the expected messages name that file, not
            // prefab_scene.
            nlohmann::json scene = {{"objects", {{{"name", "Instance"}, {"prefab", path}}}}};
            eng::ContentLoader::BuildStaged(world, scene, "prefab_scene");
            break;
        }
        case Kind::Machine: {
            // The builder names the machine file and the controller stands beside it on the same
            // object, so faults in the data and faults found by the controller both surface from
            // one load.
            nlohmann::json machine = {
                {"name", "Machine"},
                {"components",
                 {{{"type", "MachineBuilder"}, {"machine", path}}, {{"type", "SlotController"}}}}};
            // An empty text leaves the key out, so the object keeps its default scale. The value
            // is parsed as JSON to let a row put in any list, such as [0, 0, 0].
            if (!machineScale.empty()) machine["scale"] = nlohmann::json::parse(machineScale);
            nlohmann::json scene = {{"objects", {machine}}};
            auto roots = eng::ContentLoader::BuildStaged(world, scene, "machine_scene");
            // Building staged objects and activating them are separate steps; the machine has to
            // be active before the frame below can start it.
            world.Activate(*roots[0]);
            break;
        }
        case Kind::BuildList: {
            // The build list is shared by the whole process, so a copy is taken first and put back
            // on both ways out. Without that, a list loaded here would stay in force for later
            // rows and tests.
            const std::vector<eng::SceneInfo> kept = eng::SceneManager::BuildList();
            try {
                eng::SceneManager::LoadBuildList(path);
            } catch (...) {
                eng::SceneManager::SetBuildList(kept);
                // Rethrows the same exception object, so the caller still sees a content error
                // with its message intact.
                throw;
            }
            eng::SceneManager::SetBuildList(kept);
            break;
        }
        case Kind::Sprite: {
            const std::string root = eng::Assets::Root();
            eng::Assets::SetRoot(path);
            std::string error;
            // Loading an asset reports failure through a null result and a text, not an exception.
            // The text is turned into a content error below, so this kind can be judged like the
            // others.
            const bool loaded = eng::Assets::Load<eng::Sprite>("coin", &error) != nullptr;
            // The old root goes back before the throw, because the rows after this one find their
            // shared content through it.
            eng::Assets::SetRoot(root);
            if (!loaded) throw eng::ContentError("", "", "", error);
            break;
        }
    }
    world.Step(1.0f / 60.0f);  // the machine checks what it built when it starts
}

TEST(BrokenContent, EachFaultStopsTheLoadWithAnErrorNamingItsPlace) {
    // One row of the table: the load must fail, and the message must contain all the fragments in
    // named, in any order. The scale comes last with a default so that rows without one can leave
    // it out.
    struct Case {
        Kind kind;
        std::string file;
        std::vector<std::string> named;  // what the message must contain
        std::string machineScale = "";
    };
    // The limits in some fragments can be worked out. 1e309 lies above the largest double, about
    // 1.8e308, so the reader itself must refuse it. Two lines x 100000000 coins x line bet 20 is
    // 4000000000, above the 2147483647 an int holds. The 6442450944 tile steps are more than 32
    // bits can count, so the message can show that figure only if it was worked out in a wider
    // type, before any wrap.
    const std::vector<Case> cases = {
        // Numbers the reader cannot hold, and values beyond their fields' range.
        {Kind::Scene,
         "scene_number_overflow.json",
         {"scene_number_overflow.json", "line 3, column 40", "number overflow", "1e309"}},
        {Kind::Prefab,
         "prefab_number_overflow.json",
         {"prefab_number_overflow.json", "line 1, column 51", "1e309"}},
        {Kind::Machine,
         "machine_number_overflow.json",
         {"machine_number_overflow.json", "line 44, column", "1e309"}},
        {Kind::BuildList,
         "build_number_overflow.json",
         {"build_number_overflow.json", "line 1, column", "1e309"}},
        {Kind::Scene,
         "scene_position_huge.json",
         {"scene_position_huge.json", "object 'Root/Machine'", "field 'position'",
          "range of a float"}},
        {Kind::Machine,
         "machine_spacing_huge.json",
         {"machine_spacing_huge.json", "layout.reelSpacing", "range of a float"}},
        {Kind::Machine,
         "machine_pay_wraps.json",
         {"machine_pay_wraps.json", "payTable[0].pay", "integer out of range"}},
        {Kind::Machine,
         "machine_generator_unknown.json",
         {"machine_generator_unknown.json", "controller.RandomGenerator",
          "expected one of 0 .. 1, not 5"}},
        {Kind::Scene,
         "scene_enum_unknown.json",
         {"object 'Machine'", "SlotController.winShowType", "expected one of 0 .. 2, not 3"}},
        // Nesting.
        {Kind::Scene,
         "scene_objects_too_deep.json",
         {"scene_objects_too_deep.json", "Level1/Level2/", "nest deeper than 32 levels"}},
        // Machine values that would crash, divide by zero or pay wrong.
        {Kind::Machine,
         "machine_tiles_negative.json",
         {"machine_tiles_negative.json", "object 'Machine'", "slotTilesCount", "5 to 1000",
          "not -1"}},
        {Kind::Machine, "machine_tiles_one.json", {"slotTilesCount", "not 1"}},
        {Kind::Machine,
         "machine_rotate_time_zero.json",
         {"machine_rotate_time_zero.json", "mainRotateTime", "more than 0 seconds, not 0"}},
        {Kind::Machine,
         "machine_speed_overflow.json",
         {"machine_speed_overflow.json", "reel 2 (Machine/Reels/Reel2) spinSpeedMultiplier",
          "6442450944 tile steps", "at most 1000000"}},
        {Kind::Machine,
         "machine_pay_negative.json",
         {"machine_pay_negative.json", "payTable[0] [0, 0, 0] pay", "not -5"}},
        {Kind::Machine,
         "machine_pay_too_high.json",
         {"machine_pay_too_high.json", "2 lines x 100000000 coins x line bet 20",
          "2147483647 coins"}},
        {Kind::Machine, "machine_no_lines.json", {"machine_no_lines.json", "no pay lines"}},
        // Features.
        {Kind::Machine,
         "machine_features_unknown.json",
         {"machine_features_unknown.json", "features.stickyWilds", "unknown key"}},
        {Kind::Machine,
         "machine_features_multiplier.json",
         {"features.wildMultiplier", "expected 1 to 10, not 11"}},
        {Kind::Machine,
         "machine_features_scatter_order.json",
         {"features.scatterPays[1].count", "counts must rise"}},
        {Kind::Machine,
         "machine_features_round_cap.json",
         {"features.freeSpinRound.cap", "expected 10 to 1000, not 5"}},
        {Kind::Machine,
         "machine_well_formed.json",
         {"object 'Machine'", "field 'scale'", "above 0 on every axis, not [0, 0, 0]"},
         "[0, 0, 0]"},
        {Kind::Machine,
         "machine_well_formed.json",
         {"object 'Machine'", "field 'scale'", "not [-1, -1, -1]", "Machine/Reels/Reel1"},
         "[-1, -1, -1]"},
        // Other content.
        {Kind::Prefab,
         "prefab_offer_negative.json",
         {"prefab_offer_negative.json", "object 'Shop'", "CoinOffers.dealCoins",
          "expected at least 1, not -5000"}},
        {Kind::Scene,
         "scene_camera_no_height.json",
         {"scene_camera_no_height.json", "object 'Camera'", "Camera.orthographicSize", "above 0"}},
        {Kind::Scene,
         "scene_clip_negative.json",
         {"scene_clip_negative.json", "object 'Reel'", "ClipRect.size", "0 or more"}},
        {Kind::BuildList,
         "build_duplicate_name.json",
         {"build_duplicate_name.json", "scenes[2]", "'FruitParty' is taken already by scenes[0]"}},
        {Kind::Sprite,
         "sprites_zero",
         {"sprite 'coin'", "texture 'atlas_0.png' is listed as 0 x 0 pixels"}},
    };
    BakedContent content;
    eng::LogCapture quiet;
    for (const Case& c : cases) {
        // Adds the file to any failure below. The scale is added because machine_well_formed.json
        // appears in two rows that differ in nothing else.
        SCOPED_TRACE(c.file + (c.machineScale.empty() ? "" : " at scale " + c.machineScale));
        std::string message;
        try {
            // Each call makes and destroys its own world, so objects left half built by one fault
            // are gone before the next row.
            Load(c.kind, c.file, c.machineScale);
        } catch (const eng::ContentError& e) {
            message = e.what();
        } catch (const std::exception& e) {
            // Another kind of exception fails this row but lets the loop go on, so one run reports
            // all such rows.
            ADD_FAILURE() << "not a content error: " << e.what();
            continue;
        }
        // The message is still empty if Load returned normally. This check ends the whole test,
        // unlike the failure above, which moves on to the next row.
        ASSERT_FALSE(message.empty()) << "loaded without an error";
        for (const std::string& part : c.named)
            EXPECT_NE(message.find(part), std::string::npos) << "'" << part << "' in: " << message;
    }
    // The file the faults were made from loads and runs.
    EXPECT_NO_THROW(Load(Kind::Machine, "machine_well_formed.json", ""));
}

// 30,000 levels of lists (about 60 KB) fail at the limit, before parsing costs deep recursion or
// memory.
TEST(BrokenContent, NestingBeyondTheLimitIsRefusedBeforeParsing) {
    // The brackets are balanced and the text is valid JSON apart from its depth, so nothing but
    // the nesting limit can be the reason for refusing it.
    const std::string text =
        "{\"objects\": " + std::string(30000, '[') + std::string(30000, ']') + "}";
    try {
        eng::ContentLoader::ParseText(text, "deep.json");
        ADD_FAILURE() << "parsed";
    } catch (const eng::ContentError& e) {
        // The column can be counted: the text before the first bracket takes 12 characters, so
        // that bracket is at column 13 and, inside the outer object, at depth 2. Depth 100 is
        // reached at column 111, and the bracket at column 112 is the first one too many.
        EXPECT_STREQ(
            e.what(),
            "deep.json: line 1, column 112: lists and objects nest deeper than 100 levels");
    }
}

}  // namespace
}  // namespace Sorvo
