#pragma once
// What the spin cycle and the win show ask of a pay line on screen: its read points over the reels,
// whether it is played, what its read points show (the check that the reels show what was
// evaluated), and its drawing. The scene's line component implements the drawing; the machine
// builder creates it by its content name, "LineBehavior".
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "game/core/pay_line.h"
#include "game/core/win_data.h"

namespace Sorvo {

class RayCaster;
class ReelTile;

// How a built line is drawn: the corners of its path and the look of its dots.
struct LineDrawing {
    std::vector<eng::Vec3> keyDots;  // world positions, in path order
    std::shared_ptr<eng::Sprite> dotSprite;
    std::shared_ptr<eng::Material> dotMaterial;
    int dotSortingLayerID = 0;
    float dotDistance = 2;
    std::optional<eng::Color> dotColor;  // none: the line's own
};

class PayLineView : public eng::Component {
public:
    std::vector<eng::Ref<RayCaster>> rayCasters;  // element i lies on reel i
    std::optional<WinData> win;                   // what the read points showed at the last check
    bool isSelected = false;

    bool IsSelected() const { return isSelected; }
    void SetSelected(bool selected) { isSelected = selected; }
    bool IsWinningLine() const { return win.has_value(); }
    int WonSpins() const { return win ? win->FreeSpins() : 0; }
    int WonCoins() const { return win ? win->Pay() : 0; }

    // Keeps the best entry of payTable that the tiles under the read points match
    // (PayLine::Matches, WinReplaces).
    void FindWin(const std::vector<PayLine>& payTable);
    // Matches one entry against the tiles under the read points; none on the first mismatch.
    std::optional<WinData> GetPayLineWin(const PayLine* payLine) const;
    void ResetLineWinning() { win.reset(); }

    // Drawing.
    virtual void SetLineVisible(bool visible) = 0;
    virtual void LineFlashing(bool flashing) = 0;
    // Stops a running burn (without its callback) and hides the dots; with burn, burns anew.
    virtual void LineBurn(bool burn, float burnDelay, std::function<void()> completeCallBack) = 0;
    // Lays out a line the machine builder made: its key dots as children, its dots' look.
    virtual void Draw(const LineDrawing& drawing) = 0;

private:
    // The win of an entry that matches cells (the tiles under the read points, in reel order):
    // the tiles of its named cells.
    static WinData WinOf(const PayLine& payLine, const std::vector<ReelTile*>& cells);
};

}  // namespace Sorvo
