// Paging the pay-table window, its rows read from a pay table, and the window on both machines:
// every paying entry of the machine file listed with its amounts and free spins, readable on a
// phone.
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/content/assets.h"
#include "engine/content/content_loader.h"
#include "engine/content/scene_manager.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/pay_line.h"
#include "game/core/slot_controller.h"
#include "game/screens/pay_table_controller.h"
#include "game/screens/pay_table_icon.h"
#include "game/screens/pay_table_rows.h"
#include "game/windows/gui_controller.h"
#include "tests/engine/ui/ui_test_scene.h"
#include "tests/game/game_scene_test.h"

namespace Sorvo::testing {
namespace {

// The separator between the runs of one row's text. Expected strings are joined with it and shown
// ones are cut at it by Split, which steps over it by its size in bytes, not in characters.
const std::string kDot = " \xC2\xB7 ";

// Cells run from the left reel and -1 stands for "any". Without a third argument the entry gives
// no free spins.
PayLine Entry(std::vector<int> cells, int pay, int freeSpins = 0) {
    return PayLine(std::move(cells), pay, freeSpins);
}

TEST(PayTableControllerTest, PagesWrapBothWaysAndNoPagesIgnoreTheButtons) {
    eng::World world;
    auto& window = world.CreateObject("Window").AddComponent<PayTableController>();
    window.NextTab_Click();  // no pages: nothing happens, nothing divides by zero
    window.PrevTab_Click();
    EXPECT_EQ(window.currTabIndex, 0);

    // The pages and the label are in place before the step, whose result is then checked: the
    // first page alone is active and the label is filled in.
    for (int i = 0; i < 3; ++i) window.tabs.emplace_back(&world.CreateObject("Page"));
    auto& pageText = world.CreateObject("PageText").AddComponent<eng::Text>();
    window.pageText = &pageText;
    world.Step(1.0f / 60);
    // Gives an index only when exactly one page is active, and -1 for none or several. Each check
    // of shown() therefore also proves that the other pages are hidden.
    auto shown = [&] {
        int index = -1, count = 0;
        for (size_t i = 0; i < window.tabs.size(); ++i)
            if (window.tabs[i]->activeSelf()) index = static_cast<int>(i), ++count;
        return count == 1 ? index : -1;
    };
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(pageText.text, "PAGE 1 / 3");
    // Back from index 0 wraps to 2, the last of three. The label counts from 1, so index 2 reads
    // "PAGE 3 / 3".
    window.PrevTab_Click();
    EXPECT_EQ(window.currTabIndex, 2);
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(pageText.text, "PAGE 3 / 3");
    window.NextTab_Click();
    EXPECT_EQ(shown(), 0);
    // Three steps forward from 0 go 1, 2 and round to 0 again.
    window.NextTab_Click();
    window.NextTab_Click();
    window.NextTab_Click();
    EXPECT_EQ(shown(), 0);
    window.SetActiveTab(7);  // clamped, and the current page stays
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(window.currTabIndex, 0);
}

// A run is one symbol repeated from the left reel with only "any" after it. {2, 2, -1} is a run of
// two, while {3, -1, 3} and {-1, -1, 6} are not, because "any" stands before a symbol.
TEST(PayTableRowsTest, RunsGroupPerSymbolAndOtherPatternsGetRowsOfTheirOwn) {
    const std::vector<PayLine> table = {
        Entry({2, -1, -1}, 1),     // one of it on the left reel
        Entry({2, 2, 2}, 20),      //
        Entry({2, 2, -1}, 3),      //
        Entry({4, 4, 4}, 100, 5),  // coins and free spins
        Entry({4, 4, 4}, 50),      // the same run for less: a line never wins by it
        Entry({5, 5, -1}, 0, 10),  // free spins alone
        Entry({1, 1, 1}, 0),       // pays nothing: not listed
        Entry({3, -1, 3}, 40),     // "any" in the middle
        Entry({3, 2, 3}, 7, 2),    // mixed symbols
        Entry({-1, -1, 6}, 9),     // "any" first
    };
    // Rows come out by their highest pay, not in table order: 100, 40, 20, 9, 7, and last the row
    // that gives only free spins.
    const std::vector<PayTableRow> rows = PayTableRows(table);
    // A row for runs has a symbol and an empty pattern; a row for any other pattern has symbol -1
    // and the cells themselves.
    struct Expected {
        int symbol;
        std::vector<int> pattern;
        std::string pays, freeSpins;
    };
    // Within a row the runs go from short to long: symbol 2 is entered as x1, x3, x2 but reads x1
    // 1, x2 3, x3 20. Symbol 4 has x3 twice and keeps only the entry worth 100 with its 5 free
    // spins.
    const Expected expected[] = {
        {4, {}, "x3 100", "x3 +5 FREE SPINS"},
        {-1, {3, -1, 3}, "pays 40", ""},
        {2, {}, "x1 1" + kDot + "x2 3" + kDot + "x3 20", ""},
        {-1, {-1, -1, 6}, "pays 9", ""},
        {-1, {3, 2, 3}, "pays 7", "+2 FREE SPINS"},
        {5, {}, "", "x2 +10 FREE SPINS"},
    };
    // Ten entries make six rows: three merge for symbol 2, two for symbol 4, and {1, 1, 1} gets
    // none. This has to be an ASSERT, since the loop below indexes expected by the row count.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].symbol, expected[i].symbol);
        EXPECT_EQ(rows[i].pattern, expected[i].pattern);
        EXPECT_EQ(PaysText(rows[i]), expected[i].pays);
        EXPECT_EQ(FreeSpinsText(rows[i]), expected[i].freeSpins);
    }
}

// The pay-table window of a scene, open and fully in.
class PayTableWindowTest : public GameSceneTest {
protected:
    // Returns null when the scene lacks the GUI or the machine, or when the number of open
    // pay-table windows is not exactly one, so callers assert on the result before they use it.
    PayTableController* Open(const std::string& scene) {
        eng::SceneManager::LoadScene(world, scene);
        world.Step(1.0f / 60);
        GuiController* gui = GuiController::Instance.Get();
        const SlotController* machine = SlotController::Instance.Get();
        if (!gui || !machine) return nullptr;
        // The number of reel groups picks the window: three open the 3x3 one, any other number the
        // 3x5 one.
        if (machine->slotGroupsBeh.size() == 3)
            gui->ShowGameInfo3x3();
        else
            gui->ShowGameInfo3x5();
        // One second of game time, so that the window has finished coming in before anything is
        // read or measured.
        for (int i = 0; i < 60; ++i) world.Step(1.0f / 60);
        auto windows = world.FindObjectsOfType<PayTableController>();
        return windows.size() == 1 ? windows[0] : nullptr;
    }

    // Every text shown on any page, each page in turn.
    std::vector<const eng::Text*> ShownTexts(PayTableController& window) {
        // Pages are switched through SetActiveTab because only texts on active objects are
        // collected. A text shown on several pages is listed once for each, and the last page is
        // left active.
        std::vector<const eng::Text*> texts;
        for (size_t page = 0; page < window.tabs.size(); ++page) {
            window.SetActiveTab(static_cast<int>(page));
            for (const eng::Text* t : window.gameObject().GetComponentsInChildren<eng::Text>())
                if (!t->text.empty()) texts.push_back(t);
        }
        return texts;
    }

    // Built with the fixture, so before Open loads a scene; the pixel sizes measured below are
    // those of an 844 by 390 screen.
    eng::testing_ui::ScreenSize screen{844, 390};
};

// Undoes the joining of runs: "x1 1", separator, "x2 3" gives two items. Empty text gives no items
// rather than one empty item, which lets it equal the empty list of a symbol without free spins.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> items;
    if (text.empty()) return items;
    size_t from = 0;
    for (size_t at; (at = text.find(kDot, from)) != std::string::npos; from = at + kDot.size())
        items.push_back(text.substr(from, at - from));
    // What follows the last separator, or the whole text when there is none.
    items.push_back(text.substr(from));
    return items;
}

TEST_F(PayTableWindowTest, EveryPayingEntryOfTheMachineFileIsListedWithItsAmountsAndFreeSpins) {
    for (const auto& [scene, file] : {std::pair{"FruitParty", "fruit_party.json"},
                                      std::pair{"LuckySevens", "lucky_sevens.json"}}) {
        SCOPED_TRACE(scene);
        std::ifstream in(std::string(SORVO_CONTENT_DIR) + "/machines/" + file);
        const nlohmann::json machineFile = nlohmann::json::parse(in);
        std::map<std::string, int> ids;
        // A symbol's id is its position in the file: size() is read before the insertion, so the
        // first name gets 0, the next 1.
        for (const auto& s : machineFile["symbols"]) ids.emplace(s["name"], ids.size());

        // What each symbol's row must say, straight from the file: every entry is a run here.
        std::map<int, std::vector<std::string>> pays, freeSpins;
        for (const auto& entry : machineFile["payTable"]) {
            const auto& cells = entry["line"];
            // Counts the leading cells equal to the first one, so a line of A, A, any gives 2. The
            // size check ends the count on a full line.
            int count = 0;
            while (count < static_cast<int>(cells.size()) && cells[count] == cells[0]) ++count;
            const int id = ids.at(cells[0]);
            const std::string run = "x" + std::to_string(count);
            // Amounts are kept in file order and compared in order below, so the file must list
            // each symbol's runs from short to long, as the rows do.
            if (entry.value("pay", 0) > 0)
                pays[id].push_back(run + " " + std::to_string(entry.value("pay", 0)));
            if (entry.value("freeSpins", 0) > 0)
                freeSpins[id].push_back(run + " +" + std::to_string(entry.value("freeSpins", 0)));
        }
        // The words stand once, after the last run: "x3 +5", then "x4 +10 FREE SPINS". back() is
        // valid because a list exists here only once something was pushed to it.
        for (auto& [id, runs] : freeSpins) runs.back() += " FREE SPINS";

        PayTableController* window = Open(scene);
        ASSERT_NE(window, nullptr);
        // Fetched after Open, because loading the scene brings in that scene's own machine.
        const SlotController* machine = SlotController::Instance.Get();
        std::set<int> listed;
        // Passing true includes inactive objects, so rows on pages not shown are checked too.
        for (const PayTableIcon* row :
             window->gameObject().GetComponentsInChildren<PayTableIcon>(true)) {
            SCOPED_TRACE(row->iconId);
            // Must come before pays[...] below: the operator would add an empty entry for an
            // unknown symbol and so change the size compared after the loop.
            ASSERT_TRUE(pays.count(row->iconId)) << "a row for a symbol that pays nothing";
            EXPECT_TRUE(listed.insert(row->iconId).second) << "two rows for one symbol";
            ASSERT_TRUE(row->iconImage);
            EXPECT_EQ(row->iconImage->sprite,
                      machine->slotIcons[static_cast<size_t>(row->iconId)].iconSprite);
            EXPECT_EQ(Split(row->paysText->text), pays[row->iconId]);
            EXPECT_EQ(Split(row->freeSpinsText->text), freeSpins[row->iconId]);
        }
        // Every row has its symbol in pays and no symbol comes twice, so equal sizes mean that
        // none is missing.
        EXPECT_EQ(listed.size(), pays.size());

        // Ten rows to a page, then the rules; the window says which page it shows.
        const size_t pages = (pays.size() + 9) / 10 + 1;
        // The division rounds up: 10 symbols give 1 page of rows and 2 in all, 11 give 3.
        EXPECT_EQ(window->tabs.size(), pages);
        EXPECT_EQ(window->pageText->text, "PAGE 1 / " + std::to_string(pages));
        window->NextTab_Click();
        EXPECT_EQ(window->pageText->text, "PAGE 2 / " + std::to_string(pages));
        // activeInHierarchy depends on the parents as well, so a note lying on a hidden page would
        // fail here.
        EXPECT_TRUE(window->lineBetNote->activeInHierarchy());
    }
}

TEST_F(PayTableWindowTest, EveryTextIsAtLeastTwelvePixelsTallAndFitsItsBoxOnAPhone) {
    for (const char* scene : {"FruitParty", "LuckySevens"}) {
        SCOPED_TRACE(scene);
        PayTableController* window = Open(scene);
        ASSERT_NE(window, nullptr);
        const std::vector<const eng::Text*> texts = ShownTexts(*window);
        // Without a minimum, a window that shows no text would pass the loop below unchecked.
        ASSERT_GT(texts.size(), 10u);
        for (const eng::Text* t : texts) {
            SCOPED_TRACE(t->text);
            const auto* rect = t->gameObject().GetComponent<eng::RectTransform>();
            ASSERT_NE(rect, nullptr);
            eng::Vec3 corners[4];
            rect->GetWorldCorners(corners);
            // Corners 0 and 2 are opposite, so this is width on screen over width in the rect's
            // own units. A rect of 200 units covering 100 pixels gives 0.5, and font size 24 is
            // then just 12 pixels tall.
            const float pixelsPerUnit = (corners[2].x - corners[0].x) / rect->size().x;
            EXPECT_GE(t->fontSize * pixelsPerUnit, 12.0f);
            // Both widths are in the rect's own units, so no scale is applied.
            EXPECT_LE(t->preferredSize().x, rect->size().x);
        }
    }
}

TEST_F(PayTableWindowTest, PatternRowsShowEachCellAndTheNoteFollowsTheLineBetRule) {
    // A window without a machine in the scene, filled by hand.
    eng::SceneManager::LoadScene(world, "Lobby");
    world.Step(1.0f / 60);
    GuiController* gui = GuiController::Instance.Get();
    ASSERT_NE(gui, nullptr);
    auto prefab = eng::Assets::Load<eng::Prefab>("prefabs/game_info_3x5.json");
    ASSERT_NE(prefab, nullptr);
    eng::GameObject& g = eng::Instantiate(*prefab, &gui->transform());
    auto* window = g.GetComponent<PayTableController>();
    ASSERT_NE(window, nullptr);

    // Each icon gets a sprite of its own, so comparing pointers below tells which symbol a cell
    // shows.
    std::vector<SlotIcon> icons(3);
    for (auto& icon : icons) icon.iconSprite = std::make_shared<eng::Sprite>();
    // The entry paying 40 is passed first on purpose, to show that the window sorts. The final
    // false is what hides the line-bet note.
    window->ShowPayTable({Entry({0, -1, 0, -1, -1}, 40), Entry({1, 2, 1, 2, 1}, 1500, 10)}, icons,
                         false);
    world.Step(1.0f / 60);
    EXPECT_FALSE(window->lineBetNote->activeSelf());
    EXPECT_EQ(window->tabs.size(), 2u);  // the rows, the rules

    const auto rows = g.GetComponentsInChildren<PayTableIcon>();
    ASSERT_EQ(rows.size(), 2u);
    const PayTableIcon& mixed = *rows[0];  // the higher pay comes first
    EXPECT_EQ(mixed.paysText->text, "pays 1500");
    EXPECT_EQ(mixed.freeSpinsText->text, "+10 FREE SPINS");
    const PayTableIcon& gapped = *rows[1];
    EXPECT_EQ(gapped.paysText->text, "pays 40");
    // With no free spins the text's whole object is switched off, not just left empty.
    EXPECT_FALSE(gapped.freeSpinsText->gameObject().activeSelf());
    const int gappedCells[] = {0, -1, 0, -1, -1};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const bool any = gappedCells[i] < 0;
        // Each cell has both a picture and an "any" object, and exactly one of the two may be on.
        EXPECT_EQ(gapped.cellImages[i]->gameObject().activeSelf(), !any);
        EXPECT_EQ(gapped.cellAnys[i]->activeSelf(), any);
        if (!any) {
            EXPECT_EQ(gapped.cellImages[i]->sprite, icons[0].iconSprite);
        }
        // The pattern 1, 2, 1, 2, 1 puts symbol 1 at even positions and symbol 2 at odd ones.
        EXPECT_EQ(mixed.cellImages[i]->sprite, icons[i % 2 == 0 ? 1 : 2].iconSprite);
    }
    for (const eng::Text* t : {mixed.paysText.Get(), mixed.freeSpinsText.Get()})
        EXPECT_LE(t->preferredSize().x,
                  t->gameObject().GetComponent<eng::RectTransform>()->size().x)
            << t->text;
}

}  // namespace
}  // namespace Sorvo::testing
