#include "engine/platform/X11Pictures.h"

#include "engine/base/Math.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <bit>

namespace WendraGame {

/// The few calls needed, found in the library that the windowing library loaded for its X windows.
struct X11Pictures::Library {
    decltype(&XGetWindowAttributes) getWindowAttributes = nullptr;
    decltype(&XCreateGC) createGC = nullptr;
    decltype(&XFreeGC) freeGC = nullptr;
    decltype(&XInitImage) initImage = nullptr;
    decltype(&XPutImage) putImage = nullptr;
    decltype(&XFlush) flush = nullptr;

    static const Library* Find() {
        static const Library found = [] {
            Library library;
            void* loaded = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
            if (!loaded) return library;
            const auto find = [&](auto& function, const char* name) {
                function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(loaded, name));
            };
            find(library.getWindowAttributes, "XGetWindowAttributes");
            find(library.createGC, "XCreateGC");
            find(library.freeGC, "XFreeGC");
            find(library.initImage, "XInitImage");
            find(library.putImage, "XPutImage");
            find(library.flush, "XFlush");
            // The windowing library keeps it loaded as long as it has a display open.
            dlclose(loaded);
            return library;
        }();
        const bool complete = found.getWindowAttributes && found.createGC && found.freeGC && found.initImage &&
                              found.putImage && found.flush;
        return complete ? &found : nullptr;
    }
};

namespace {

/// Where a 24 bit true colour visual keeps its channels in a 32 bit pixel.
constexpr unsigned long RED = 0xFF0000;
constexpr unsigned long GREEN = 0x00FF00;
constexpr unsigned long BLUE = 0x0000FF;
/// The pixels are written as this machine orders the bytes of a number.
constexpr int HOST_ORDER = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;

}

std::unique_ptr<X11Pictures> X11Pictures::For(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    const Library* x = Library::Find();
    if (!x) return nullptr;
    Display* display = info.info.x11.display;
    const ::Window drawable = info.info.x11.window;
    XWindowAttributes attributes{};
    if (!x->getWindowAttributes(display, drawable, &attributes) || !attributes.visual) return nullptr;
    const Visual& visual = *attributes.visual;
    // The graphics driver may choose a direct colour visual; its pixels are laid out as true colour ones are, and the
    // driver itself would write the same numbers.
    const bool channels = visual.c_class == TrueColor || visual.c_class == DirectColor;
    if (attributes.depth != 24 || !channels || visual.red_mask != RED || visual.green_mask != GREEN ||
        visual.blue_mask != BLUE) {
        return nullptr;
    }
    GC gc = x->createGC(display, drawable, 0, nullptr);
    if (!gc) return nullptr;
    return std::unique_ptr<X11Pictures>(new X11Pictures(*x, display, drawable, gc, attributes.depth));
}

X11Pictures::X11Pictures(const Library& x, void* display, unsigned long window, void* gc, int depth)
    : x(x), display(display), window(window), gc(gc), depth(depth) {}

X11Pictures::~X11Pictures() {
    x.freeGC(static_cast<Display*>(display), static_cast<GC>(gc));
}

void X11Pictures::Show(std::span<const Rect> parts, std::span<const Color32> pixels, int height) {
    size_t next = 0;
    for (const Rect& part : parts) {
        const auto left = static_cast<int>(part.x);
        const auto bottom = static_cast<int>(part.y);
        const auto width = static_cast<int>(part.width);
        const auto rowCount = static_cast<int>(part.height);
        const size_t count = static_cast<size_t>(width) * static_cast<size_t>(rowCount);
        if (width <= 0 || rowCount <= 0 || next + count > pixels.size()) break;
        // X counts rows from the top.
        rows.resize(count);
        for (int row = 0; row < rowCount; row++) {
            const Color32* from = pixels.data() + next + static_cast<size_t>(rowCount - 1 - row) * width;
            std::uint32_t* to = rows.data() + static_cast<size_t>(row) * width;
            for (int column = 0; column < width; column++)
                to[column] = std::uint32_t{from[column].r} << 16 | std::uint32_t{from[column].g} << 8 | from[column].b;
        }
        next += count;
        XImage image{};
        image.width = width;
        image.height = rowCount;
        image.format = ZPixmap;
        image.data = reinterpret_cast<char*>(rows.data());
        image.byte_order = HOST_ORDER;
        image.bitmap_unit = 32;
        image.bitmap_bit_order = HOST_ORDER;
        image.bitmap_pad = 32;
        image.depth = depth;
        image.bytes_per_line = width * 4;
        image.bits_per_pixel = 32;
        image.red_mask = RED;
        image.green_mask = GREEN;
        image.blue_mask = BLUE;
        if (!x.initImage(&image)) continue;
        x.putImage(static_cast<Display*>(display), window, static_cast<GC>(gc), &image, 0, 0, left,
                   height - bottom - rowCount, static_cast<unsigned>(width), static_cast<unsigned>(rowCount));
    }
    x.flush(static_cast<Display*>(display));
}

}
