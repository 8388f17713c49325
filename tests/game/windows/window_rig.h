/*
 * Gives window tests a manager on a canvas and a way to build the windows it opens. WindowTemplate
 * returns a prefab whose document is ordinary content JSON, so a window made from it goes through
 * the same component loading and path binding as real content. WindowRig creates the manager,
 * steps once so that it becomes the instance, and sets a default message template; after that a
 * test opens windows and moves time with Run. Tests also edit the document by index, so the order
 * of children and components matters.
 */
#pragma once
// A world with a window manager whose popup canvas covers a 1000 x 600 screen (L = 0, B = 0,
// R = 1000, T = 600 in the UI's world), and window templates written as content. Steps at 60
// frames per second.
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/content/content_loader.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/windows/gui_controller.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace Sorvo::testing {

// Length of one frame, used for every step so that times turn into fixed frame counts: a 0.2 s
// fade is 12 frames.
constexpr float kDt = 1.0f / 60.0f;

// A window: a stretched root with a fader, a dimming background and a 200 x 100 panel at z 5 with
// yes, no and cancel buttons. `options` are the fader's winOptions; `controller` the window's kind.
inline std::shared_ptr<eng::Prefab> WindowTemplate(
    const nlohmann::json& options = nlohmann::json::object(),
    const std::string& controller = "WarningMessController", float panelAlpha = 1) {
    nlohmann::json ctl = {{"type", controller}};
    // The paths start at the template's root, Win. They are left out for other controllers, which
    // are given nothing but their type.
    if (controller == "WarningMessController") {
        ctl["caption"] = "Win/Panel/Caption";
        ctl["message"] = "Win/Panel/Message";
        ctl["yesButton"] = "Win/Panel/Yes";
        ctl["noButton"] = "Win/Panel/No";
        ctl["cancelButton"] = "Win/Panel/Cancel";
    }
    // The Button component must stay third in this list, because the loop further down rewrites
    // its onClick by index.
    auto button = [](const char* name, const char* method) {
        return nlohmann::json{
            {"name", name},
            {"components",
             {{{"type", "RectTransform"}, {"sizeDelta", {40, 20}}},
              {{"type", "Image"}},
              {{"type", "Button"}, {"onClick", {{{"target", "Win"}, {"method", method}}}}}}}};
    };
    // The root's controller is component 1, and Dim and Panel are children 0 and 1; code here and
    // in the tests reaches them by these indices. The root is anchored from 0 to 1 with no extra
    // size, so it takes the canvas's 1000 x 600. The panel's anchored position (30, 40) is off
    // centre on purpose: it puts the panel at (530, 340), which tells AsIs apart from Center.
    nlohmann::json doc = {{"objects",
                           {{{"name", "Win"},
                             {"components",
                              {{{"type", "RectTransform"},
                                {"anchorMin", {0, 0}},
                                {"anchorMax", {1, 1}},
                                {"sizeDelta", {0, 0}},
                                {"anchoredPosition", {0, 0}}},
                               ctl,
                               {{"type", "GuiFader_v2"},
                                {"winOptions", options},
                                {"backGround", "Win/Dim"},
                                {"guiPanel", "Win/Panel"}}}},
                             {"children",
                              {{{"name", "Dim"},
                                {"components",
                                 {{{"type", "RectTransform"},
                                   {"anchorMin", {0, 0}},
                                   {"anchorMax", {1, 1}},
                                   {"sizeDelta", {0, 0}}},
                                  {{"type", "Image"}, {"color", {0, 0, 0, 0.6}}}}}},
                               {{"name", "Panel"},
                                {"position", {0, 0, 5}},
                                {"components",
                                 {{{"type", "RectTransform"},
                                   {"sizeDelta", {200, 100}},
                                   {"anchoredPosition", {30, 40}}},
                                  {{"type", "Image"}, {"color", {1, 1, 1, panelAlpha}}}}},
                                {"children",
                                 {{{"name", "Caption"}, {"components", {{{"type", "Text"}}}}},
                                  {{"name", "Message"}, {"components", {{{"type", "Text"}}}}},
                                  button("Yes", "WarningMessController.Yes_Click"),
                                  button("No", "WarningMessController.No_Click"),
                                  button("Cancel", "WarningMessController.Cancel_Click")}}}}}}}}};
    // The handlers set above belong to WarningMessController, which other windows lack, so their
    // buttons are pointed at the plain close handler. Caption and Message are skipped because they
    // have a single component and no button to change.
    if (controller != "WarningMessController") {
        for (auto& child : doc["objects"][0]["children"][1]["children"])
            if (child["name"] != "Caption" && child["name"] != "Message")
                child["components"][2]["onClick"][0]["method"] =
                    "PopUpsController.CloseButton_click";
    }
    // Each call makes a new prefab, so a test can alter its document without touching another
    // template.
    auto prefab = std::make_shared<eng::Prefab>();
    prefab->ref = "test_window";
    prefab->document = std::move(doc);
    return prefab;
}

class WindowRig : public ::testing::Test {
protected:
    // The manager and the canvas share one object, which is also the parent that Parent() returns,
    // so windows can be found by searching below the manager. The reference resolution equals the
    // screen size, which keeps one canvas unit equal to one world unit.
    void SetUp() override {
        area = &world.CreateObject("Popups");
        auto& canvas = area->AddComponent<eng::Canvas>();
        canvas.referenceResolution = {1000, 600};
        gui = &area->AddComponent<GuiController>();
        gui->popup = &canvas;
        world.Step(kDt);  // the manager starts and becomes the instance
        options = {{"instantiatePosition", 10}};
        // Set after the step and kept in options as well, so tests can build further templates
        // with the same placement.
        gui->MessageWindowTemplate = WindowTemplate(options);
    }
    // Rounds the time to whole frames: 0.25 s is 15 frames, three more than a 0.2 s fade needs.
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) world.Step(kDt);
    }
    eng::Transform* Parent() { return &area->transform(); }

    // Declared before the world, so it is in place when the world is built and is destroyed after
    // it.
    eng::testing_ui::ScreenSize screen{1000, 600};
    eng::World world;
    // These point at objects owned by the world; they are null until SetUp has run.
    eng::GameObject* area = nullptr;
    GuiController* gui = nullptr;
    nlohmann::json options;
};

}  // namespace Sorvo::testing
