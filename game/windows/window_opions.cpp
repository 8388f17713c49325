/*
 * Computes where a panel goes for a named place and finds the first unusable value in a window's
 * options. Both functions depend on their arguments alone and answer with an optional, where none
 * means "not decided by the rectangle" for a place and "nothing wrong" for a check.
 */
#include "game/windows/window_opions.h"

#include <utility>

namespace Sorvo {

// The point is the panel's centre, hence the half sizes. With L = 0 and w = 20, LeftMiddleOut
// gives x = -10 (the panel spans -20 to 0) and LeftMiddleIn gives x = 10 (0 to 20). Y grows
// upwards, so B is below T.
std::optional<eng::Vec3> PlaceByRect(Position place, float L, float B, float R, float T, float w,
                                     float h, float z) {
    const float midX = (L + R) / 2, midY = (B + T) / 2;
    switch (place) {
        case Position::LeftMiddleOut:
            return eng::Vec3{L - w / 2, midY, z};
        case Position::RightMiddleOut:
            return eng::Vec3{R + w / 2, midY, z};
        case Position::MiddleBottomOut:
            return eng::Vec3{midX, B - h / 2, z};
        case Position::MiddleTopOut:
            return eng::Vec3{midX, T + h / 2, z};
        case Position::LeftMiddleIn:
            return eng::Vec3{L + w / 2, midY, z};
        case Position::RightMiddleIn:
            return eng::Vec3{R - w / 2, midY, z};
        case Position::MiddleBottomIn:
            return eng::Vec3{midX, B + h / 2, z};
        case Position::MiddleTopIn:
            return eng::Vec3{midX, T - h / 2, z};
        case Position::Center:
            return eng::Vec3{midX, midY, z};
        case Position::CustomPosition:
        case Position::AsIs:
            break;
    }
    // A value outside the enumeration matches no case and ends here too.
    return std::nullopt;
}

}  // namespace Sorvo

namespace Sorvo {

namespace {

bool InRange(int value, int last) {
    return value >= 0 && value <= last;
}

}  // namespace

std::optional<OptionsProblem> FindProblem(const WindowOpions& o) {
    const char* anim = "expected 0 (AlphaFade), 1 (Move) or 2 (Scale)";
    const char* place = "expected a place from 0 to 10";
    const char* scale = "expected a scale type from 0 to 6";
    // Every condition is evaluated while the array is built, so each optional must be tested
    // before it is dereferenced. The order decides what is reported: a Move without inMoveAnim
    // wins over a bad instantiatePosition. Settings that are present are range-checked even if
    // their animation is not selected.
    const std::pair<bool, OptionsProblem> checks[] = {
        {!InRange(static_cast<int>(o.inAnim), 2), {"inAnim", anim}},
        {!InRange(static_cast<int>(o.outAnim), 2), {"outAnim", anim}},
        {o.inAnim == WinAnimType::Move && !o.inMoveAnim,
         {"inMoveAnim", "needed when inAnim is 1 (Move)"}},
        {o.outAnim == WinAnimType::Move && !o.outMoveAnim,
         {"outMoveAnim", "needed when outAnim is 1 (Move)"}},
        {o.inAnim == WinAnimType::Scale && !o.inScaleAnim,
         {"inScaleAnim", "needed when inAnim is 2 (Scale)"}},
        {o.outAnim == WinAnimType::Scale && !o.outScaleAnim,
         {"outScaleAnim", "needed when outAnim is 2 (Scale)"}},
        {!InRange(static_cast<int>(o.instantiatePosition), 10), {"instantiatePosition", place}},
        {o.inMoveAnim && !InRange(static_cast<int>(o.inMoveAnim->toPosition), 10),
         {"inMoveAnim.toPosition", place}},
        {o.outMoveAnim && !InRange(static_cast<int>(o.outMoveAnim->toPosition), 10),
         {"outMoveAnim.toPosition", place}},
        {o.inScaleAnim && !InRange(static_cast<int>(o.inScaleAnim->scaleType), 6),
         {"inScaleAnim.scaleType", scale}},
        {o.outScaleAnim && !InRange(static_cast<int>(o.outScaleAnim->scaleType), 6),
         {"outScaleAnim.scaleType", scale}},
    };
    for (const auto& [bad, problem] : checks)
        if (bad) return problem;
    return std::nullopt;
}

}  // namespace Sorvo
