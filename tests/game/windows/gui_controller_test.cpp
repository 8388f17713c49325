/*
 * Drives the popup manager through its public calls in a stepped world and checks where windows
 * appear, which buttons they offer, and when their callbacks run. A window goes through creation,
 * fade-in, listing, closing and fade-out, and the tests advance time with Run to look between
 * those stages. Message boxes add an answer, which is held back until the box has faded out and
 * left the list. The listed state is read through HasNoPopUp, which returns true while a window is
 * listed. Windows that may be destroyed during a test are held by eng::Ref, which then tests false
 * instead of dangling.
 */
#include "game/windows/gui_controller.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/services/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/screens/level_xp_controller.h"
#include "game/windows/gui_fader_v2.h"
#include "game/windows/warning_mess_controller.h"
#include "tests/game/windows/window_rig.h"

namespace Sorvo::testing {
namespace {

using GuiControllerTest = WindowRig;

// Gives null both when the panel has no child of that name and when the child has no Button
// component. The callers dereference the result unchecked, so they may only pass names the window
// template really has.
eng::Button* ButtonOf(WarningMessController& box, const char* name) {
    eng::Transform* t = box.transform().Find(std::string("Panel/") + name);
    return t ? t->gameObject().GetComponent<eng::Button>() : nullptr;
}

// Reads the button object's own active flag, which is separate from IsInteractable: a button can
// be shown and still refuse presses while the box fades.
bool Shown(WarningMessController& box, const char* name) {
    return ButtonOf(box, name)->gameObject().activeSelf();
}

// The expected values follow from half the panel size: 100 across and 50 up. LeftMiddleOut puts
// the centre at 0 - 100 = -100, just outside the left edge, and LeftMiddleIn at 0 + 100 = 100,
// just inside. MiddleTopOut gives 600 + 50 = 650 and MiddleTopIn 600 - 50 = 550.
TEST_F(GuiControllerTest, CreateWindowPlacesThePanelByItsPosition) {
    // Popup area L 0, B 0, R 1000, T 600; panel 200 x 100 at z 5.
    struct Case {
        Position place;
        eng::Vec3 expected;
    };
    const Case cases[] = {
        {Position::LeftMiddleOut, {-100, 300, 5}},
        {Position::RightMiddleOut, {1100, 300, 5}},
        {Position::MiddleBottomOut, {500, -50, 5}},
        {Position::MiddleTopOut, {500, 650, 5}},
        {Position::LeftMiddleIn, {100, 300, 5}},
        {Position::RightMiddleIn, {900, 300, 5}},
        {Position::MiddleBottomIn, {500, 50, 5}},
        {Position::MiddleTopIn, {500, 550, 5}},
        {Position::Center, {500, 300, 5}},
        // Where the template put it: 30, 40 from the centre of the area.
        {Position::AsIs, {530, 340, 5}},
        // Custom without a position keeps the options' own position, at z 0.
        {Position::CustomPosition, {12, 34, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.place));
        // Every case carries the position 12, 34, so the other placements also prove that they
        // ignore it; only CustomPosition ends up there.
        auto tmpl = WindowTemplate(
            {{"instantiatePosition", static_cast<int>(c.place)}, {"position", {12, 34}}});
        PopUpsController* window = gui->CreateWindow(tmpl, Parent());
        ASSERT_NE(window, nullptr);
        GuiFader_v2* fader = window->Fader();
        // The world position of the inner panel is compared, since placement moves the panel and
        // not necessarily the window's root.
        eng::Vec3 at = fader->guiPanel->transform().position();
        EXPECT_NEAR(at.x, c.expected.x, 1e-3);
        EXPECT_NEAR(at.y, c.expected.y, 1e-3);
        EXPECT_NEAR(at.z, c.expected.z, 1e-3);
        // Created, not opened: buttons off, not listed.
        EXPECT_FALSE(
            ButtonOf(*dynamic_cast<WarningMessController*>(window), "Yes")->IsInteractable());
        // False means that nothing is listed: CreateWindow alone must not register the window.
        EXPECT_FALSE(gui->HasNoPopUp());
    }
    // The positional form puts the panel at the given x and y with z 0, default options or not.
    auto custom = WindowTemplate({{"instantiatePosition", 8}});
    // The z of 9 is passed on purpose, to show that it is dropped and the panel lands at z 0.
    PopUpsController* placed = gui->ShowPopup(custom, Parent(), {70, 80, 9}, nullptr, nullptr);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->Fader()->guiPanel->transform().position(), (eng::Vec3{70, 80, 0}));
}

TEST_F(GuiControllerTest, EachMessageFormAnswersAfterTheBoxHasFadedOutAndLeftTheList) {
    struct Form {
        const char* name;
        // The log is a parameter so that each form writes to a fresh one made in its own pass of
        // the loop.
        std::function<WarningMessController*(GuiController&, std::vector<std::string>&)> open;
        bool yes, cancel, no;  // buttons shown
        const char* press;
        const char* answered;
    };
    // The callback keeps a reference to the log, so the log must outlive the box. Each pass
    // ensures this by running the box to its end before the log goes out of scope.
    auto note = [](std::vector<std::string>& log, const char* what) {
        return [&log, what] { log.push_back(what); };
    };
    const Form forms[] = {
        {"close",
         [&](GuiController& g, std::vector<std::string>& log) {
             return g.ShowMessageWithCloseButton("C", "M", note(log, "cancel"));
         },
         false, true, false, "Cancel", "cancel"},
        {"yes close",
         [&](GuiController& g, std::vector<std::string>& log) {
             return g.ShowMessageWithYesCloseButton("C", "M", note(log, "yes"),
                                                    note(log, "cancel"));
         },
         true, true, false, "Yes", "yes"},
        {"yes no",
         [&](GuiController& g, std::vector<std::string>& log) {
             return g.ShowMessageWithYesNoButton("C", "M", note(log, "yes"), note(log, "no"));
         },
         true, false, true, "No", "no"},
        {"yes no close",
         [&](GuiController& g, std::vector<std::string>& log) {
             // The cancel callback comes before the no callback here, the reverse of the order in
             // the method's name. Swapping them would still compile, as both have the same type.
             return g.ShowMessageWithYesNoCloseButton("C", "M", note(log, "yes"),
                                                      note(log, "cancel"), note(log, "no"));
         },
         true, true, true, "Cancel", "cancel"},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        std::vector<std::string> log;
        eng::Ref<WarningMessController> box = form.open(*gui, log);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->Caption(), "C");
        EXPECT_EQ(box->Message(), "M");
        EXPECT_EQ(Shown(*box, "Yes"), form.yes);
        EXPECT_EQ(Shown(*box, "Cancel"), form.cancel);
        EXPECT_EQ(Shown(*box, "No"), form.no);

        // Opening: not listed and not answerable until the fade-in has ended.
        ButtonOf(*box, form.press)->Press();
        EXPECT_FALSE(gui->HasNoPopUp());
        // A quarter of a second outlasts the fade-in, after which the box is listed and its
        // buttons answer.
        Run(0.25f);
        EXPECT_TRUE(gui->HasNoPopUp());
        EXPECT_TRUE(box->IsVisible());

        // The answer closes the box; its callback waits for the fade-out.
        eng::Ref<eng::GameObject> window = &box->gameObject();
        // This marker separates the two attempts. Had the press during the fade-in been accepted,
        // its answer would stand before "press" in the log and the comparisons below would fail.
        log.push_back("press");
        ButtonOf(*box, form.press)->Press();
        ButtonOf(*box, form.press)->Press();  // buttons are off while closing
        // Stops partway through the fade-out: the box is still listed and no answer has been
        // given. The 0.15 s that follow bring the total to 0.25 s, past its end.
        Run(0.1f);
        EXPECT_EQ(log, (std::vector<std::string>{"press"}));
        EXPECT_TRUE(gui->HasNoPopUp());
        Run(0.15f);
        EXPECT_EQ(log, (std::vector<std::string>{"press", form.answered}));
        EXPECT_FALSE(gui->HasNoPopUp());
        EXPECT_FALSE(window);
    }
}

TEST_F(GuiControllerTest, AnswerCallbackRunsWhenTheBoxIsUnlisted) {
    // Starts as true so that the test also fails if the callback never runs.
    bool listedDuringCallback = true;
    eng::Ref<WarningMessController> box = gui->ShowMessageWithYesCloseButton(
        "", "", [&] { listedDuringCallback = gui->HasNoPopUp(); }, nullptr);
    Run(0.25f);
    box->Yes_Click();
    Run(0.25f);
    EXPECT_FALSE(listedDuringCallback);
}

// The reward hangs on the yes callback alone, so closing the window by any other route must leave
// the coins untouched.
TEST_F(GuiControllerTest, LevelUpRewardIsCreditedOnlyOnYes) {
    gui->LevelUpCongratulationTemplate = WindowTemplate(options);
    int coins = 0;
    auto credit = [&] { coins += 5000; };

    // Closed by code: no answer, no reward.
    eng::Ref<WarningMessController> ignored =
        gui->ShowMessageLevelUpCongratulation("5000", "7", credit, nullptr, nullptr);
    ASSERT_TRUE(ignored);
    EXPECT_TRUE(Shown(*ignored, "Yes"));
    EXPECT_FALSE(Shown(*ignored, "Cancel"));
    EXPECT_FALSE(Shown(*ignored, "No"));
    Run(0.25f);
    // CloseWindow takes the box away without going through a button, so the credit callback is
    // dropped with it.
    ignored->CloseWindow();
    Run(0.25f);
    EXPECT_EQ(coins, 0);

    eng::Ref<WarningMessController> box =
        gui->ShowMessageLevelUpCongratulation("5000", "7", credit, nullptr, nullptr);
    EXPECT_EQ(box->Caption(), "5000");
    EXPECT_EQ(box->Message(), "7");
    Run(0.25f);
    ButtonOf(*box, "Yes")->Press();
    EXPECT_EQ(coins, 0);  // not before the box has gone
    Run(0.25f);
    EXPECT_EQ(coins, 5000);
    // A further second shows that the credit is given once and not repeated after the box is gone.
    Run(1);
    EXPECT_EQ(coins, 5000);
}

TEST_F(GuiControllerTest, TimedMessageShowsNoButtonsAndClosesWithoutCallback) {
    bool called = false;
    // The coroutine runs up to its first wait inside StartCoroutine, so the box already exists on
    // the next line. It hands back no window, which is why the box is looked up among the
    // manager's children.
    gui->StartCoroutine(gui->ShowMessageC("", "You have no money.", 1.5f, [&] { called = true; }));
    auto* box = gui->gameObject().GetComponentInChildren<WarningMessController>();
    ASSERT_NE(box, nullptr);
    eng::Ref<eng::GameObject> window = &box->gameObject();
    EXPECT_EQ(box->Message(), "You have no money.");
    EXPECT_FALSE(Shown(*box, "Yes") || Shown(*box, "Cancel") || Shown(*box, "No"));
    // At 1.45 s the 1.5 s message is still listed; at 1.75 s its fade-out is over too. The
    // callback passed in stays unused, because no button was pressed.
    Run(1.45f);
    EXPECT_TRUE(gui->HasNoPopUp());
    Run(0.3f);
    EXPECT_FALSE(window);
    EXPECT_FALSE(gui->HasNoPopUp());
    EXPECT_FALSE(called);
}

TEST_F(GuiControllerTest, TimedMessageShorterThanItsFadeInStillClosesAndGoes) {
    // Shown for 0.1 s with a 0.2 s fade-in: the closing starts while the box is still opening.
    gui->StartCoroutine(gui->ShowMessageC("", "Please select a any line.", 0.1f, nullptr));
    auto* box = gui->gameObject().GetComponentInChildren<WarningMessController>();
    ASSERT_NE(box, nullptr);
    eng::Ref<eng::GameObject> window = &box->gameObject();
    Run(0.35f);
    EXPECT_FALSE(window);
    EXPECT_FALSE(gui->HasNoPopUp());

    // A box whose fade-out ends before its fade-in: closed before it was ever listed, it goes
    // all the same instead of staying on screen.
    gui->MessageWindowTemplate =
        WindowTemplate({{"instantiatePosition", 10}, {"outFadeAnim", {{"time", 0.05}}}});
    gui->StartCoroutine(gui->ShowMessageC("", "short", 0.05f, nullptr));
    box = gui->gameObject().GetComponentInChildren<WarningMessController>();
    eng::Ref<eng::GameObject> early = &box->gameObject();
    // Shown for 0.05 s and faded out in another 0.05 s, the box is due to go at about 0.1 s,
    // before its 0.2 s fade-in would have ended.
    Run(0.15f);
    EXPECT_FALSE(early);
    // Moves on to 0.35 s, beyond the time the fade-in would have finished, to prove that a late
    // end of the opening does not list a window that has already gone.
    Run(0.2f);
    EXPECT_FALSE(gui->HasNoPopUp());
    EXPECT_TRUE(gui->PopupsList.empty());
}

TEST_F(GuiControllerTest, HasNoPopUpIsTrueWhilePopupsAreOpen) {
    auto tmpl = WindowTemplate(options, "PopUpsController");
    std::vector<std::string> log;
    PopUpsController* window = gui->ShowPopup(
        tmpl, Parent(), [&](eng::GameObject&) { log.push_back("open"); },
        [&](eng::GameObject&) { log.push_back("close"); });
    EXPECT_FALSE(gui->HasNoPopUp());
    Run(0.25f);
    EXPECT_TRUE(gui->HasNoPopUp());
    // The raw pointer is good only up to here, as the window goes away during the run that
    // follows.
    window->CloseButton_click();
    Run(0.25f);
    EXPECT_FALSE(gui->HasNoPopUp());
    EXPECT_EQ(log, (std::vector<std::string>{"open", "close"}));
}

TEST_F(GuiControllerTest, LevelXPWindowShowsTheProgressWithTwoDigitsAndOneDecimal) {
    auto tmpl = WindowTemplate(options, "PopUpsController");
    auto& doc = tmpl->document["objects"][0];
    // Replaces the template's second component with the XP controller and binds its XPValue to the
    // panel's existing message text by path, so no template of its own is needed.
    doc["components"][1] = {{"type", "LevelXPController"}, {"XPValue", "Win/Panel/Message"}};
    gui->LevelXPWindowTemplate = tmpl;
    // 7.5 is padded to "07.5", while 100 keeps all three digits: two is a minimum width, not a
    // limit.
    for (auto [xp, shown] : {std::pair{7.5f, "07.5"}, {42.0f, "42.0"}, {100.0f, "100.0"}}) {
        gui->ShowLevelXP(xp);
        auto all = gui->gameObject().GetComponentsInChildren<LevelXPController>();
        ASSERT_FALSE(all.empty());
        // The world is not stepped inside the loop, so the windows of earlier passes are still
        // children and the newest one is the last.
        EXPECT_EQ(all.back()->XPValue->text, shown);
    }
}

TEST_F(GuiControllerTest, MissingTemplatesGiveNoneAndKeepTheMessageInTheLog) {
    eng::LogCapture log;
    EXPECT_EQ(gui->ShowPopup(nullptr, Parent(), nullptr, nullptr), nullptr);
    // Asking for a window that has no template is silent; only a message, whose text would
    // otherwise be lost, leaves a line in the log.
    gui->ShowSettings();
    gui->ShowShop();
    EXPECT_TRUE(log.Lines().empty());

    gui->MessageWindowTemplate = nullptr;
    gui->StartCoroutine(gui->ShowMessageC("", "You have no money.", 1.5f, nullptr));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("You have no money."));
    // Runs past the 1.5 s display time to show that the coroutine does not log the message again
    // when it would have closed the box.
    Run(2);
    EXPECT_EQ(log.Lines().size(), 1u);

    // A window without a popup controller is created but neither listed nor opened.
    gui->MessageWindowTemplate = WindowTemplate(options, "DontDestroyObj");
    EXPECT_EQ(gui->ShowMessageWithCloseButton("", "gone", nullptr), nullptr);
    EXPECT_TRUE(log.Contains("\"gone\""));
    EXPECT_EQ(gui->ShowPopup(WindowTemplate(options, "DontDestroyObj"), Parent(), nullptr, nullptr),
              nullptr);
}

TEST_F(GuiControllerTest, ASecondManagerRemovesItself) {
    eng::Ref<eng::GameObject> second = &world.CreateObject("Second");
    second->AddComponent<GuiController>();
    // The step lets the second manager find the first one in Instance and destroy its own whole
    // object, not just the component; Instance keeps pointing at the first.
    world.Step(kDt);
    EXPECT_EQ(GuiController::Instance.Get(), gui);
    EXPECT_FALSE(second);
}

}  // namespace
}  // namespace Sorvo::testing
