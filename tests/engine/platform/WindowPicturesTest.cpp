// What an X window shows, read back from the X server, against the frame the engine drew.
#include "engine/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Painter.h"
#include "engine/render/Picture.h"
#include "engine/render/Rendering.h"
#include "engine/render/StillOverlays.h"
#include "support/VirtualDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <thread>

namespace WendraGame {
namespace {

/// The calls to read a window back, from the library that the windowing library loaded.
template <class Function>
Function* X11(const char* name) {
    void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    auto* function = reinterpret_cast<Function*>(library ? dlsym(library, name) : nullptr);
    if (library) dlclose(library);
    if (!function) throw std::runtime_error(std::string("No ") + name);
    return function;
}

/// How many pixels of the game's window differ from the picture in colour, as another client of the same server reads
/// them; -1 when there is no such window.
int PixelsUnlike(const Picture& frame) {
    Display* display = X11<decltype(XOpenDisplay)>("XOpenDisplay")(nullptr);
    if (!display) return -1;
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    X11<decltype(XQueryTree)>("XQueryTree")(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    int unlike = -1;
    for (unsigned child = 0; child < count && unlike < 0; child++) {
        XWindowAttributes attributes{};
        X11<decltype(XGetWindowAttributes)>("XGetWindowAttributes")(display, children[child], &attributes);
        if (attributes.map_state != IsViewable || attributes.width != frame.width ||
            attributes.height != frame.height) {
            continue;
        }
        XImage* image =
            X11<decltype(XGetImage)>("XGetImage")(display, children[child], 0, 0, static_cast<unsigned>(frame.width),
                                                  static_cast<unsigned>(frame.height), AllPlanes, ZPixmap);
        if (!image) break;
        unlike = 0;
        for (int y = 0; y < frame.height; y++) {
            for (int x = 0; x < frame.width; x++) {
                const Color32 drawn = frame.At(x, frame.height - 1 - y);
                const unsigned long expected = static_cast<unsigned long>(drawn.r) << 16 | drawn.g << 8 | drawn.b;
                unlike += (image->f.get_pixel(image, x, y) & 0xFFFFFF) != expected;
            }
        }
        image->f.destroy_image(image);
    }
    if (children) X11<decltype(XFree)>("XFree")(children);
    X11<decltype(XCloseDisplay)>("XCloseDisplay")(display);
    return unlike;
}

/// Of the engine's frame, as last drawn.
int PixelsUnlikeTheFrame() {
    return PixelsUnlike(Rendering::LastFrame());
}

/// Colours that change across the whole screen, and a square that moves.
void DrawPattern(Painter& painter, float squareLeft) {
    const Vec2 size = painter.Size();
    const Vertex screen[] = {{{0, 0, 0}, {}, {255, 0, 0, 255}},
                             {{size.x, 0, 0}, {}, {0, 255, 0, 255}},
                             {{size.x, size.y, 0}, {}, {0, 0, 255, 255}},
                             {{0, size.y, 0}, {}, {255, 255, 255, 255}}};
    painter.DrawQuads({}, Mat4(1.0f), screen);
    const float bottom = 30;
    const Vertex square[] = {{{squareLeft, bottom, 0}, {}, {20, 20, 20, 255}},
                             {{squareLeft + 50, bottom, 0}, {}, {20, 20, 20, 255}},
                             {{squareLeft + 50, bottom + 50, 0}, {}, {240, 200, 10, 255}},
                             {{squareLeft, bottom + 50, 0}, {}, {240, 200, 10, 255}}};
    painter.DrawQuads({}, Mat4(1.0f), square);
}

/// Runs frames until the window has taken the screen's size.
bool AwaitSize(int width, int height) {
    for (int frame = 0; frame < 120; frame++) {
        Engine::Step();
        if (Window::PixelWidth() == width && Window::PixelHeight() == height) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

}

TEST(WindowPictures, TheWindowShowsTheFrameWholeInPartsAndAfterItsSizeChanged) {
    const VirtualDisplay& display = VirtualDisplay::Instance();
    if (display.name.empty()) GTEST_SKIP() << display.problem;
    display.Use();
    Engine::Start({.window = true, .width = 640, .height = 360});
    ASSERT_TRUE(Window::IsOpen());
    if (!Window::ShowsParts()) {
        Engine::Shutdown();
        GTEST_SKIP() << "This window is drawn by a graphics card";
    }
    float squareLeft = 10;
    Rendering::AddOverlay([&](Painter& painter) { DrawPattern(painter, squareLeft); });

    // Each frame drawn whole and shown whole.
    Engine::Step();
    EXPECT_EQ(PixelsUnlikeTheFrame(), 0);

    // Only the parts drawn anew reach the window, and what it kept of the last frame is still right.
    squareLeft = 90;
    const Rect parts[] = {{0, 16, 160, 80}, {160, 112, 96, 48}, {592, 320, 48, 40}};
    Rendering::DrawFrame(parts);
    Rendering::Present();
    EXPECT_EQ(PixelsUnlikeTheFrame(), 0);

    // Once the overlays stand still they are laid from their layer, and a frame's end waits for the next frame; what
    // the window shows of it is the frame as it was drawn, though the overlays changed before it was shown.
    for (int frame = 0; frame <= StillOverlays::SETTLE_FRAMES; frame++)
        Rendering::DrawFrame();
    const Picture still = Rendering::LastFrame();
    Rendering::DrawFrame();
    Rendering::Present();
    squareLeft = 200;
    Rendering::DrawFrame();
    EXPECT_EQ(PixelsUnlike(still), 0);
    Rendering::Present();
    EXPECT_EQ(PixelsUnlikeTheFrame(), 0);
    EXPECT_GT(PixelsUnlike(still), 0);

    // Larger than the pictures shared so far, then smaller.
    for (const auto [width, height] : {std::pair{800, 450}, std::pair{560, 300}}) {
        Screen::SetResolution(width, height, false);
        ASSERT_TRUE(AwaitSize(width, height)) << width << "x" << height;
        squareLeft += 30;
        Engine::Step();
        EXPECT_EQ(PixelsUnlikeTheFrame(), 0) << width << "x" << height;
    }
    Engine::Shutdown();
}

}
