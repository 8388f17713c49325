/*
 * Exercises the static factory functions of Creator and its single shared instance. The factories
 * act at once, so their results are checked without a frame, whereas timed destruction and the
 * removal of a second Creator need world.Step. Objects that may be destroyed during a test are
 * held through eng::Ref, which then tests false instead of dangling.
 */
#include "game/visuals/creator.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"

namespace {

class CreatorTest : public ::testing::Test {
protected:
    eng::World world;
};

// The position is a world position: under a parent at x = 10 with scale 2 the sprite still lands
// at (3, 4, 5). Its world scale of 2 comes from the parent.
TEST_F(CreatorTest, SpriteUnderAParentTakesItsWorldScaleAndTheGivenPlacement) {
    eng::GameObject& parent = world.CreateObject("Parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    auto sprite = std::make_shared<eng::Sprite>();
    sprite->name = "payline_dot";
    auto material = std::make_shared<eng::Material>();
    eng::SpriteRenderer* sr =
        Creator::CreateSpriteAtPosition(&parent.transform(), sprite, material, {3, 4, 5}, 2, 13);
    ASSERT_NE(sr, nullptr);
    EXPECT_EQ(sr->transform().parent(), &parent.transform());
    EXPECT_EQ(sr->transform().lossyScale(), (eng::Vec3{2, 2, 2}));
    EXPECT_EQ(sr->transform().position(), (eng::Vec3{3, 4, 5}));
    EXPECT_EQ(sr->sprite, sprite);
    EXPECT_EQ(sr->material, material);
    EXPECT_EQ(sr->sortingLayer, 2);
    EXPECT_EQ(sr->sortingOrder, 13);

    eng::SpriteRenderer* root =
        Creator::CreateSpriteAtPosition(nullptr, sprite, nullptr, {1, 1, 0}, 0, 7);
    EXPECT_EQ(root->transform().parent(), nullptr);
    EXPECT_EQ(root->material, nullptr);  // no material given: the renderer keeps its default
}

TEST_F(CreatorTest, TemplateInstancesAndTheirTimedDestruction) {
    auto prefab = std::make_shared<eng::Prefab>();
    prefab->ref = "stars";
    prefab->document =
        nlohmann::json::parse(R"({"objects": [{"name": "Stars", "rotation": [0, 0, 45]}]})");
    // A null template gives null rather than an empty object.
    EXPECT_EQ(Creator::InstantiateTemplateAtPosition(nullptr, nullptr, {}, 0), nullptr);

    eng::Ref<eng::GameObject> kept =
        Creator::InstantiateTemplateAtPosition(prefab, nullptr, {1, 2, 3}, 0);
    eng::Ref<eng::GameObject> timed =
        Creator::InstantiateTemplateAtPosition(prefab, nullptr, {0, 0, 0}, 2);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->transform().position(), (eng::Vec3{1, 2, 3}));
    // The template's own 45 degree rotation is not kept; the instance ends up unrotated.
    EXPECT_EQ(kept->transform().rotation(), eng::Quat{});
    // 110 frames are about 1.83 s, just short of the 2 s lifetime; the 20 frames after them bring
    // it to about 2.17 s. A lifetime of 0 means the instance stays.
    for (int i = 0; i < 110; ++i) world.Step(1.0f / 60);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(timed);
    for (int i = 0; i < 20; ++i) world.Step(1.0f / 60);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(timed);
}

TEST_F(CreatorTest, ASecondCreatorRemovesItself) {
    eng::GameObject& first = world.CreateObject("Creator");
    first.AddComponent<Creator>();
    eng::Ref<eng::GameObject> second = &world.CreateObject("Creator2");
    second->AddComponent<Creator>();
    // Both components start in this frame; the one added first stays the instance, and the other
    // takes its whole object with it.
    world.Step(1.0f / 60);
    EXPECT_EQ(Creator::Instance.Get(), first.GetComponent<Creator>());
    EXPECT_FALSE(second);
}

}  // namespace
