// The browser build: the game on the page's canvas (index.html), one animation frame at a time.
// The first scene's content packages are in memory before main runs (the page fetches them); a
// machine's come when it is first opened, and the music after the first frame.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "app/frame_loop.h"
#include "app/startup.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/assets.h"
#include "engine/content/content_error.h"
#include "engine/content/scene_manager.h"
#include "engine/core/world.h"
#include "engine/platform/video.h"
#include "engine/platform/web/web_page.h"
#include "engine/render/camera.h"
#include "engine/render/frame_renderer.h"
#include "engine/services/log.h"
#include "engine/ui/rect_transform.h"
#include "game/audio/sound_master_controller.h"
#include "game/core/slot_controller.h"
#include "game/player/slot_player.h"

namespace {

// What lives as long as the page.
struct WebGame {
    app::Session session;
    std::unique_ptr<eng::Video> video;
    eng::World world;
    std::unique_ptr<app::FrameLoop> loop;
    uint64_t frames = 0;
    uint64_t drawnFrames = 0;  // frames that drew something new
    double workSeconds = 0;    // summed over the drawn frames
    bool soundsHere = false;   // the packages fetched after the first frame have arrived
    bool held = false;         // the page held the game still last frame
};
WebGame* g_game = nullptr;

// The background music's content reference: the one deferred file a running scene waits for.
constexpr const char* kMusicRef = "sounds/music_loop.wav";

// clang-format off
// The URL the page names for a content file fetched after the first frame (named after its
// content); a malloc'd copy, empty when the page names none.
EM_JS(char*, sorvo_later_url, (const char* ref), {
    var text = window.sorvoLaterUrl ? window.sorvoLaterUrl(UTF8ToString(ref)) : "";
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
// Whether the page holds the game still (its picture hidden behind the rotate note).
EM_JS(int, sorvo_page_holds, (), {
    return window.sorvoHeld && window.sorvoHeld() ? 1 : 0;
});
// clang-format on

// The content files left out of the packages (SORVO_WEB_DEFERRED), by content reference.
std::vector<std::string> DeferredRefs() {
    std::vector<std::string> refs;
    std::istringstream list(SORVO_WEB_DEFERRED);
    for (std::string ref; std::getline(list, ref, ';');)
        if (!ref.empty()) refs.push_back(ref);
    return refs;
}

// The content files left out of the package, fetched after the first frame.
void FetchDeferredContent() {
    for (const std::string& ref : DeferredRefs()) {
        char* named = sorvo_later_url(ref.c_str());
        const std::string url = named;
        std::free(named);
        if (url.empty()) {
            eng::LogWarning("content: the page names no download for " + ref);
            continue;
        }
        emscripten_async_wget(
            url.c_str(), eng::Assets::PathOf(ref).c_str(),
            [](const char* file) {
                eng::Log(std::string("content: fetched ") + file);
                // The scene that started before the music arrived gets it now; later scenes
                // load it as usual.
                Sorvo::SoundMasterController* sound = Sorvo::SoundMasterController::Instance.Get();
                if (sound && !sound->bkgMusic) {
                    sound->bkgMusic = eng::Assets::Load<eng::AudioClip>(kMusicRef);
                    if (sound->bkgMusic) sound->UpdateLevelBkgMusik();
                }
            },
            [](const char* file) {
                eng::LogWarning(std::string("content: cannot fetch ") + file);
            });
    }
}

// clang-format off
// The files of the packages the page fetches after the first frame (the sounds), one a line.
EM_JS(char*, sorvo_background_files, (), {
    var text = window.sorvoBackgroundFiles ? window.sorvoBackgroundFiles() : "";
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
EM_JS(int, sorvo_background_ready, (), {
    return window.sorvoBackgroundReady && window.sorvoBackgroundReady() ? 1 : 0;
});
// The page's ?scene=NAME, as the desktop's --scene NAME; a malloc'd copy, or 0 without one.
EM_JS(char*, sorvo_query_scene, (), {
    var name = new URLSearchParams(window.location.search).get("scene");
    if (!name) return 0;
    var size = lengthBytesUTF8(name) + 1;
    var out = _malloc(size);
    stringToUTF8(name, out, size);
    return out;
});
// clang-format on

// The sound master of a scene that started before the sounds arrived has its effects empty: they
// are loaded now from the fields of the prefab that made it (a scene opened later loads them as
// usual, and the page makes every scene after the first wait for them).
void LoadArrivedSounds() {
    Sorvo::SoundMasterController* sound = Sorvo::SoundMasterController::Instance.Get();
    std::string text;
    if (!sound || !eng::Assets::ReadText("prefabs/sound_master.json", &text, nullptr)) return;
    const nlohmann::json prefab = nlohmann::json::parse(text, nullptr, false);
    if (!prefab.is_object() || !prefab.contains("objects")) return;
    for (const nlohmann::json& object : prefab["objects"]) {
        if (!object.is_object() || !object.contains("components")) continue;
        for (const nlohmann::json& component : object["components"]) {
            if (!component.is_object() || component.value("type", "") != "SoundMasterController")
                continue;
            int loaded = 0;
            auto load = [&](const char* name, auto& field) {
                if constexpr (std::is_same_v<std::decay_t<decltype(field)>,
                                             Sorvo::SoundMasterController::Clip>) {
                    auto ref = component.find(name);
                    if (field || ref == component.end() || !ref->is_string()) return;
                    if ((field = eng::Assets::Load<eng::AudioClip>(ref->get<std::string>())))
                        ++loaded;
                }
            };
            sound->Fields(load);
            if (loaded) eng::Log("content: " + std::to_string(loaded) + " sounds arrived");
        }
    }
}

void Stop(const std::string& message) {
    eng::LogError(message);
    eng::ShowPageError(message);
    emscripten_cancel_main_loop();
}

void RunFrame() {
    // Held, the game stands still: no step, so spins, timers and tweens wait where they are, and
    // the next frame after it steps as if it followed at once.
    if (sorvo_page_holds()) {
        g_game->held = true;
        return;
    }
    if (g_game->held) {
        g_game->held = false;
        g_game->loop->ResumeAfterHold();
    }
    try {
        g_game->loop->Frame();
    } catch (const eng::ContentError& e) {
        Stop(e.what());
        return;
    } catch (const std::exception& e) {
        Stop(std::string("the game stopped: ") + e.what());
        return;
    }
    if (g_game->loop->lastFrameDrawn()) {
        ++g_game->drawnFrames;
        g_game->workSeconds += g_game->loop->lastWorkSeconds();
    }
    if (!g_game->soundsHere && g_game->frames > 0 && sorvo_background_ready()) {
        g_game->soundsHere = true;
        LoadArrivedSounds();
    }
    if (++g_game->frames == 1) {
        eng::NotifyFirstFrame();
        FetchDeferredContent();
    }
}

}  // namespace

// For the page and its tests: the game's state, and where an object is on the page.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* sorvo_probe() {
    static std::string text;
    nlohmann::json j;
    if (g_game) {
        j["frames"] = g_game->frames;
        j["drawnFrames"] = g_game->drawnFrames;
        j["workMs"] =
            g_game->drawnFrames ? 1000.0 * g_game->workSeconds / g_game->drawnFrames : 0.0;
        j["scene"] = eng::SceneManager::ActiveScene().name;
        j["pixels"] = {g_game->video->pixelWidth(), g_game->video->pixelHeight()};
        j["buildList"] = nlohmann::json::array();
        for (const eng::SceneInfo& scene : eng::SceneManager::BuildList())
            j["buildList"].push_back(scene.name);
        if (Sorvo::SoundMasterController* sound = Sorvo::SoundMasterController::Instance.Get())
            j["music"] = sound->bkgMusic != nullptr && sound->aSbkg && sound->aSbkg->isPlaying();
        if (Sorvo::SlotPlayer* player = Sorvo::SlotPlayer::Instance.Get()) {
            j["balance"] = player->Coins();
            j["bet"] = player->TotalBet();
            j["lines"] = player->SelectedLinesCount();
        }
        if (Sorvo::SlotController* sc = Sorvo::SlotController::Instance.Get()) {
            j["spins"] = sc->spinCount;
            j["spinning"] = sc->slotsRunned;
        }
    }
    text = j.dump();
    return text.c_str();
}

// The centre of the object at `path` ("SlotHUD/HUD/Bottom/Spin") in CSS pixels from the page's top
// left, as {"x":..,"y":..}; {} when there is no such object.
EMSCRIPTEN_KEEPALIVE const char* sorvo_locate(const char* path) {
    static std::string text;
    nlohmann::json j = nlohmann::json::object();
    eng::GameObject* object = g_game ? g_game->world.Find(path) : nullptr;
    if (object) {
        eng::Vec3 centre;
        if (auto* rect = object->GetComponent<eng::RectTransform>()) {
            eng::Vec3 c[4];
            rect->GetWorldCorners(c);  // overlay UI lives in screen pixels
            centre = (c[0] + c[2]) * 0.5f;
        } else if (eng::Camera* camera = eng::Camera::main()) {
            centre = camera->WorldToScreenPoint(object->transform().position());
        }
        double cssWidth = 0, cssHeight = 0;
        emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
        double scale = cssWidth / g_game->video->pixelWidth();
        j["x"] = centre.x * scale;
        j["y"] = (g_game->video->pixelHeight() - centre.y) * scale;
    }
    text = j.dump();
    return text.c_str();
}

}  // extern "C"

int main() {
    g_game = new WebGame();  // never freed: the page ends the game by closing
    app::AppOptions options;
    if (char* scene = sorvo_query_scene()) {
        options.scene = scene;
        std::free(scene);
    }
    std::vector<std::string> later = DeferredRefs();
    char* background = sorvo_background_files();
    std::istringstream files(background);
    std::free(background);
    for (std::string path; std::getline(files, path);)
        if (!path.empty()) later.push_back(path);
    eng::Assets::SetArrivesLater(later);
    std::string error;
    if (!app::StartSession(options, g_game->session, &error)) {
        eng::ShowPageError(error);
        return 1;
    }
    g_game->video = eng::CreateVideo(eng::VideoOptions{}, &error);
    if (!g_game->video) {
        eng::ShowPageError("WebGL is not available: " + error);
        return 1;
    }
    eng::Screen::SetSize(g_game->video->pixelWidth(), g_game->video->pixelHeight());
    // Silent until the first tap: the page's sound may start only from the player's gesture.
    eng::FollowPageForSound([] {
        eng::StartAudio(eng::AudioBackendKind::Device);
        // The music began on the silent backend; it starts again on the device.
        if (Sorvo::SoundMasterController* sound = Sorvo::SoundMasterController::Instance.Get())
            sound->UpdateLevelBkgMusik();
    });
    eng::FrameRenderer& frames = eng::FrameRenderer::Of(g_game->world);
    frames.SetOutput(&g_game->video->renderer());
    frames.SetSkipUnchangedFrames(true);  // an idle game leaves the page's last picture up
    try {
        eng::SceneManager::LoadScene(g_game->world, app::SceneToOpen(options));
    } catch (const eng::ContentError& e) {
        eng::ShowPageError(e.what());
        return 1;
    }
    g_game->loop = std::make_unique<app::FrameLoop>(g_game->world, *g_game->video, false);
    // The browser's own pace (its animation frames); main returns and the page keeps the game.
    emscripten_set_main_loop(RunFrame, 0, false);
    return 0;
}
