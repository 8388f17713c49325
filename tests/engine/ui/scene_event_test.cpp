/*
 * Checks button calls that are wired in content by target and method name. Scene() puts a call
 * list into a small JSON document, Load() builds and activates it, and Press() then runs the calls
 * on a UiClickCounter. Wired calls and listeners added in code share one event, with the wired
 * ones first. A list that cannot be resolved must fail the load with a ContentError and leave the
 * world empty.
 */
#include "engine/ui/scene_event.h"

#include <gtest/gtest.h>

#include "engine/content/content_loader.h"
#include "engine/ui/button.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace eng {
namespace {

class UiClickCounter : public Component {
public:
    int clicks = 0;
    void Count() { ++clicks; }
    void Reset() { clicks = 0; }
};

}  // namespace
SORVO_COMPONENT(UiClickCounter)
SORVO_METHOD(UiClickCounter, Count)
SORVO_METHOD(UiClickCounter, Reset)
namespace {

// The argument is pasted in as raw JSON, so it has to be a complete value such as an array of
// calls.
std::string Scene(const std::string& onClick) {
    return R"({"objects": [
        {"name": "Logic", "components": [{"type": "UiClickCounter"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Play", "components": [{"type": "Image"}, {"type": "Button", "onClick": )" +
           onClick + R"(}]}]}]})";
}

// The objects are built staged first and activated only afterwards, root by root. The name
// "menu.json" is what error messages begin with.
std::vector<GameObject*> Load(World& world, const std::string& text) {
    auto roots =
        ContentLoader::BuildStaged(world, ContentLoader::ParseText(text, "menu.json"), "menu.json");
    for (GameObject* r : roots) world.Activate(*r);
    return roots;
}

TEST(SceneEventTest, ContentWiredCallsRunBeforeCodeListenersInOrder) {
    World world;
    Load(world, Scene(R"([{"target": "Logic", "method": "UiClickCounter.Count"},
                          {"target": "Logic", "method": "UiClickCounter.Count"}])"));
    auto* counter = world.Find("Logic")->GetComponent<UiClickCounter>();
    auto* button = world.Find("Canvas/Play")->GetComponent<Button>();
    std::vector<int> seen;
    // Records the count at the moment the listener runs: seeing 2 proves that both wired calls
    // came before it.
    int id = button->onClick.AddListener([&] { seen.push_back(counter->clicks); });
    button->Press();
    EXPECT_EQ(counter->clicks, 2);
    EXPECT_EQ(seen, std::vector<int>{2});
    button->onClick.RemoveListener(id);
    button->Press();
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(counter->clicks, 4);

    // A call whose target is gone is skipped.
    world.DestroyImmediate(world.Find("Logic"));
    button->Press();
    // The listener was removed earlier, so what remains are the wired calls, kept even though
    // their target is destroyed. The counter pointer is dangling by now and must not be read.
    EXPECT_FALSE(button->onClick.empty());
}

TEST(SceneEventTest, BadCallsFailTheLoadNamingTheField) {
    struct Case {
        const char* onClick;
        const char* message;
    } cases[] = {
        {R"([{"target": "Logic", "method": "UiClickCounter.Explode"}])",
         "menu.json: object 'Canvas/Play': field 'Button.onClick[0].method': unknown method "
         "'UiClickCounter.Explode'"},
        {R"([{"target": "Canvas", "method": "UiClickCounter.Reset"}])",
         "menu.json: object 'Canvas/Play': field 'Button.onClick[0].target': object has no "
         "component for "
         "'UiClickCounter.Reset'"},
        {R"([{"method": "UiClickCounter.Reset"}])",
         "menu.json: object 'Canvas/Play': field 'Button.onClick[0].target': a call needs a target "
         "object"},
        {R"([{"target": "Nowhere", "method": "UiClickCounter.Reset"}])",
         "menu.json: object 'Canvas/Play': field 'Button.onClick[0].target': reference 'Nowhere' "
         "resolves to nothing"},
    };
    for (const Case& c : cases) {
        World world;
        try {
            Load(world, Scene(c.onClick));
            // Reached only when the load did not throw.
            ADD_FAILURE() << "loaded " << c.onClick;
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(world.objectCount(), 0u);  // nothing stays half-loaded
    }
}

}  // namespace
}  // namespace eng
