#pragma once
// Every sound the game loads, under the file name it loads it by.
#include <span>
#include <string_view>

#include "tools/synth/sound.h"

namespace synth {

struct SoundRecipe {
    std::string_view name;  // file stem
    Sound (*render)();
};

std::span<const SoundRecipe> SoundRecipes();

// Renders one recipe and gives the result the recipe's name.
Sound RenderSound(const SoundRecipe& recipe);

}  // namespace synth
