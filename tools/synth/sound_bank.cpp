/*
 * Maps each output name to the function that renders it, and renders one entry on request.
 */
#include "tools/synth/sound_bank.h"

#include <array>
#include <string>

#include "tools/synth/effects.h"
#include "tools/synth/music_loop.h"

namespace synth {

std::span<const SoundRecipe> SoundRecipes() {
    // Static storage keeps the returned span valid after the call. A count larger than the list
    // would leave entries with null render pointers.
    static constexpr std::array<SoundRecipe, 12> kRecipes = {{
        {"click", Click},
        {"popup", PopUp},
        {"check", Check},
        {"screen_change", ScreenChange},
        {"coin_win", CoinWin},
        {"big_win", BigWin},
        {"level_up", LevelUp},
        {"reel_rotation", ReelRotation},
        {"reel_stop", ReelStop},
        {"lose", Lose},
        {"lamp", Lamp},
        {"music_loop", MusicLoop},
    }};
    return kRecipes;
}

Sound RenderSound(const SoundRecipe& recipe) {
    Sound sound = recipe.render();
    sound.name = std::string(recipe.name);
    return sound;
}

}  // namespace synth
