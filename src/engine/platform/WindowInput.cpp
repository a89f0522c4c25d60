/*
 * Turns SDL events into calls on Input, with keys as the engine's codes and positions as screen
 * pixels counted from the bottom left. FeedInput picks the handler by event type. Mouse and finger
 * positions both reach ToScreen as fractions of the window, so the vertical flip and the scaling
 * to the screen's size are done in one place. Nothing is kept between events.
 */
#include "engine/platform/WindowInput.h"

#include "engine/base/Math.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"

#include <SDL.h>

namespace WendraGame {

namespace {

constexpr std::pair<SDL_Keycode, KeyCode> NAMED_KEYS[] = {
    {SDLK_KP_0, KeyCode::Keypad0},
    {SDLK_KP_PERIOD, KeyCode::KeypadPeriod},
    {SDLK_KP_DIVIDE, KeyCode::KeypadDivide},
    {SDLK_KP_MULTIPLY, KeyCode::KeypadMultiply},
    {SDLK_KP_MINUS, KeyCode::KeypadMinus},
    {SDLK_KP_PLUS, KeyCode::KeypadPlus},
    {SDLK_KP_ENTER, KeyCode::KeypadEnter},
    {SDLK_UP, KeyCode::UpArrow},
    {SDLK_DOWN, KeyCode::DownArrow},
    {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_LEFT, KeyCode::LeftArrow},
    {SDLK_INSERT, KeyCode::Insert},
    {SDLK_HOME, KeyCode::Home},
    {SDLK_END, KeyCode::End},
    {SDLK_PAGEUP, KeyCode::PageUp},
    {SDLK_PAGEDOWN, KeyCode::PageDown},
    {SDLK_RSHIFT, KeyCode::RightShift},
    {SDLK_LSHIFT, KeyCode::LeftShift},
    {SDLK_RCTRL, KeyCode::RightControl},
    {SDLK_LCTRL, KeyCode::LeftControl},
    {SDLK_RALT, KeyCode::RightAlt},
    {SDLK_LALT, KeyCode::LeftAlt},
    {SDLK_RGUI, KeyCode::RightCommand},
    {SDLK_LGUI, KeyCode::LeftCommand},
    {SDLK_APPLICATION, KeyCode::Menu},
    {SDLK_MENU, KeyCode::Menu},
    {SDLK_AC_BACK, KeyCode::Escape},
};

// Keys up to SDLK_DELETE keep their number, so KeyCode must agree with SDL there: SDLK_a, 97,
// becomes KeyCode 97. A key that neither the ranges nor the table cover becomes None, which
// FeedInput drops.
KeyCode ToKeyCode(SDL_Keycode key) {
    const auto after = [](KeyCode first, int steps) { return static_cast<KeyCode>(static_cast<int>(first) + steps); };
    if (key > 0 && key <= SDLK_DELETE) return static_cast<KeyCode>(key);
    if (key >= SDLK_F1 && key <= SDLK_F12) return after(KeyCode::F1, key - SDLK_F1);
    // SDL numbers keypad 1 to 9 in a row and 0 after 9, so 0 stands in the table instead.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return after(KeyCode::Keypad1, key - SDLK_KP_1);
    const auto named = std::ranges::find(NAMED_KEYS, key, &std::pair<SDL_Keycode, KeyCode>::first);
    return named == std::end(NAMED_KEYS) ? KeyCode::None : named->second;
}

/// From fractions of the window, counted from its top left corner.
Vec2 ToScreen(float x, float y) {
    return Vec2(x, 1 - y) * Vec2(Screen::Width(), Screen::Height());
}

void FeedMousePosition(int x, int y, SDL_Window& window) {
    glm::ivec2 size;
    SDL_GetWindowSize(&window, &size.x, &size.y);
    // Half a unit is added to aim at the pixel's centre: in a window 100 high on a screen of 200,
    // y = 0 gives 0.005 and so 199 from the bottom. A size of zero counts as 1, to avoid dividing
    // by it.
    const Vec2 fraction = (Vec2(x, y) + 0.5f) / Vec2(glm::max(size, 1));
    Input::FeedMouseMove(ToScreen(fraction.x, fraction.y));
}

void FeedMouseButton(const SDL_MouseButtonEvent& event, SDL_Window& window) {
    // The place in this list is the number Input gets: left 0, right 1, middle 2, whereas SDL
    // counts middle before right.
    constexpr Uint8 BUTTONS[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    const auto button = std::ranges::find(BUTTONS, event.button);
    if (button == std::end(BUTTONS)) return;
    // The position goes first, so that Input has the place of the click before the click itself.
    FeedMousePosition(event.x, event.y, window);
    Input::FeedMouseButton(static_cast<int>(button - BUTTONS), event.state == SDL_PRESSED);
}

void FeedFinger(const SDL_TouchFingerEvent& event, TouchPhase phase) {
    // A track pad reports fingers too, but they are not places on the screen.
    if (SDL_GetTouchDeviceType(event.touchId) != SDL_TOUCH_DEVICE_DIRECT) return;
    Input::FeedTouch(event.fingerId, phase, ToScreen(event.x, event.y));
}

}

void FeedInput(const SDL_Event& event, SDL_Window& window) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (const KeyCode key = ToKeyCode(event.key.keysym.sym); key != KeyCode::None) {
            Input::FeedKey(key, event.type == SDL_KEYDOWN);
        }
        break;
    case SDL_TEXTINPUT: Input::FeedText(event.text.text); break;
    case SDL_MOUSEMOTION: FeedMousePosition(event.motion.x, event.motion.y, window); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: FeedMouseButton(event.button, window); break;
    case SDL_MOUSEWHEEL: Input::FeedWheel({event.wheel.preciseX, event.wheel.preciseY}); break;
    case SDL_FINGERDOWN: FeedFinger(event.tfinger, TouchPhase::Began); break;
    case SDL_FINGERMOTION: FeedFinger(event.tfinger, TouchPhase::Moved); break;
    case SDL_FINGERUP: FeedFinger(event.tfinger, TouchPhase::Ended); break;
    }
}

}
