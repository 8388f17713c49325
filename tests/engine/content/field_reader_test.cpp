// A sound that cannot be had does not stop a scene: it is reported once, naming the file, and the
// field stays empty so the game plays on without it.
#include "engine/content/field_reader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/audio_source.h"
#include "engine/content/content_loader.h"
#include "engine/core/world.h"
#include "engine/services/log.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

TEST(FieldReaderTest, AMissingOrUndecodableSoundIsReportedOnceAndLeftOut) {
    testing_support::TempDir dir;
    const std::string broken = dir.File("broken.wav");
    std::ofstream(broken) << "not a wave file";
    const std::string missing = dir.File("missing.wav");
    const std::string scene = R"({ "objects": [
        { "name": "A", "components": [{ "type": "AudioSource", "clip": ")" +
                              missing + R"(" }] },
        { "name": "B", "components": [{ "type": "AudioSource", "clip": ")" +
                              missing + R"(" }] },
        { "name": "C", "components": [{ "type": "AudioSource", "clip": ")" +
                              broken + R"(" }] } ] })";
    LogCapture log;
    World world;
    for (int load = 0; load < 2; ++load) {
        auto roots = ContentLoader::BuildStaged(
            world, ContentLoader::ParseText(scene, "sounds.json"), "sounds.json");
        ASSERT_EQ(roots.size(), 3u);
        for (GameObject* r : roots) {
            world.Activate(*r);
            EXPECT_EQ(r->GetComponent<AudioSource>()->clip(), nullptr);
        }
    }
    ASSERT_EQ(log.Lines().size(), 2u);  // one per file, however often it is asked for
    EXPECT_NE(log.Lines()[0].find(missing), std::string::npos);
    EXPECT_NE(log.Lines()[0].find("sounds.json: object 'A'"), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[1].find(broken), std::string::npos);
    EXPECT_NE(log.Lines()[1].find("not a RIFF WAVE file"), std::string::npos);
    EXPECT_EQ(log.Levels()[0], LogLevel::Warning);
    world.Step(1.0f / 60.0f);  // a source without a clip plays nothing and breaks nothing
}

}  // namespace
}  // namespace eng
