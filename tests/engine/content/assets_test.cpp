// The asset cache: one load per reference, and after a scene change only what is still held
// stays cached.
#include "engine/content/assets.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace eng {
namespace {

// A leaf asset and one that holds a leaf, as a sprite holds its texture.
struct Leaf {};
struct Holder {
    std::shared_ptr<Leaf> leaf;
};

TEST(AssetsTest, ReleasingUnusedDropsWhatNothingHoldsDownTheChainAndLoadsItAgainOnDemand) {
    std::map<std::string, int> loads;
    Assets::RegisterLoader<Leaf>([&](const std::string& ref, std::string*) {
        ++loads["leaf " + ref];
        return std::make_shared<Leaf>();
    });
    Assets::RegisterLoader<Holder>([&](const std::string& ref, std::string*) {
        ++loads["holder " + ref];
        return std::make_shared<Holder>(Holder{Assets::Load<Leaf>(ref)});
    });
    std::shared_ptr<Holder> kept = Assets::Load<Holder>("kept");
    std::weak_ptr<Leaf> goneLeaf = Assets::Load<Holder>("gone")->leaf;
    EXPECT_EQ(Assets::Load<Holder>("kept"), kept);  // cached
    EXPECT_FALSE(goneLeaf.expired());               // the cache still holds "gone"

    EXPECT_EQ(Assets::ReleaseUnused(), 2u);  // "gone", then its leaf
    EXPECT_TRUE(goneLeaf.expired());
    EXPECT_EQ(Assets::Load<Holder>("kept"), kept);
    EXPECT_EQ(Assets::Load<Leaf>("kept"), kept->leaf);
    Assets::Load<Holder>("gone");
    EXPECT_EQ(loads["holder gone"], 2);
    EXPECT_EQ(loads["holder kept"], 1);
    EXPECT_EQ(loads["leaf kept"], 1);
    Assets::ClearCache();
}

}  // namespace
}  // namespace eng
