#pragma once

namespace WendraGame {

/// A key of the keyboard. Keys that type a character have the code of that character, in lower case.
enum class KeyCode {
    // clang-format off
    None = 0, Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32,
    Plus = '+', Comma = ',', Minus = '-', Period = '.', Slash = '/', Equals = '=', Backslash = '\\', BackQuote = '`',
    Alpha0 = '0', Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 'a', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPeriod, KeypadDivide, KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEnter,
    UpArrow = 273, DownArrow, RightArrow, LeftArrow, Insert, Home, End, PageUp, PageDown,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    RightShift = 303, LeftShift, RightControl, LeftControl, RightAlt, LeftAlt, RightCommand, LeftCommand,
    Menu,
    // clang-format on
};

constexpr int KEY_CODE_COUNT = static_cast<int>(KeyCode::Menu) + 1;

}
