/*
 * Feeds hand-made SDL events to the translator and checks the platform events it appends to the
 * caller's vector. The mouse is pointer 0 and fingers are numbered from 1; both end up in drawable
 * pixels with y counted from the bottom. The return value tells whether an event was turned into
 * input. The translator remembers the window size and which pointers are down, so the order of
 * calls within a test matters.
 */
#include "engine/platform/sdl/sdl_input.h"

#include <gtest/gtest.h>

#include <SDL2/SDL_touch.h>

namespace eng {
namespace {

using T = PlatformEventType;

SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Unlike the mouse helper, x and y are fractions of the window from its top left, as SDL reports
// touches.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 3) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST(SdlInputTest, MouseBecomesPointerZeroInDrawablePixelsFromTheBottom) {
    SdlInputTranslator sdl;
    sdl.SetWindowSize(400, 300, 800, 600);  // a high-density display: two pixels per point
    std::vector<PlatformEvent> out;
    EXPECT_TRUE(sdl.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0), out));
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 399;
    move.motion.y = 299;
    EXPECT_TRUE(sdl.Translate(move, out));
    EXPECT_TRUE(sdl.Translate(MouseButton(SDL_MOUSEBUTTONUP, 100, 150), out));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].type, T::PointerDown);
    EXPECT_EQ(out[0].pointerId, 0);
    EXPECT_FLOAT_EQ(out[0].x, 1);  // the centre of the top-left point
    EXPECT_FLOAT_EQ(out[0].y, 599);
    EXPECT_EQ(out[1].type, T::PointerMove);
    EXPECT_FLOAT_EQ(out[1].x, 799);
    EXPECT_FLOAT_EQ(out[1].y, 1);
    EXPECT_EQ(out[2].type, T::PointerUp);
    // Window point (100, 150) is taken at its centre and scaled by two: x = 100.5 * 2 = 201, and y
    // = 600 - 150.5 * 2 = 299.
    EXPECT_FLOAT_EQ(out[2].x, 201);
    EXPECT_FLOAT_EQ(out[2].y, 299);
}

TEST(SdlInputTest, IgnoresOtherButtonsEchoesOfTouchesAndUnpairedReleases) {
    SdlInputTranslator sdl;
    sdl.SetWindowSize(800, 600, 800, 600);
    std::vector<PlatformEvent> out;
    EXPECT_FALSE(sdl.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), out));
    // SDL can also report a touch as a mouse event marked with this id. Accepting it would press
    // twice for one finger.
    EXPECT_FALSE(sdl.Translate(
        MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), out));
    EXPECT_FALSE(
        sdl.Translate(MouseButton(SDL_MOUSEBUTTONUP, 5, 5), out));  // pressed outside the window
    // The reverse echo: a touch event that SDL made from the mouse.
    EXPECT_FALSE(sdl.Translate(FingerEvent(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), out));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(sdl.Translate(quit, out));
    EXPECT_TRUE(out.empty());
}

TEST(SdlInputTest, FingersGetTheLowestFreeIdFromOneAndScreenPositions) {
    SdlInputTranslator sdl;
    sdl.SetWindowSize(800, 600, 800, 600);
    std::vector<PlatformEvent> out;
    // This finger id does not fit in 32 bits, yet the pointer id must be small. The position
    // becomes 0.25 * 800 = 200 and (1 - 0.25) * 600 = 450.
    sdl.Translate(FingerEvent(SDL_FINGERDOWN, 0x7fff'0000'1234, 0.25f, 0.25f), out);
    sdl.Translate(FingerEvent(SDL_FINGERDOWN, 55, 0.5f, 1.0f), out);
    sdl.Translate(FingerEvent(SDL_FINGERUP, 0x7fff'0000'1234, 0.25f, 0.25f), out);
    sdl.Translate(FingerEvent(SDL_FINGERDOWN, 77, 0, 0), out);  // takes the freed id 1
    // Finger 55 keeps id 2 although id 1 was freed and taken again in the meantime.
    sdl.Translate(FingerEvent(SDL_FINGERMOTION, 55, 0.75f, 0.5f), out);
    EXPECT_FALSE(sdl.Translate(FingerEvent(SDL_FINGERMOTION, 99, 0, 0), out));  // never pressed
    ASSERT_EQ(out.size(), 5u);
    struct Want {
        T type;
        int id;
        float x, y;
    } want[] = {{T::PointerDown, 1, 200, 450},
                {T::PointerDown, 2, 400, 0},
                {T::PointerUp, 1, 200, 450},
                {T::PointerDown, 1, 0, 600},
                {T::PointerMove, 2, 600, 300}};
    for (size_t i = 0; i < out.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out[i].type, want[i].type);
        EXPECT_EQ(out[i].pointerId, want[i].id);
        EXPECT_FLOAT_EQ(out[i].x, want[i].x);
        EXPECT_FLOAT_EQ(out[i].y, want[i].y);
    }
    // Fingers 55 and 77 are still down; the motion of the unknown finger 99 did not register it.
    EXPECT_EQ(sdl.activeTouchCount(), 2u);
}

TEST(SdlInputTest, KeysAndLeavingTheWindow) {
    SdlInputTranslator sdl;
    std::vector<PlatformEvent> out;
    auto key = [&](Uint32 type, SDL_Keycode code) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        return sdl.Translate(e, out);
    };
    EXPECT_TRUE(key(SDL_KEYDOWN, SDLK_SPACE));
    EXPECT_TRUE(key(SDL_KEYUP, SDLK_ESCAPE));
    EXPECT_TRUE(key(SDL_KEYDOWN, SDLK_KP_ENTER));
    EXPECT_TRUE(key(SDL_KEYDOWN, SDLK_AC_BACK));
    EXPECT_FALSE(key(SDL_KEYDOWN, SDLK_F1));
    // Five keys were sent, but F1 has no translation and adds nothing.
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].type, T::KeyDown);
    EXPECT_EQ(out[0].key, ' ');
    EXPECT_EQ(out[1].type, T::KeyUp);
    EXPECT_EQ(out[1].key, kKeyEscape);
    // The keypad's Enter arrives as a carriage return.
    EXPECT_EQ(out[2].key, '\r');
    EXPECT_EQ(out[3].key, kKeyBack);

    out.clear();
    SDL_Event leave{};
    leave.type = SDL_WINDOWEVENT;
    leave.window.event = SDL_WINDOWEVENT_LEAVE;
    EXPECT_TRUE(sdl.Translate(leave, out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, T::PointerMove);  // to nowhere on the screen
    // Only the sign is checked: a negative x lies left of the screen whatever the window size,
    // which this test never sets.
    EXPECT_LT(out[0].x, 0);
}

}  // namespace
}  // namespace eng
