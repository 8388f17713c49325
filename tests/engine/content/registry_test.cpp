#include "engine/content/registry.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/collider.h"

namespace eng {
namespace {

class Impostor : public Component {};

TEST(ComponentRegistry, EveryKindNameBelongsToOneType) {
    // Across everything linked into this program: engine, game and test components (leaving out
    // the one conflict this test provokes below, should it run more than once).
    std::string names;
    for (const std::string& n : ComponentRegistry::Conflicts())
        if (n != "BoxCollider2D") names += n + " ";
    EXPECT_EQ(names, "");

    ASSERT_NE(ComponentRegistry::Find("BoxCollider2D"), nullptr);
    EXPECT_FALSE(RegisterComponent<Impostor>("other::BoxCollider2D"));
    EXPECT_EQ(ComponentRegistry::Find("BoxCollider2D")->type,
              std::type_index(typeid(BoxCollider2D)));
    EXPECT_EQ(ComponentRegistry::Find(std::type_index(typeid(Impostor))), nullptr);
    auto conflicts = ComponentRegistry::Conflicts();
    EXPECT_NE(std::find(conflicts.begin(), conflicts.end(), "BoxCollider2D"), conflicts.end());
}

}  // namespace
}  // namespace eng
