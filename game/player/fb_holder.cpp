/*
 * Defines the login state shared by the whole program and keeps one flag between runs as an
 * integer in the settings store.
 */
#include "game/player/fb_holder.h"

#include "engine/content/registry.h"
#include "engine/services/settings.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::FBholder)

namespace {
constexpr const char* kLastLoginedKey = "_fblastlogined_";
}

eng::Ref<FBholder> FBholder::Instance;
FBState FBholder::fbState = FBState::Free;
std::function<void(bool, std::string)> FBholder::LoginEvent;
std::function<void(bool, bool, std::string)> FBholder::LoginPublishEvent;
std::function<void()> FBholder::LogoutEvent;

// A query can write to the store, since a missing key is created first. A stored value above 0
// counts as logged in.
bool FBholder::LastSessionLogined() {
    eng::SettingsStore& store = eng::Settings();
    if (!store.HasKey(kLastLoginedKey)) store.SetInt(kLastLoginedKey, 0);
    return store.GetInt(kLastLoginedKey, 0) > 0;
}

void FBholder::SetLastSessionLogined(bool logined) {
    eng::Settings().SetInt(kLastLoginedKey, logined ? 1 : 0);
}

}  // namespace Sorvo
