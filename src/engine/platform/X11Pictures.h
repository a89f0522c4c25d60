#pragma once

#include "engine/base/Color.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct SDL_Window;

namespace WendraGame {

struct Rect;

/// Shows pictures from main memory in an X window, part by part, past the graphics driver. A software renderer
/// would first copy them into a buffer of its own and wake all its threads to do so, which costs a frame that changes
/// a little more than drawing the change itself. Where the X server runs on this machine and offers it, the pictures
/// are handed over in memory that both share, not sent through its socket.
class X11Pictures {
public:
    /// None unless the window is an X window of 24 bit colour, 8 bits a channel.
    static std::unique_ptr<X11Pictures> For(SDL_Window* window);
    ~X11Pictures();
    X11Pictures(const X11Pictures&) = delete;
    X11Pictures& operator=(const X11Pictures&) = delete;

    /// Puts each part's pixels, which follow one another in `pixels`, each part's bottom row first, where the parts
    /// lie in whole pixels from the bottom left corner of a window `width` by `height` pixels; then sends them off.
    void Show(std::span<const Rect> parts, std::span<const Color32> pixels, int width, int height);

    /// Whether the pictures go through memory shared with the X server.
    bool SharesMemory() const { return shared != nullptr; }

    struct Library;
    struct Shared;

private:
    X11Pictures(const Library& x, void* display, unsigned long window, void* visual, void* gc, int depth);
    /// The shared picture the window's size, made anew when the window grew; false when there can be none.
    bool ShareMemory(int width, int height);
    void StopSharing();
    void ShowShared(std::span<const Rect> parts, std::span<const Color32> pixels, int height);
    /// Returns once the server has read the memory that the parts shown last were put from.
    void AwaitReading();
    void SendThroughSocket(std::span<const Rect> parts, std::span<const Color32> pixels, int height);

    const Library& x;
    void* display;
    unsigned long window;
    void* visual;
    void* gc;
    int depth;
    std::vector<std::uint32_t> rows;
    std::unique_ptr<Shared> shared;
    /// Set once sharing failed, so that it is not tried again each frame.
    bool sharingFailed = false;
};

}
