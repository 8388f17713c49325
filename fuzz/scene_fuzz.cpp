// A scene or prefab file: parsed, built, woken and run for a few frames. Broken input must end in
// a ContentError; any other exception, a crash or a sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/content/content_error.h"
#include "engine/content/content_loader.h"
#include "engine/core/world.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sorvo_fuzz::Setup();
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        eng::World world;
        auto roots = eng::ContentLoader::BuildStaged(
            world, eng::ContentLoader::ParseText(text, "fuzz.json"), "fuzz.json");
        eng::ContentLoader::Activate(
            world, std::vector<eng::Ref<eng::GameObject>>(roots.begin(), roots.end()));
        for (int frame = 0; frame < 3; ++frame) world.Step(1.0f / 60.0f);
    } catch (const eng::ContentError&) {
    }
    return 0;
}
