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
/// a little more than drawing the change itself.
class X11Pictures {
public:
    /// None unless the window is an X window of 24 bit colour, 8 bits a channel.
    static std::unique_ptr<X11Pictures> For(SDL_Window* window);
    ~X11Pictures();
    X11Pictures(const X11Pictures&) = delete;
    X11Pictures& operator=(const X11Pictures&) = delete;

    /// Puts each part's pixels, which follow one another in `pixels`, each part's bottom row first, where the parts
    /// lie in whole pixels from the bottom left corner of a window `height` pixels high; then sends them off.
    void Show(std::span<const Rect> parts, std::span<const Color32> pixels, int height);

    struct Library;

private:
    X11Pictures(const Library& x, void* display, unsigned long window, void* gc, int depth);

    const Library& x;
    void* display;
    unsigned long window;
    void* gc;
    int depth;
    std::vector<std::uint32_t> rows;
};

}
