#include "game/windows/window_opions.h"

namespace Sorvo {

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
    return std::nullopt;
}

}  // namespace Sorvo
