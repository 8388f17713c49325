/*
 * Steps a World in fixed 0.1 s ticks and checks how many particles an effect holds and which
 * vertices it draws. The fixture seeds Random, configures an effect while its object is still
 * staged, then activates it. The tests read the component's own counters or the draw list that
 * FrameRenderer builds from the world.
 */
#include "engine/render/particle_effect.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/frame_renderer.h"
#include "engine/services/random.h"

namespace eng {
namespace {

class ParticleEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::Seed(7);
        world.CreateObject("Camera").AddComponent<Camera>().orthographicSize = 20;
    }
    // The generator is shared by the whole process, so later tests must not inherit seed 7.
    void TearDown() override { Random::Seed(0); }

    // The fields are set before Activate because activation fires the first burst, which already
    // uses count.
    ParticleEffect& Make(bool playOnAwake = true) {
        GameObject& g = world.CreateStagedObject("Stars");
        auto& p = g.AddComponent<ParticleEffect>();
        p.playOnAwake = playOnAwake;
        p.count = 5;
        p.rate = 10;
        p.duration = 0.5f;
        p.lifetime = 0.35f;
        p.speed = 2;
        world.Activate(g);
        return p;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(0.1f);
    }
    std::vector<float> VertexXs() {
        FrameRenderer::Of(world).BuildDrawList();
        std::vector<float> xs;
        for (const DrawVertex& v : FrameRenderer::Of(world).drawList().vertices())
            xs.push_back(v.x);
        return xs;
    }

    World world;
};

TEST_F(ParticleEffectTest, BurstsEmitsAtItsRateAndLetsParticlesDie) {
    ParticleEffect& p = Make();
    EXPECT_EQ(p.particleCount(), 5u);  // the first burst, on becoming active
    Run(1);                            // 0.1 s: one from the rate
    EXPECT_EQ(p.particleCount(), 6u);
    // Of the five particles emitted at the rate, the one from 0.1 s is 0.4 s old and gone, which
    // leaves four.
    Run(4);  // 0.5 s: the burst's particles (0.35 s) are gone; the next cycle bursts again
    EXPECT_TRUE(p.isEmitting());
    EXPECT_EQ(p.particleCount(), 4u + 5u);

    p.Stop();
    EXPECT_FALSE(p.isEmitting());
    EXPECT_TRUE(p.isAlive());
    // 0.5 s outlasts the 0.35 s lifetime, so even the newest particles die.
    Run(5);
    EXPECT_EQ(p.particleCount(), 0u);
    EXPECT_FALSE(p.isAlive());
}

TEST_F(ParticleEffectTest, OneShotEffectsStopAfterTheirDuration) {
    ParticleEffect& p = Make();
    p.loop = false;
    // 0.6 s goes one step past the 0.5 s duration.
    Run(6);
    EXPECT_FALSE(p.isEmitting());
    ParticleEffect& idle = Make(false);
    EXPECT_EQ(idle.particleCount(), 0u);
    idle.Emit(3);
    EXPECT_EQ(idle.particleCount(), 3u);
    // The cap counts living particles: 3 plus 10 requested ends at 4.
    idle.maxParticles = 4;
    idle.Emit(10);
    EXPECT_EQ(idle.particleCount(), 4u);
}

TEST_F(ParticleEffectTest, RepeatsExactlyWithTheSameSeedAndDrawsOneMesh) {
    Make();
    Run(3);
    std::vector<float> first = VertexXs();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(FrameRenderer::Of(world).drawList().size(), 1u);  // every particle in one item

    World again;
    // The first run has already drawn numbers from the shared generator, so it is seeded again
    // before anything here can use it.
    Random::Seed(7);
    again.CreateObject("Camera").AddComponent<Camera>().orthographicSize = 20;
    GameObject& g = again.CreateStagedObject("Stars");
    auto& p = g.AddComponent<ParticleEffect>();
    p.count = 5;
    p.rate = 10;
    p.duration = 0.5f;
    p.lifetime = 0.35f;
    p.speed = 2;
    again.Activate(g);
    for (int i = 0; i < 3; ++i) again.Step(0.1f);
    FrameRenderer::Of(again).BuildDrawList();
    std::vector<float> second;
    for (const DrawVertex& v : FrameRenderer::Of(again).drawList().vertices())
        second.push_back(v.x);
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace eng
