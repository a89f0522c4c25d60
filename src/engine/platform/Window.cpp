#include "engine/platform/Window.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/WindowInput.h"
#include "engine/platform/X11Events.h"
#include "engine/platform/X11Pictures.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <chrono>
#include <thread>

namespace WendraGame {

namespace {

constexpr int MINIMUM_WIDTH = 480;
constexpr int MINIMUM_HEIGHT = 270;
/// What a run with no window takes its display to be.
constexpr Resolution ASSUMED_DISPLAY{1920, 1080, 60};

/// A run with no window still has a hidden one, once it draws, to carry the graphics context.
SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
bool shown = false;
bool damaged = true;

/// Set while the window is shown from pictures in main memory.
std::unique_ptr<X11Pictures> pictures;
/// Set while the window's events can be waited for.
std::unique_ptr<X11Events> eventWatch;
/// Whether the window's own buffer, unused while it is shown from main memory, kept its size from before a resize.
bool bufferStale = false;

/// A software renderer draws in main memory, so showing its pictures from there costs no more than a copy; with a
/// graphics card, reading them back would stall it.
bool DrawsInSoftware() {
    const auto renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view name = renderer ? renderer : "";
    return name.find("llvmpipe") != name.npos || name.find("softpipe") != name.npos;
}

int screenWidth = 1280;
int screenHeight = 720;
bool isFullScreen = false;
bool keepsAwake = true;
Screen::Orientations allowedOrientations = Screen::Orientations::Any;

[[noreturn]] void Fail(std::string_view problem) {
    const std::string detail = SDL_GetError();
    Window::Close();
    throw NotSupportedException(detail.empty() ? std::string(problem) : fmt::format("{} ({})", problem, detail));
}

void StartVideo() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("The game needs a display, and none could be opened.");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    // Frames are drawn into a texture and copied over, so the window itself needs only colour.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) {
        SDL_GL_SetAttribute(channel, 8);
    }
}

/// With no display SDL falls back on drivers that show nothing. They are fine only when asked for.
bool FellBackOnBlindDriver() {
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    return (driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER");
}

bool DisplayIsNamed() {
    const auto named = [](const char* variable) {
        const char* value = SDL_getenv(variable);
        return value && *value;
    };
    return named("DISPLAY") || named("WAYLAND_DISPLAY");
}

/// Starts video on the display, which may turn a connection away for a moment: an X server does so while it resets
/// after its last client has gone, and SDL then falls back on a driver that shows nothing. A display that is named is
/// tried for a few seconds before the game gives up on it.
void StartVideoOnTheDisplay() {
    constexpr int ATTEMPTS = 30;
    constexpr auto BETWEEN_ATTEMPTS = std::chrono::milliseconds(100);
    StartVideo();
    for (int attempt = 1; attempt < ATTEMPTS && FellBackOnBlindDriver() && DisplayIsNamed(); ++attempt) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        std::this_thread::sleep_for(BETWEEN_ATTEMPTS);
        StartVideo();
    }
}

void CreateWindowAndContext(const std::string& title, int width, int height, Uint32 flags) {
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_OPENGL | flags);
    context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) Fail("The game needs OpenGL ES 3.0, which this device's graphics driver does not offer.");
}

void UseSystemClipboard() {
    const auto read = [] {
        const std::unique_ptr<char, void (*)(void*)> text(SDL_GetClipboardText(), SDL_free);
        return std::string(text ? text.get() : "");
    };
    Input::UseClipboard(read, [](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
}

int Display() {
    return std::max(SDL_GetWindowDisplayIndex(window), 0);
}

void HandleWindowEvent(const SDL_WindowEvent& event, WindowEvents& events) {
    switch (event.event) {
    case SDL_WINDOWEVENT_MINIMIZED: events.minimised = true; break;
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        events.minimised = false;
        damaged = true;
        break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED: damaged = true; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: events.focused = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        events.focused = false;
        Input::FeedReleaseAll();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        damaged = true;
        bufferStale = pictures != nullptr;
        if (isFullScreen) break;
        screenWidth = std::max(Window::PixelWidth(), 1);
        screenHeight = std::max(Window::PixelHeight(), 1);
        break;
    }
}

}

void Window::Open(const std::string& title, int width, int height, bool fullScreen) {
    if (window) throw InvalidOperationException("The window must be opened before anything is drawn");
    // Input makes the first finger act as the mouse itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    StartVideoOnTheDisplay();
    if (FellBackOnBlindDriver()) {
        SDL_ClearError();
        Fail("The game needs a display, and none was found.");
    }
    CreateWindowAndContext(title, width, height, SDL_WINDOW_RESIZABLE);
    shown = true;
    damaged = true;
    if (DrawsInSoftware()) pictures = X11Pictures::For(window);
    eventWatch = X11Events::For(window);
    if (pictures)
        Log::Info("The window is shown in parts, where each picture was drawn anew{}",
                  pictures->SharesMemory() ? ", from memory shared with the X server" : "");
    SDL_SetWindowMinimumSize(window, MINIMUM_WIDTH, MINIMUM_HEIGHT);
    UseSystemClipboard();
    Screen::SetKeepAwake(keepsAwake);
    Screen::SetResolution(width, height, false);
    Screen::SetFullScreen(fullScreen);
}

void Window::Close() {
    pictures.reset();
    eventWatch.reset();
    bufferStale = false;
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    context = nullptr;
    window = nullptr;
    shown = false;
}

bool Window::IsOpen() {
    return shown;
}

void Window::SetTitle(const std::string& title) {
    if (shown) SDL_SetWindowTitle(window, title.c_str());
}

WindowEvents Window::PumpEvents() {
    WindowEvents events;
    SDL_Event event;
    while (shown && SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT: events.quit = true; break;
        case SDL_APP_WILLENTERBACKGROUND: events.minimised = true; break;
        case SDL_APP_DIDENTERFOREGROUND: events.minimised = false; break;
        case SDL_WINDOWEVENT: HandleWindowEvent(event.window, events); break;
        default: FeedInput(event, *window);
        }
    }
    return events;
}

bool Window::WaitForEvents(double seconds) {
    if (!shown || !eventWatch) return false;
    eventWatch->Wait(seconds);
    return true;
}

void Window::RequireContext() {
    if (context) return;
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // Nobody pumps events here, so an interrupt that SDL caught would be lost.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    StartVideo();
    CreateWindowAndContext("", 1, 1, SDL_WINDOW_HIDDEN);
}

int Window::PixelWidth() {
    int width = screenWidth;
    if (shown) SDL_GL_GetDrawableSize(window, &width, nullptr);
    return width;
}

int Window::PixelHeight() {
    int height = screenHeight;
    if (shown) SDL_GL_GetDrawableSize(window, nullptr, &height);
    return height;
}

void Window::Swap() {
    if (!shown) return;
    if (vSync != (SDL_GL_GetSwapInterval() != 0)) SDL_GL_SetSwapInterval(vSync ? 1 : 0);
    SDL_GL_SwapWindow(window);
    bufferStale = false;
}

void Window::FitBuffer() {
    // A swap makes the buffer take the window's size; it shows nothing new, since what follows is shown whole.
    if (shown && std::exchange(bufferStale, false)) SDL_GL_SwapWindow(window);
}

bool Window::ShowsParts() {
    return shown && pictures;
}

void Window::Show(std::span<const Rect> parts, std::span<const Color32> pixels) {
    if (ShowsParts()) pictures->Show(parts, pixels, PixelWidth(), PixelHeight());
}

bool Window::TakeDamage() {
    return std::exchange(damaged, false);
}

int Screen::Width() {
    return screenWidth;
}

int Screen::Height() {
    return screenHeight;
}

float Screen::Aspect() {
    return static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
}

float Screen::Dpi() {
    float dpi = 0;
    return shown && SDL_GetDisplayDPI(Display(), &dpi, nullptr, nullptr) == 0 ? dpi : 0;
}

bool Screen::FullScreen() {
    return isFullScreen;
}

void Screen::SetFullScreen(bool fullScreen) {
    if (fullScreen == isFullScreen) return;
    if (!shown) {
        isFullScreen = fullScreen;
    } else if (fullScreen) {
        SetResolution(CurrentResolution().width, CurrentResolution().height, true);
    } else {
        isFullScreen = false;
        SDL_SetWindowFullscreen(window, 0);
    }
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    if (width <= 0 || height <= 0) throw ArgumentException(fmt::format("No screen is {}x{}", width, height));
    screenWidth = width;
    screenHeight = height;
    isFullScreen = fullScreen;
    if (!shown) return;
    SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!fullScreen) SDL_SetWindowSize(window, width, height);
}

Resolution Screen::CurrentResolution() {
    SDL_DisplayMode mode;
    if (!shown || SDL_GetDesktopDisplayMode(Display(), &mode) != 0) return ASSUMED_DISPLAY;
    return {mode.w, mode.h, mode.refresh_rate};
}

std::vector<Resolution> Screen::Resolutions() {
    if (!shown) return {{1024, 768, 60}, {1280, 720, 60}, {1600, 900, 60}, ASSUMED_DISPLAY};
    std::vector<Resolution> modes;
    for (int index = SDL_GetNumDisplayModes(Display()) - 1; index >= 0; index--) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(Display(), index, &mode) == 0) modes.push_back({mode.w, mode.h, mode.refresh_rate});
    }
    // Modes that differ only in their pixel format are one to us.
    modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
    if (modes.empty()) modes.push_back(CurrentResolution());
    return modes;
}

Screen::Orientations Screen::AllowedOrientations() {
    return allowedOrientations;
}

void Screen::SetAllowedOrientations(Orientations allowed) {
    allowedOrientations = allowed;
    constexpr const char* NAMES[] = {"LandscapeLeft LandscapeRight Portrait PortraitUpsideDown",
                                     "LandscapeLeft LandscapeRight", "Portrait PortraitUpsideDown"};
    SDL_SetHint(SDL_HINT_ORIENTATIONS, NAMES[static_cast<int>(allowed)]);
}

bool Screen::KeepAwake() {
    return keepsAwake;
}

void Screen::SetKeepAwake(bool keepAwake) {
    keepsAwake = keepAwake;
    if (shown) keepAwake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
}

}
