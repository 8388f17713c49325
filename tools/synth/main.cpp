// sorvo-synth OUTDIR: renders every game sound and writes it to OUTDIR as a 16-bit 44.1 kHz WAV.
// The output is the same on every run, so the build can treat the files as ordinary products.
#include <exception>
#include <filesystem>
#include <iostream>

#include "tools/synth/sound_bank.h"
#include "tools/synth/wav_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: sorvo-synth OUTDIR\n"
                     "Writes the game's synthesised sounds into OUTDIR as WAV files.\n";
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    try {
        std::filesystem::create_directories(outDir);
        for (const synth::SoundRecipe& recipe : synth::SoundRecipes())
            synth::WriteWav(outDir, synth::RenderSound(recipe));
    } catch (const std::exception& e) {
        std::cerr << "sorvo-synth: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
