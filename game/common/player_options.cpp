#include "game/common/player_options.h"

#include "engine/services/settings.h"

namespace Sorvo {

namespace {

// Any value but 0 counts as on, as with the sound switches; a missing key is off.
bool Flag(const char* key) {
    return eng::Settings().GetInt(key, 0) != 0;
}

void SetFlag(const char* key, bool on) {
    eng::Settings().SetInt(key, on ? 1 : 0);
}

}  // namespace

bool PlayerOptions::QuickStop() {
    return Flag(kQuickStopKey);
}

void PlayerOptions::SetQuickStop(bool on) {
    SetFlag(kQuickStopKey, on);
}

bool PlayerOptions::Turbo() {
    return Flag(kTurboKey);
}

void PlayerOptions::SetTurbo(bool on) {
    SetFlag(kTurboKey, on);
}

bool PlayerOptions::Calm() {
    return Flag(kCalmKey);
}

void PlayerOptions::SetCalm(bool on) {
    SetFlag(kCalmKey, on);
}

}  // namespace Sorvo
