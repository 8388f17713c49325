#include "tools/report/machine_load.h"

#include <filesystem>

#include "engine/content/assets.h"
#include "engine/content/content_error.h"
#include "engine/content/scene_manager.h"
#include "engine/render/render_assets.h"
#include "engine/services/log.h"
#include "game/core/machine_builder.h"
#include "game/core/machine_check.h"
#include "game/core/slot_controller.h"
#include "game/presentation/line_behavior.h"

namespace report {

namespace {

// Pixels stay undecoded while the machine builds; cached textures without pixels are dropped after.
class NoPixels {
public:
    NoPixels() : previous_(eng::RenderAssets::decodePixels()) {
        eng::RenderAssets::SetDecodePixels(false);
    }
    ~NoPixels() {
        eng::RenderAssets::SetDecodePixels(previous_);
        if (previous_) eng::Assets::ClearCache();
    }
    NoPixels(const NoPixels&) = delete;
    NoPixels& operator=(const NoPixels&) = delete;

private:
    bool previous_;
};

std::string Build(eng::World& world, const std::string& machine) {
    try {
        eng::SceneManager::LoadBuildList();
        if (eng::SceneManager::Find(machine)) {
            eng::SceneManager::LoadScene(world, machine);
            return {};
        }
        std::error_code ec;
        if (std::filesystem::is_regular_file(machine, ec)) {
            // The same objects a machine scene holds: a builder before the controller it fills.
            eng::GameObject& root = world.CreateStagedObject("Machine");
            root.AddComponent<Sorvo::MachineBuilder>().machine =
                std::filesystem::absolute(machine).string();
            root.AddComponent<Sorvo::SlotController>();
            world.Activate(root);
            return {};
        }
    } catch (const eng::ContentError& e) {
        return e.what();
    }
    return "no machine named \"" + machine +
           "\": neither a scene of the build list nor a machine file";
}

}  // namespace

std::string LoadMachine(const std::string& machine, LoadedMachine& out) {
    NoPixels noPixels;
    eng::LogCapture buildLog;  // the scene's own info lines are not part of a report
    if (std::string why = Build(out.world, machine); !why.empty()) return why;
    for (size_t i = 0; i < buildLog.Lines().size(); ++i)
        if (buildLog.Levels()[i] != eng::LogLevel::Info)
            out.warnings.push_back(buildLog.Lines()[i]);
    out.controller = out.world.FindObjectOfType<Sorvo::SlotController>(true);
    if (!out.controller) return machine + " holds no slot machine";
    // The win controller's own lookup, made when the controller starts.
    out.lines = out.world.FindObjectsOfType<Sorvo::LineBehavior>();
    // What the game refuses when the machine starts, the tools refuse too, in the same words.
    try {
        Sorvo::CheckMachineLimits(*out.controller, out.lines.size());
    } catch (const eng::ContentError& e) {
        return e.what();
    }
    return {};
}

}  // namespace report
