#pragma once
// How a window is placed when it is created and how it opens and closes: plain option records set
// per window in content (a window template's GuiFader_v2 carries them).
#include <optional>

#include "engine/core/math.h"

namespace Sorvo {

enum class WinAnimType : int { AlphaFade = 0, Move = 1, Scale = 2 };

// Places relative to the window's rectangle: "Out" ones put the panel just outside an edge, "In"
// ones just inside it.
enum class Position : int {
    LeftMiddleOut = 0,
    RightMiddleOut = 1,
    MiddleBottomOut = 2,
    MiddleTopOut = 3,
    LeftMiddleIn = 4,
    RightMiddleIn = 5,
    MiddleBottomIn = 6,
    MiddleTopIn = 7,
    CustomPosition = 8,
    AsIs = 9,
    Center = 10,
};

// What stays in place while the panel scales: its centre, or the named edge.
enum class ScaleType : int {
    CenterXY = 0,
    CenterX = 1,
    CenterY = 2,
    Top = 3,
    Bottom = 4,
    Left = 5,
    Right = 6,
};

struct FadeAnim {
    float time = 0.2f;  // seconds

    template <class F>
    void Fields(F& f) {
        f("time", time);
    }
};

struct MoveAnim {
    Position toPosition = Position::AsIs;
    float time = 0.2f;           // seconds
    eng::Vec3 customPosition{};  // world
    bool useMask = false;        // move in to the mask's position instead of customPosition

    template <class F>
    void Fields(F& f) {
        f("toPosition", toPosition);
        f("time", time);
        f("customPosition", customPosition);
        f("useMask", useMask);
    }
};

struct ScaleAnim {
    ScaleType scaleType = ScaleType::CenterXY;
    float time = 0.2f;  // seconds

    template <class F>
    void Fields(F& f) {
        f("scaleType", scaleType);
        f("time", time);
    }
};

struct WindowOpions {
    WinAnimType inAnim = WinAnimType::AlphaFade;
    WinAnimType outAnim = WinAnimType::AlphaFade;
    std::optional<MoveAnim> inMoveAnim, outMoveAnim;
    std::optional<ScaleAnim> inScaleAnim, outScaleAnim;
    FadeAnim inFadeAnim, outFadeAnim;
    Position instantiatePosition = Position::LeftMiddleOut;
    eng::Vec2 position{};  // world; used with CustomPosition

    template <class F>
    void Fields(F& f) {
        f("inAnim", inAnim);
        f("outAnim", outAnim);
        f("inMoveAnim", inMoveAnim);
        f("outMoveAnim", outMoveAnim);
        f("inScaleAnim", inScaleAnim);
        f("outScaleAnim", outScaleAnim);
        f("inFadeAnim", inFadeAnim);
        f("outFadeAnim", outFadeAnim);
        f("instantiatePosition", instantiatePosition);
        f("position", position);
    }
};

// The first thing wrong with a set of options: a value outside its enumeration, or a move or scale
// transition without its settings.
struct OptionsProblem {
    const char* field;
    const char* what;
};
std::optional<OptionsProblem> FindProblem(const WindowOpions& options);

// The world point for one of the places measured from a rectangle (L, B, R, T world edges) and a
// panel of size w, h at depth z; none for CustomPosition and AsIs, which every caller resolves in
// its own way.
std::optional<eng::Vec3> PlaceByRect(Position place, float L, float B, float R, float T, float w,
                                     float h, float z);

}  // namespace Sorvo
