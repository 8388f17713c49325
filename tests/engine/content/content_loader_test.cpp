/*
 * Loads JSON scenes and prefabs from the test data and checks the objects they turn into: their
 * placement, field values, references and wake-up events. LoaderLinks carries the fields that the
 * content sets, while LifecycleProbe components report to ProbeLog when they wake. The asset root
 * and the probe log are shared by the whole program, so the fixture sets them up and puts them
 * back around each test. The last test feeds in broken files and checks that the world is left as
 * it was.
 */
#include "engine/content/content_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "engine/content/registry.h"
#include "tests/engine/core/lifecycle_probe.h"

namespace eng::test {

// Every kind of field a content file can set, under the names the fixtures use.
class LoaderLinks : public Component {
public:
    // A nested struct describes itself with its own Fields, so a JSON object inside the component
    // is read by the same means as the component.
    struct Timing {
        float delay = 0;
        std::string name;
        template <class F>
        void Fields(F& f) {
            f("delay", delay);
            f("name", name);
        }
    };
    float speed = 0;
    int count = 0;
    std::vector<int> values;
    Timing timing;
    Color tint;
    Vec3 offset;
    // The three kinds of reference a file can hold: to an object, to its transform, or to a
    // component on it. All are written as a path to an object; the type of the field decides what
    // is taken from it.
    Ref<GameObject> target;
    Ref<Transform> anchor;
    Ref<LifecycleProbe> probe;

    // The strings are the keys in the JSON and also appear in error places such as
    // LoaderLinks.speed, so renaming one means changing the fixtures and the expected errors with
    // it.
    template <class F>
    void Fields(F& f) {
        f("speed", speed);
        f("count", count);
        f("values", values);
        f("timing", timing);
        f("tint", tint);
        f("offset", offset);
        f("target", target);
        f("anchor", anchor);
        f("probe", probe);
    }
};

// Makes the type known to the content loader. Files and error places use the name without its
// namespace, as in LoaderLinks.count.
SORVO_COMPONENT(eng::test::LoaderLinks)

namespace {

// World positions pass through rotations and scales in floating point, so exact comparison would
// fail on rounding.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Counts exact matches since the log was last cleared, which lets a test tell one wake-up per
// instance from a repeated one.
size_t CountEvents(const std::string& text) {
    auto& e = ProbeLog::Events();
    return std::count_if(e.begin(), e.end(), [&](const ProbeEvent& p) { return p.text == text; });
}

class ContentLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        oldRoot = Assets::Root();
        // The references in these tests are relative, so the root has to point at the test data
        // before anything is loaded.
        Assets::SetRoot(std::string(SORVO_SOURCE_DIR) + "/tests/data");
        ProbeLog::Clear();
    }
    void TearDown() override {
        Assets::SetRoot(oldRoot);  // other tests read the real content
        ProbeLog::Clear();
    }

    // Throws when the object or its component is missing, so that the test fails with the path in
    // the message instead of dereferencing null.
    LoaderLinks& Links(const char* path) {
        GameObject* g = world.Find(path);
        LoaderLinks* links = g ? g->GetComponent<LoaderLinks>() : nullptr;
        if (!links) throw std::runtime_error(std::string("no LoaderLinks at ") + path);
        return *links;
    }

    std::string oldRoot;
    World world;
};

TEST_F(ContentLoaderTest, InstantiatesAPrefabAtAWorldPositionUnderATurnedScaledParent) {
    auto prefab = Assets::Load<Prefab>("prefabs/tile.json");
    ASSERT_TRUE(prefab);
    GameObject& parent = world.CreateObject("Parent");
    // Offset, turn and scale are all set so that mixing up local and world space shows. Taken as
    // local, {3, 4, 5} would be doubled to (6, 8, 10), turned to (-8, 6, 10) and moved to (2, 6,
    // 10).
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 0, 90});
    parent.transform().SetLocalScale({2, 2, 2});

    GameObject& a = Instantiate(*prefab, {3, 4, 5}, &parent.transform());
    GameObject& b = Instantiate(*prefab, &parent.transform());
    EXPECT_EQ(a.transform().parent(), &parent.transform());
    ExpectNear(a.transform().position(), {3, 4, 5});
    // The face's local (1, 0, 0) is turned to +Y and doubled by the parent.
    GameObject* face =
        a.transform().Find("Face") ? &a.transform().Find("Face")->gameObject() : nullptr;
    ASSERT_NE(face, nullptr);
    // From the instance at (3, 4, 5) the offset is (0, 2, 0), which gives (3, 6, 5).
    ExpectNear(face->transform().position(), {3, 6, 5});
    ExpectNear(b.transform().position(), {10, 0, 0});  // no position given: the prefab's own, local

    // References inside each instance point into that instance.
    auto* rootLinks = a.GetComponent<LoaderLinks>();
    // The root refers to its child and the child back to the root, so references can be resolved
    // only once both objects exist.
    auto* faceLinks = face->GetComponent<LoaderLinks>();
    ASSERT_TRUE(rootLinks && faceLinks);
    EXPECT_EQ(rootLinks->target.Get(), face);
    EXPECT_EQ(rootLinks->anchor.Get(), &a.transform());
    EXPECT_EQ(rootLinks->probe.Get(), face->GetComponent<LifecycleProbe>());
    EXPECT_EQ(faceLinks->target.Get(), &a);
    // The second instance is checked against its own child: had the references been resolved once
    // for the prefab, this one would lead to the face of the first.
    EXPECT_EQ(b.GetComponent<LoaderLinks>()->target.Get(),
              &b.transform().GetChild(0)->gameObject());
    // Both woke when instantiated, not before.
    EXPECT_EQ(CountEvents("face.Awake"), 2u);
    EXPECT_EQ(CountEvents("face.OnEnable"), 2u);
}

TEST_F(ContentLoaderTest, SceneWithPrefabInstancesOverridesAndReferencesByPath) {
    auto roots = ContentLoader::LoadInto(world, "scenes/board.json");
    // The roots are Board, P1 and P2; the paths below start from them.
    ASSERT_EQ(roots.size(), 3u);

    // An overridden field takes the scene's value and resolves in the scene's names; the prefab's
    // own references still resolve inside the instance.
    GameObject* leftFace = world.Find("Board/Left/Face");
    GameObject* marker = world.Find("Board/Marker");
    ASSERT_TRUE(leftFace && marker);
    // The prefab gives its root a speed of 1 and its face 2, as the instances without that
    // override show. Left overrides the face to 7 and Right overrides the root to 5, and neither
    // change reaches the other instance.
    EXPECT_EQ(Links("Board/Left/Face").speed, 7);
    EXPECT_EQ(Links("Board/Left/Face").target.Get(), marker);
    EXPECT_EQ(Links("Board/Left/Face").anchor.Get(), &leftFace->transform());
    EXPECT_EQ(Links("Board/Left").speed, 1);
    EXPECT_EQ(Links("Board/Left").target.Get(), leftFace);

    // "" overrides the instance root.
    EXPECT_EQ(Links("Board/Right").speed, 5);
    EXPECT_EQ(Links("Board/Right").target.Get(), world.Find("Board/Right/Face"));
    EXPECT_EQ(Links("Board/Right/Face").speed, 2);
    EXPECT_EQ(Links("Board/Right/Face").target.Get(), world.Find("Board/Right"));
    ExpectNear(world.Find("Board/Right/Face")->transform().position(), {2, 1, 10});

    // An instance without a name of its own keeps the prefab's.
    ASSERT_NE(world.Find("Board/Tile/Face"), nullptr);
    ExpectNear(world.Find("Board/Tile/Face")->transform().position(), {1, 3, 10});

    // Object, transform and component references between objects of one file, and plain fields.
    LoaderLinks& m = Links("Board/Marker");
    EXPECT_EQ(m.target.Get(), leftFace);
    EXPECT_EQ(m.anchor.Get(), &world.Find("Board/Right")->transform());
    EXPECT_EQ(m.probe.Get(), leftFace->GetComponent<LifecycleProbe>());
    // The list is deliberately unsorted, to show that the order in the file is kept.
    EXPECT_EQ(m.values, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(m.timing.delay, 0.5f);
    EXPECT_EQ(m.timing.name, "slow");
    // 128 / 255 has no exact binary form, so the channels are compared with a tolerance, unlike
    // the delay of 0.5, which is exact.
    EXPECT_NEAR(m.tint.g, 128 / 255.0f, 1e-6f);
    EXPECT_NEAR(m.tint.a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(m.offset, (Vec3{1, 2, 0}));

    // A prefab inside a prefab, instantiated twice: each override resolves in its own instance.
    EXPECT_EQ(Links("P1/A/Face").target.Get(), world.Find("P1/Hook"));
    EXPECT_EQ(Links("P2/A/Face").target.Get(), world.Find("P2/Hook"));
    // The override inside P2 was resolved above although P2 is inactive, so resolving references
    // does not depend on waking the objects.
    EXPECT_FALSE(world.Find("P2")->activeSelf());

    // Left, Right, Tile and P1's tile woke; P2 is inactive and sleeps.
    EXPECT_EQ(CountEvents("face.Awake"), 4u);
}

// Each broken file names the file, the object path and the field, and leaves nothing behind:
// loaded as a scene, or instantiated as a prefab under a live parent.
TEST_F(ContentLoaderTest, BrokenFilesFailWholeWithTheirPlace) {
    // One broken file and the error expected from it. The file asked for and the file at fault
    // differ when a scene uses a broken prefab: errors/broken_prefab.json is loaded, but the error
    // must name prefabs/broken.json.
    struct Case {
        const char* ref;
        const char* file;  // where the fault is
        const char* path;
        const char* field;
        const char* what;
    };
    // Path and field are empty for the syntax error, since no object has been read at that point.
    // Elements are counted from zero, so values[1] is the second one.
    const std::vector<Case> cases = {
        {"errors/syntax.json", "errors/syntax.json", "", "", "line 5, column 16: syntax error"},
        {"errors/unknown_component.json", "errors/unknown_component.json", "Root/Child", "type",
         "unknown component 'NoSuchThing'"},
        {"errors/unknown_field.json", "errors/unknown_field.json", "Root/Child", "LoaderLinks.sped",
         "unknown field"},
        {"errors/wrong_type.json", "errors/wrong_type.json", "Root/Child", "LoaderLinks.speed",
         "expected a number"},
        {"errors/out_of_range.json", "errors/out_of_range.json", "Root/Child", "LoaderLinks.count",
         "integer out of range"},
        {"errors/wrong_element.json", "errors/wrong_element.json", "Root/Child",
         "LoaderLinks.values[1]", "expected an integer"},
        {"errors/dangling_ref.json", "errors/dangling_ref.json", "Root/Child", "LoaderLinks.target",
         "reference 'Root/Nobody' resolves to nothing"},
        {"errors/ref_wrong_kind.json", "errors/ref_wrong_kind.json", "Root/Child",
         "LoaderLinks.probe", "has no component of the referenced kind"},
        {"errors/name_type.json", "errors/name_type.json", "Root", "name", "expected a string"},
        {"errors/unknown_key.json", "errors/unknown_key.json", "Root/Child", "colour",
         "unknown key"},
        {"errors/bad_position.json", "errors/bad_position.json", "Root/Child", "position",
         "expected numbers"},
        {"errors/bad_override.json", "errors/bad_override.json", "Root/T/Face", "LoaderLinks.sped",
         "unknown field"},
        {"errors/dangling_override.json", "errors/dangling_override.json", "Root/T/Face",
         "LoaderLinks.target", "reference 'Tile' resolves to nothing"},
        {"errors/broken_prefab.json", "prefabs/broken.json", "Broken", "LoaderLinks.colour",
         "unknown field"},
        {"errors/after_prefab.json", "errors/after_prefab.json", "Bad", "type",
         "unknown component"},
    };
    GameObject& parent = world.CreateObject("Parent");
    parent.AddComponent<LifecycleProbe>("parent");
    parent.transform().SetLocalEulerAngles({0, 0, 30});
    // Setting up the parent may log events of its own probe; they are cleared here because each
    // check below expects an empty log.
    ProbeLog::Clear();
    const size_t before = world.objectCount();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref);
        // Runs one load that must throw a ContentError, and checks its separate parts as well as
        // the message made from them. The checks on the world come after the handlers, so they run
        // however the load ended.
        auto expectFault = [&](const std::function<void()>& load) {
            try {
                load();
                ADD_FAILURE() << "loaded without an error";
            } catch (const ContentError& e) {
                EXPECT_EQ(e.file(), c.file);
                EXPECT_EQ(e.objectPath(), c.path);
                EXPECT_EQ(e.field(), c.field);
                std::string what = e.what();
                EXPECT_NE(what.find(c.file), std::string::npos) << what;
                EXPECT_NE(what.find(c.what), std::string::npos) << what;
                // An empty path or field is skipped, since the message has no quoted name to look
                // for in that case.
                for (const char* part : {c.path, c.field}) {
                    if (*part) {
                        EXPECT_NE(what.find(std::string("'") + part + "'"), std::string::npos)
                            << what;
                    }
                }
            } catch (const std::exception& e) {
                ADD_FAILURE() << "not a ContentError: " << e.what();
            }
            // Objects built before the fault was met must be gone again: the count is back to its
            // old value, nothing hangs under the parent, and the parent is still the one root.
            EXPECT_EQ(world.objectCount(), before);
            EXPECT_EQ(parent.transform().childCount(), 0u);
            EXPECT_EQ(world.roots().size(), 1u);
            // The text after << is evaluated only when the check fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(ProbeLog::Events().empty()) << ProbeLog::Events().front().text;
        };
        expectFault([&] { ContentLoader::LoadInto(world, c.ref); });
        std::string error;
        auto prefab = Assets::Load<Prefab>(c.ref, &error);
        // Loading a prefab parses its text but does not build its objects, so an unknown field or
        // a dangling reference comes to light only in Instantiate. Without a document there is
        // nothing to instantiate, and the case ends here.
        if (!prefab) {
            EXPECT_NE(error.find(c.what), std::string::npos) << error;  // only the syntax error
            continue;
        }
        // A file with several top-level objects is tried as a scene only; those with a single one
        // are also instantiated as a prefab.
        if (prefab->document["objects"].size() == 1)
            expectFault([&] { Instantiate(*prefab, {1, 2, 3}, &parent.transform()); });
    }
}

}  // namespace
}  // namespace eng::test
