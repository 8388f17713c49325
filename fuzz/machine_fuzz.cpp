// A machine file: built under a slot controller, checked, started, and spun once at the slowest
// frame time (0.1 s). Broken input must end in a ContentError; a machine that loads must show the
// drawn stop in every reel's middle row when the spin is evaluated. Anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/content/content_error.h"
#include "engine/content/content_loader.h"
#include "engine/core/world.h"
#include "fuzz/fuzz_support.h"
#include "game/core/machine_builder.h"
#include "game/core/slot_controller.h"
#include "game/core/slot_group_behavior.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sorvo_fuzz::Setup();
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        eng::World world;
        eng::GameObject& root = world.CreateStagedObject("Machine");
        auto& controller = root.AddComponent<Sorvo::SlotController>();
        Sorvo::MachineBuilder::Build(eng::ContentLoader::ParseText(text, "fuzz_machine.json"),
                                     "fuzz_machine.json", root, controller);
        world.Activate(root);
        world.Step(0.1f);  // the controller starts: reels built, the machine checked
        if (!Sorvo::SlotController::Instance) return 0;
        bool evaluated = false;
        controller.spinEvaluated.Add([&](const Sorvo::SpinResult& spin) {
            evaluated = true;
            for (size_t r = 0; r < spin.stops.size() && r < controller.slotGroupsBeh.size(); ++r) {
                const auto& strip = controller.slotGroupsBeh[r]->symbOrder;
                const int drawn = strip[static_cast<size_t>(spin.stops[r])];
                if (spin.visible[r][1] == drawn) continue;
                std::fprintf(stderr, "reel %zu shows symbol %d where the drawn stop %d holds %d\n",
                             r + 1, spin.visible[r][1], spin.stops[r], drawn);
                std::abort();
            }
        });
        controller.SpinPress();
        for (int frame = 0; frame < 300 && !evaluated; ++frame) world.Step(0.1f);
        if (!evaluated && std::getenv("SORVO_FUZZ_VERBOSE"))
            std::fprintf(stderr, "the spin did not end within 30 s of frames\n");
    } catch (const eng::ContentError&) {
    }
    return 0;
}
