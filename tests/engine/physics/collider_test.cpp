#include "engine/physics/collider.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"

namespace eng {
namespace {

constexpr int kTiles = 30;
constexpr float kStep = 360.0f / kTiles;  // 12 degrees
constexpr float kRadius = 19;

// A slot reel: tiles on a cylinder turned about X, facing outwards, under a holder whose centre
// is kRadius behind the screen plane, so that tile 0 faces the camera at z = 0.
struct Reel {
    GameObject* holder;
    std::vector<BoxCollider2D*> tiles;
};
Reel MakeReel(World& world, float x = 0) {
    Reel reel;
    reel.holder = &world.CreateObject("Reel");
    reel.holder->transform().SetLocalPosition({x, 0, kRadius});
    float height =
        2 * kRadius * std::sin(kStep * 0.5f * kDeg2Rad);  // the chord: tiles meet edge to edge
    for (int i = 0; i < kTiles; ++i) {
        float theta = kStep * static_cast<float>(i);
        GameObject& tile =
            world.CreateObject("Tile" + std::to_string(i), &reel.holder->transform());
        tile.transform().SetLocalPosition(
            {0, kRadius * std::sin(theta * kDeg2Rad), -kRadius * std::cos(theta * kDeg2Rad)});
        tile.transform().SetLocalEulerAngles({theta, 0, 0});
        auto& c = tile.AddComponent<BoxCollider2D>();
        c.size = {3, height * 0.999f};
        reel.tiles.push_back(&c);
    }
    return reel;
}

int IndexOf(const Reel& reel, const BoxCollider2D* c) {
    for (int i = 0; i < kTiles; ++i)
        if (reel.tiles[i] == c) return i;
    return -1;
}

TEST(PointQuery, FindsTheReelTileThePlayerSees) {
    World world;
    Reel reel = MakeReel(world);

    // Straight through the middle: the front tile; tile 15 at the back contains the point too,
    // but faces away.
    auto all = Physics2D::OverlapPointAll({0, 0});
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(IndexOf(reel, all[0]), 0);

    // Up and down the visible half: tile i is where its arc is; nothing at the sides.
    struct Case {
        float y;
        int tile;  // -1 for none
    };
    auto yAt = [](float degrees) { return kRadius * std::sin(degrees * kDeg2Rad); };
    const std::vector<Case> cases = {
        {yAt(12), 1},   {yAt(17), 1},   {yAt(19), 2},      {yAt(60), 5},       {yAt(-12), 29},
        {yAt(-37), 27}, {yAt(-84), 23}, {kRadius + 1, -1}, {-kRadius - 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "y = " << c.y);
        BoxCollider2D* hit = Physics2D::OverlapPoint({0, c.y});
        EXPECT_EQ(hit ? IndexOf(reel, hit) : -1, c.tile);
    }
    EXPECT_EQ(Physics2D::OverlapPoint({1.6f, 0}), nullptr);  // beyond the tiles' width

    // Spinning the reel brings other tiles to the front.
    struct Spin {
        float degrees;
        int front;
    };
    const std::vector<Spin> spins = {{12, 29}, {-24, 2}, {27, 28}, {-170, 14}, {360 + 48, 26}};
    for (const Spin& s : spins) {
        SCOPED_TRACE(testing::Message() << "spun " << s.degrees);
        reel.holder->transform().SetLocalEulerAngles({0, 0, 0});
        reel.holder->transform().Rotate({1, 0, 0}, s.degrees);
        auto hits = Physics2D::OverlapPointAll({0, 0});
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(IndexOf(reel, hits[0]), s.front);
    }
}

TEST(PointQuery, FrontMostFirstAndOnlyEnabledActiveColliders) {
    World world;
    Reel reel = MakeReel(world);
    GameObject& cover = world.CreateObject("Cover");  // a frame in front of the reel
    cover.transform().SetLocalPosition({0, 0, -5});
    cover.AddComponent<BoxCollider2D>().size = {10, 10};
    GameObject& back = world.CreateObject("Backdrop");  // scaled and offset, behind everything
    back.transform().SetLocalPosition({0, 0, 100});
    back.transform().SetLocalScale({20, 20, 1});
    auto& backCollider = back.AddComponent<BoxCollider2D>();
    backCollider.offset = {0.5f, 0};  // local units: the centre moves 10 to the right

    auto hits = Physics2D::OverlapPointAll({0.5f, 0.5f});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(&hits[0]->gameObject(), &cover);
    EXPECT_EQ(IndexOf(reel, hits[1]), 0);
    EXPECT_EQ(hits[2], &backCollider);
    EXPECT_EQ(Physics2D::OverlapPoint({19.5f, 0}), &backCollider);

    cover.GetComponent<BoxCollider2D>()->SetEnabled(false);
    reel.holder->SetActive(false);
    hits = Physics2D::OverlapPointAll({0.5f, 0.5f});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], &backCollider);
    world.DestroyImmediate(&back);
    EXPECT_TRUE(Physics2D::OverlapPointAll({0.5f, 0.5f}).empty());
}

}  // namespace
}  // namespace eng
