// Paging the pay-table window and reading a machine's pays into its rows.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/core/pay_line.h"
#include "game/screens/pay_table_controller.h"
#include "game/screens/pay_table_icon.h"

namespace {

// Checks the pay-table window in two halves: moving between pages, and turning a machine's pay
// lines into row texts. Paging goes through the window's buttons and is judged by which page
// objects are active. The rows go through RunPay, which finds the pay for a symbol and a run
// length, and ShowPays, which writes the result into the three texts of a row.
TEST(PayTableControllerTest, PagesWrapBothWaysAndNoPagesIgnoreTheButtons) {
    eng::World world;
    auto& window = world.CreateObject("Window").AddComponent<Sorvo::PayTableController>();
    window.NextTab_Click();  // no pages: nothing happens, nothing divides by zero
    window.PrevTab_Click();
    EXPECT_EQ(window.currTabIndex, 0);

    for (int i = 0; i < 3; ++i) window.tabs.emplace_back(&world.CreateObject("Page"));
    world.Step(1.0f / 60);
    // Gives -1 unless exactly one page is active, so two pages left on together fail as surely as
    // none.
    auto shown = [&] {
        int index = -1, count = 0;
        for (size_t i = 0; i < window.tabs.size(); ++i)
            if (window.tabs[i]->activeSelf()) index = static_cast<int>(i), ++count;
        return count == 1 ? index : -1;
    };
    EXPECT_EQ(shown(), 0);
    window.PrevTab_Click();
    EXPECT_EQ(window.currTabIndex, 2);
    EXPECT_EQ(shown(), 2);
    window.NextTab_Click();
    EXPECT_EQ(shown(), 0);
    // Three steps over three pages go 0, 1, 2 and back to 0.
    window.NextTab_Click();
    window.NextTab_Click();
    window.NextTab_Click();
    EXPECT_EQ(shown(), 0);
    window.SetActiveTab(7);  // clamped, and the current page stays
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(window.currTabIndex, 0);
}

TEST(PayTableIconTest, RowsShowTheRunsThatTheTablePays) {
    auto entry = [](std::vector<int> cells, int pay) {
        Sorvo::PayLine p;
        p.line = std::move(cells);
        p.pay = pay;
        return p;
    };
    // Cells after the run hold -1. The last entry has two 2s around a 3, which is no run of three,
    // so its 99 must not turn up as the pay for 2.
    const std::vector<Sorvo::PayLine> table = {
        entry({2, 2, 2, -1, -1}, 10), entry({2, 2, 2, 2, -1}, 40), entry({2, 2, 2, 2, 2}, 200),
        entry({3, 3, -1, -1, -1}, 2), entry({2, 3, 2, -1, -1}, 99)};
    EXPECT_EQ(Sorvo::RunPay(table, 2, 3), 10);
    EXPECT_EQ(Sorvo::RunPay(table, 2, 5), 200);
    EXPECT_EQ(Sorvo::RunPay(table, 3, 3), 0);  // two of it pay, three are not in the table

    eng::World world;
    auto& row = world.CreateObject("Row").AddComponent<Sorvo::PayTableIcon>();
    eng::Text* texts[3];
    // The loop variable is a reference to the pointer, so the assignment fills the array itself.
    for (eng::Text*& t : texts) t = &world.CreateObject("Pay").AddComponent<eng::Text>();
    row.iconText_3 = texts[0];
    row.iconText_4 = texts[1];
    row.iconText_5 = texts[2];
    row.iconId = 2;
    row.ShowPays(table);
    EXPECT_EQ(texts[0]->text, "3x  10");
    EXPECT_EQ(texts[2]->text, "5x  200");
    row.iconId = 3;
    row.ShowPays(table);
    // The first ShowPays had a pay of 40 for this text, so the second must clear it and not just
    // skip it.
    EXPECT_EQ(texts[1]->text, "");
}

}  // namespace
