#pragma once
// The small font the text tests lay out with, so their expected numbers can be worked by hand.
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/render/font.h"

namespace eng::testing_support {

// A font baked at 10 px: ascent 8, descent -2, line height 12; 'A' and 'B' advance 6 with a 4x8
// bitmap one pixel right of the pen; space advances 3; "AB" kerns by -1.
inline std::shared_ptr<Font> TestFont() {
    nlohmann::json doc = {
        {"size", 10},
        {"spread", 2},
        {"ascent", 8},
        {"descent", -2},
        {"lineHeight", 12},
        {"glyphs",
         {{{"code", 65}, {"advance", 6}, {"rect", {0, 0, 4, 8}}, {"offset", {1, 8}}},
          {{"code", 66}, {"advance", 6}, {"rect", {4, 0, 4, 8}}, {"offset", {1, 8}}},
          {{"code", 63}, {"advance", 5}, {"rect", {8, 0, 4, 8}}, {"offset", {0, 8}}},
          {{"code", 32}, {"advance", 3}, {"rect", {0, 0, 0, 0}}, {"offset", {0, 0}}}}},
        {"kerning", {{65, 66, -1}}},
    };
    return Font::FromJson(doc, "test", nullptr, 16, 8);
}

}  // namespace eng::testing_support
