#include "engine/platform/Window.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/WindowInput.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <dlfcn.h>

#include <ranges>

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

/// Shows a part of the window's back buffer without swapping; null when the window's context cannot.
struct SubBufferCopy {
    using Copy = void (*)(void* display, unsigned long drawable, int x, int y, int width, int height);
    Copy copy = nullptr;
    void* display = nullptr;
    unsigned long drawable = 0;
};
SubBufferCopy subBuffer;

/// A software context on X keeps its back buffer where the window cannot see it, and can copy parts of it over.
/// That costs the part's size, where a swap would need the whole picture drawn into the buffer anew.
SubBufferCopy FindSubBufferCopy() {
    if (std::string_view(SDL_GetCurrentVideoDriver()) != "x11") return {};
    // Asked by name through SDL, an entry point that the context's library lacks may come back as a stub that
    // returns garbage; the library that SDL loaded for GLX is asked directly, and only if it is loaded at all.
    void* library = dlopen("libGL.so.1", RTLD_NOW | RTLD_NOLOAD);
    if (!library) return {};
    const auto find = [&](const char* name) { return dlsym(library, name); };
    using GetCurrent = void* (*)();
    const auto glxContext = reinterpret_cast<GetCurrent>(find("glXGetCurrentContext"));
    const auto glxDisplay = reinterpret_cast<GetCurrent>(find("glXGetCurrentDisplay"));
    const auto glxDrawable = reinterpret_cast<unsigned long (*)()>(find("glXGetCurrentDrawable"));
    const auto glxExtensions = reinterpret_cast<const char* (*)(void*, int)>(find("glXQueryExtensionsString"));
    const auto copy = reinterpret_cast<SubBufferCopy::Copy>(find("glXCopySubBufferMESA"));
    // SDL keeps the library loaded while its context lives.
    dlclose(library);
    // With an EGL context, GLX has none current.
    if (!glxContext || !glxDisplay || !glxDrawable || !glxExtensions || !copy || !glxContext()) return {};
    void* display = glxDisplay();
    const char* extensions = display ? glxExtensions(display, 0) : nullptr;
    if (!extensions) return {};
    bool offered = false;
    for (const auto word : std::string_view(extensions) | std::views::split(' ')) {
        offered = offered || std::string_view(word.begin(), word.end()) == "GLX_MESA_copy_sub_buffer";
    }
    // Only a software renderer keeps the buffer itself; a graphics card's driver may copy under the display's scan.
    const auto renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view name = renderer ? renderer : "";
    const bool software = name.find("llvmpipe") != name.npos || name.find("softpipe") != name.npos;
    if (!offered || !software) return {};
    return {copy, display, glxDrawable()};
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
        // A buffer that is never swapped keeps its old size, and the window would show the new picture cut and
        // shifted; a swap makes it take the window's size again before the whole picture is drawn into it.
        if (subBuffer.copy) SDL_GL_SwapWindow(window);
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
    StartVideo();
    if (FellBackOnBlindDriver()) {
        SDL_ClearError();
        Fail("The game needs a display, and none was found.");
    }
    CreateWindowAndContext(title, width, height, SDL_WINDOW_RESIZABLE);
    shown = true;
    damaged = true;
    subBuffer = FindSubBufferCopy();
    if (subBuffer.copy) Log::Info("The window is shown in parts, where each picture was drawn anew");
    SDL_SetWindowMinimumSize(window, MINIMUM_WIDTH, MINIMUM_HEIGHT);
    UseSystemClipboard();
    Screen::SetKeepAwake(keepsAwake);
    Screen::SetResolution(width, height, false);
    Screen::SetFullScreen(fullScreen);
}

void Window::Close() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    context = nullptr;
    window = nullptr;
    shown = false;
    subBuffer = {};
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
}

bool Window::ShowsParts() {
    return shown && subBuffer.copy;
}

void Window::Show(std::span<const Rect> parts) {
    if (!ShowsParts()) return Swap();
    if (parts.empty()) return subBuffer.copy(subBuffer.display, subBuffer.drawable, 0, 0, PixelWidth(), PixelHeight());
    for (const Rect& part : parts) {
        subBuffer.copy(subBuffer.display, subBuffer.drawable, static_cast<int>(part.x), static_cast<int>(part.y),
                       static_cast<int>(part.width), static_cast<int>(part.height));
    }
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
