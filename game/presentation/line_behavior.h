#pragma once
// One pay line on screen. This part holds its evaluation: the read points over the reels (one per
// reel, in reel order), whether the line is played, and its current win.
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "game/core/pay_line.h"
#include "game/core/win_data.h"

namespace Sorvo {

class RayCaster;
class SlotSymbol;

class LineBehavior : public eng::Component {
public:
    std::vector<eng::Ref<RayCaster>> rayCasters;  // element i lies on reel i
    std::optional<WinData> win;                   // none at start and after every reset
    bool isSelected = false;

    template <class F>
    void Fields(F& f) {
        f("rayCasters", rayCasters);
        f("isSelected", isSelected);
    }

    bool IsSelected() const { return isSelected; }
    void SetSelected(bool selected) { isSelected = selected; }
    bool IsWinningLine() const { return win.has_value(); }
    int WonSpins() const { return win ? win->FreeSpins() : 0; }
    int WonCoins() const { return win ? win->Pay() : 0; }

    // Keeps the best matching entry of payTable (PayLine::Matches, WinReplaces).
    void FindWin(const std::vector<PayLine>& payTable);
    // Matches one entry against the tiles under the read points; none on the first mismatch.
    std::optional<WinData> GetPayLineWin(const PayLine* payLine) const;
    void ResetLineWinning() { win.reset(); }

private:
    // The win of an entry that matches cells (the tiles under the read points, in reel order):
    // the tiles of its named cells.
    static WinData WinOf(const PayLine& payLine, const std::vector<SlotSymbol*>& cells);
};

}  // namespace Sorvo
