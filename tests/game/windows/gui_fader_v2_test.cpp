/*
 * Drives GuiFader_v2 directly, without a window manager, and watches the panel, the background and
 * the caption while it fades, moves or scales them. FadeIn and FadeOut start a transition that
 * world.Step carries on; at its end the callback given to the call runs first and the fader's own
 * event follows, both writing to one log. After a fade-out the layers are inactive, and the next
 * FadeIn turns them on again. Without winOptions the fader uses its default alpha fades of 0.2 s.
 */
#include "game/windows/gui_fader_v2.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/content_error.h"
#include "engine/content/content_loader.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/tween/simple_tween_object.h"

namespace Sorvo {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// A window over L 0, B 0, R 1000, T 600 with a background and a 200 x 100 panel at (500, 300, 5);
// the panel's image starts at alpha 0.5 and its caption text at 1.
class GuiFaderTest : public ::testing::Test {
protected:
    // Builds the layers by hand with different alphas, 0.6, 0.5 and 1, so that a fade which set
    // them to one common value would show. The two listeners are added here and so take part in
    // each test's log.
    void SetUp() override {
        eng::GameObject& root = world.CreateObject("Win");
        root.AddComponent<eng::RectTransform>().sizeDelta = {1000, 600};
        root.transform().SetPosition({500, 300, 0});
        eng::GameObject& bg = world.CreateObject("Dim", &root.transform());
        bg.AddComponent<eng::RectTransform>().sizeDelta = {1000, 600};
        bgImage = &bg.AddComponent<eng::Image>();
        bgImage->color = {0, 0, 0, 0.6f};
        eng::GameObject& panel = world.CreateObject("Panel", &root.transform());
        auto& rect = panel.AddComponent<eng::RectTransform>();
        rect.sizeDelta = {200, 100};
        panel.transform().SetLocalPosition({0, 0, 5});
        panelImage = &panel.AddComponent<eng::Image>();
        panelImage->color = {1, 0.5f, 0.25f, 0.5f};
        eng::GameObject& caption = world.CreateObject("Caption", &panel.transform());
        captionText = &caption.AddComponent<eng::Text>();
        fader = &root.AddComponent<GuiFader_v2>();
        fader->backGround = bg.GetComponent<eng::RectTransform>();
        fader->guiPanel = &rect;
        fader->completeCallback_in.AddListener([this] { log.push_back("in event"); });
        fader->completeCallback_out.AddListener([this] { log.push_back("out event"); });
    }
    // Rounds to whole frames. 0.1 s is 6 frames and 0.22 s is 13, one more than the 12 of a 0.2 s
    // transition, so rounding in the summed time cannot leave it unfinished.
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) world.Step(kDt);
    }
    eng::Transform& Panel() { return fader->guiPanel->transform(); }
    // The panel's left and right edges in the world.
    std::pair<float, float> PanelEdges() {
        eng::Vec3 c[4];
        fader->guiPanel->GetWorldCorners(c);
        return {c[0].x, c[2].x};
    }
    // Keeps the pointer and not a copy of the text, so it must be given a string literal.
    std::function<void()> Note(const char* what) {
        return [this, what] { log.push_back(what); };
    }

    eng::World world;
    GuiFader_v2* fader = nullptr;
    eng::Image* bgImage = nullptr;
    eng::Image* panelImage = nullptr;
    eng::Text* captionText = nullptr;
    std::vector<std::string> log;
};

TEST_F(GuiFaderTest, DefaultFadesKeepTheDesignersAlphasAndLeaveTheWindowInactive) {
    fader->FadeIn(0, Note("in"));
    // The alpha drops to 0 inside FadeIn itself, before any frame, so the panel is not seen at its
    // full alpha first.
    EXPECT_EQ(panelImage->color.a, 0);
    Run(0.1f);
    // Half way through 0.2 s of EaseInCirc: 1 - sqrt(1 - 0.25) of each initial alpha.
    const float k = 1 - std::sqrt(0.75f);
    // k is about 0.134, which gives 0.067 for the panel, 0.080 for the background and 0.134 for
    // the caption.
    EXPECT_NEAR(panelImage->color.a, 0.5f * k, 0.01f);
    EXPECT_NEAR(bgImage->color.a, 0.6f * k, 0.01f);
    EXPECT_NEAR(captionText->color.a, k, 0.01f);
    EXPECT_TRUE(log.empty());
    Run(0.12f);
    EXPECT_EQ(log, (std::vector<std::string>{"in", "in event"}));
    EXPECT_FLOAT_EQ(panelImage->color.a, 0.5f);
    // Only alpha is animated; red and green must come through untouched.
    EXPECT_FLOAT_EQ(panelImage->color.r, 1);
    EXPECT_FLOAT_EQ(panelImage->color.g, 0.5f);
    EXPECT_FLOAT_EQ(bgImage->color.a, 0.6f);

    fader->FadeOut(0, Note("out"));
    Run(0.22f);
    EXPECT_EQ(log, (std::vector<std::string>{"in", "in event", "out", "out event"}));
    EXPECT_FALSE(Panel().gameObject().activeSelf());
    EXPECT_FALSE(bgImage->gameObject().activeSelf());

    // The next opening starts from the recorded alphas again.
    fader->FadeIn(0, nullptr);
    // FadeOut left the panel inactive with its alpha faded, so the fade-in has to reactivate it
    // and aim for 0.5, not for the alpha it finds.
    EXPECT_TRUE(Panel().gameObject().activeSelf());
    Run(0.22f);
    EXPECT_FLOAT_EQ(panelImage->color.a, 0.5f);
}

TEST_F(GuiFaderTest, MoveInAsIsStaysAndMoveOutAsIsReturnsToWhereTheMoveInStarted) {
    // The options are empty until emplaced, so this has to come before setting their fields.
    fader->winOptions.emplace();
    fader->winOptions->inAnim = fader->winOptions->outAnim = WinAnimType::Move;
    fader->winOptions->inMoveAnim = MoveAnim{};   // AsIs
    fader->winOptions->outMoveAnim = MoveAnim{};  // AsIs
    // Before any move-in, AsIs goes back to (0, 0, 0).
    fader->FadeOut(0, Note("out"));
    Run(0.22f);
    EXPECT_EQ(Panel().position(), (eng::Vec3{0, 0, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"out", "out event"}));

    Panel().SetPosition({-100, 300, 5});
    // An AsIs move-in has no distance to cover but still takes its 0.2 s before the callbacks run.
    // It also remembers (-100, 300, 5) as the place it started from.
    fader->FadeIn(0, Note("in"));
    Run(0.1f);
    EXPECT_EQ(Panel().position(), (eng::Vec3{-100, 300, 5}));
    Run(0.12f);
    EXPECT_EQ(log.back(), "in event");
    // The panel still stands at (-100, 300, 5), so this move-in starts there and the AsIs move-out
    // below must come back to it.
    fader->winOptions->inMoveAnim->toPosition = Position::Center;
    fader->FadeIn(0, nullptr);
    Run(0.22f);
    EXPECT_EQ(Panel().position(), (eng::Vec3{500, 300, 5}));
    fader->FadeOut(0, nullptr);
    Run(0.1f);
    // Half of the way from 500 to -100 is 200. One frame moves the panel by 600 / 12 = 50, so the
    // tolerance of 10 does not forgive being a frame off.
    EXPECT_NEAR(Panel().position().x, 200, 10);  // half way, linear
    Run(0.12f);
    EXPECT_EQ(Panel().position(), (eng::Vec3{-100, 300, 5}));
    EXPECT_FALSE(Panel().gameObject().activeSelf());
}

TEST_F(GuiFaderTest, MoveTargetsAreMeasuredFromTheWindowsRectangle) {
    fader->winOptions.emplace();
    fader->winOptions->inAnim = WinAnimType::Move;
    struct Case {
        Position to;
        eng::Vec3 expected;
    };
    // The edges of the 1000 x 600 window and the panel's half size of 100 x 50 give the targets:
    // RightMiddleIn is 1000 - 100 = 900. These keep the panel's z of 5, while the custom position
    // brings its own z.
    const Case cases[] = {{Position::LeftMiddleOut, {-100, 300, 5}},
                          {Position::MiddleTopIn, {500, 550, 5}},
                          {Position::RightMiddleIn, {900, 300, 5}},
                          {Position::CustomPosition, {1, 2, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.to));
        MoveAnim anim;
        anim.toPosition = c.to;
        anim.customPosition = {1, 2, 3};
        fader->winOptions->inMoveAnim = anim;
        fader->FadeIn(0, nullptr);
        Run(0.22f);
        eng::Vec3 at = Panel().position();
        EXPECT_NEAR(at.x, c.expected.x, 1e-3);
        EXPECT_NEAR(at.y, c.expected.y, 1e-3);
        EXPECT_NEAR(at.z, c.expected.z, 1e-3);
        // Back to the centre, so that the next case starts from the same place and z again.
        Panel().SetPosition({500, 300, 5});
    }
}

// Scaling about the panel's centre would move both edges, so the fader has to shift the panel as
// it grows. At a quarter of the time the width is 50 and the panel must span 400 to 450.
TEST_F(GuiFaderTest, ScaleLeftKeepsTheLeftEdgeWhileTheWidthGrowsAndShrinks) {
    fader->winOptions.emplace();
    fader->winOptions->inAnim = fader->winOptions->outAnim = WinAnimType::Scale;
    fader->winOptions->inScaleAnim = ScaleAnim{ScaleType::Left, 0.2f};
    fader->winOptions->outScaleAnim = ScaleAnim{ScaleType::Left, 0.2f};
    Panel().SetPosition({500, 300, 5});  // left edge at 400
    fader->FadeIn(0, Note("in"));
    EXPECT_NEAR(PanelEdges().first, 400, 1e-3);
    // The expected widths are 50, 100, 150 and 200. One frame changes the width by about 16.7, so
    // the tolerance of 4 is less than a frame.
    for (int i = 0; i < 4; ++i) {
        Run(0.05f);
        auto [left, right] = PanelEdges();
        EXPECT_NEAR(left, 400, 1e-2);
        EXPECT_NEAR(right - left, 200 * std::min(1.0f, 0.25f * (i + 1)), 4);
    }
    // Adds a few frames after the nominal end so that the callbacks have certainly run.
    Run(0.05f);
    EXPECT_EQ(log, (std::vector<std::string>{"in", "in event"}));
    EXPECT_EQ(Panel().localScale(), (eng::Vec3{1, 1, 1}));

    fader->FadeOut(0, Note("out"));
    Run(0.1f);
    auto [left, right] = PanelEdges();
    EXPECT_NEAR(left, 400, 1e-2);
    EXPECT_NEAR(right - left, 100, 4);
    Run(0.12f);
    // The closed panel has no width and no depth, but its height scale stays 1.
    EXPECT_EQ(Panel().localScale(), (eng::Vec3{0, 1, 0}));
    EXPECT_FALSE(Panel().gameObject().activeSelf());
    EXPECT_EQ(log.back(), "out event");
}

TEST_F(GuiFaderTest, AFaderWithoutLayersCompletesAtOnceAndADestroyedOneReportsNothing) {
    fader->backGround.Reset();
    fader->guiPanel.Reset();
    fader->FadeIn(0, Note("in"));
    fader->FadeOut(0, Note("out"));
    // With no layers the callbacks run inside the calls, without a frame, and the two events are
    // not raised although their listeners are attached.
    EXPECT_EQ(log, (std::vector<std::string>{"in", "out"}));

    log.clear();
    eng::GameObject& other = world.CreateObject("Other");
    auto& f = other.AddComponent<GuiFader_v2>();
    f.guiPanel = &world.CreateObject("P", &other.transform()).AddComponent<eng::RectTransform>();
    f.FadeIn(0, Note("late"));
    // Destroyed in the middle of its fade-in. The 0.3 s that follow go past the 0.2 s end, so a
    // callback that survived the object would be logged as late.
    world.Destroy(&other);
    Run(0.3f);
    EXPECT_TRUE(log.empty());
}

TEST_F(GuiFaderTest, OptionsNamingATransitionWithoutItsSettingsAreRefusedAtLoad) {
    auto doc = nlohmann::json::parse(R"({"objects": [{"name": "W", "components": [
        {"type": "GuiFader_v2", "winOptions": {"inAnim": 1}}]}]})");
    // The exception is caught by hand because its text matters: it has to name both the file and
    // the setting that is absent.
    try {
        eng::ContentLoader::BuildStaged(world, doc, "prefabs/bad_window.json");
        FAIL() << "expected a content error";
    } catch (const eng::ContentError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("prefabs/bad_window.json"), std::string::npos) << what;
        EXPECT_NE(what.find("winOptions.inMoveAnim"), std::string::npos) << what;
    }
    // Replaces the whole options object, now with a transition number that the loader does not
    // accept.
    doc["objects"][0]["components"][0]["winOptions"] = {{"outAnim", 7}};
    EXPECT_THROW(eng::ContentLoader::BuildStaged(world, doc, "w.json"), eng::ContentError);
    // Here the scale transition comes with its settings, so loading succeeds. No out transition is
    // named, which is why outScaleAnim may stay empty.
    doc["objects"][0]["components"][0]["winOptions"] = {
        {"inAnim", 2}, {"inScaleAnim", {{"scaleType", 3}, {"time", 0.5}}}};
    auto roots = eng::ContentLoader::BuildStaged(world, doc, "w.json");
    ASSERT_EQ(roots.size(), 1u);
    auto* f = roots[0]->GetComponent<GuiFader_v2>();
    ASSERT_TRUE(f->winOptions && f->winOptions->inScaleAnim);
    EXPECT_EQ(f->winOptions->inScaleAnim->scaleType, ScaleType::Top);
    EXPECT_FLOAT_EQ(f->winOptions->inScaleAnim->time, 0.5f);
    EXPECT_FALSE(f->winOptions->outScaleAnim);
}

}  // namespace
}  // namespace Sorvo
