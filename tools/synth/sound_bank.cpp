/*
 * Ties each file stem to the function that renders it; the tool walks the table in order, and each
 * result is stamped with its stem before it is written.
 */
#include "tools/synth/sound_bank.h"

#include <array>
#include <string>

#include "tools/synth/coral_cove_effects.h"
#include "tools/synth/effects.h"
#include "tools/synth/music_loop.h"

namespace synth {

std::span<const SoundRecipe> SoundRecipes() {
    // Static storage keeps the returned span valid after the call. Change the size with the
    // entries: one too large still compiles and leaves a null `render` for RenderSound to call.
    static constexpr std::array<SoundRecipe, 17> kRecipes = {{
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
        {"cove_win", CoveWin},
        {"cove_wild_expand", CoveWildExpand},
        {"cove_multiplier", CoveMultiplier},
        {"cove_free_spins_start", CoveFreeSpinsStart},
        {"cove_free_spins_end", CoveFreeSpinsEnd},
    }};
    return kRecipes;
}

Sound RenderSound(const SoundRecipe& recipe) {
    Sound sound = recipe.render();
    // Replaces whatever name the render function set, so the table alone decides the file stem.
    sound.name = std::string(recipe.name);
    return sound;
}

}  // namespace synth
