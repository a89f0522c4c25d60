#include "engine/platform/X11Pictures.h"

#include "engine/base/Math.h"
#include "engine/platform/X11Window.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <sys/shm.h>

#include <bit>
#include <cstring>
#include <optional>

namespace WendraGame {

/// The few calls needed, found in the library that the windowing library loaded for its X windows.
struct X11Pictures::Library {
    decltype(&XGetWindowAttributes) getWindowAttributes = nullptr;
    decltype(&XCreateGC) createGC = nullptr;
    decltype(&XFreeGC) freeGC = nullptr;
    decltype(&XInitImage) initImage = nullptr;
    decltype(&XPutImage) putImage = nullptr;
    decltype(&XFlush) flush = nullptr;
    decltype(&XSync) sync = nullptr;
    decltype(&XEventsQueued) eventsQueued = nullptr;
    decltype(&XSetErrorHandler) setErrorHandler = nullptr;
    // Memory shared with the server, from the extensions' library when the windowing library loaded it.
    decltype(&XShmQueryExtension) shmQueryExtension = nullptr;
    decltype(&XShmCreateImage) shmCreateImage = nullptr;
    decltype(&XShmAttach) shmAttach = nullptr;
    decltype(&XShmDetach) shmDetach = nullptr;
    decltype(&XShmPutImage) shmPutImage = nullptr;

    bool SharesMemory() const {
        return sync && eventsQueued && setErrorHandler && shmQueryExtension && shmCreateImage && shmAttach &&
               shmDetach && shmPutImage;
    }

    static const Library* Find() {
        static const Library found = [] {
            Library library;
            const auto findIn = [](const char* file, auto&&... functions) {
                void* loaded = dlopen(file, RTLD_NOW | RTLD_NOLOAD);
                if (!loaded) return;
                const auto find = [&](auto& function, const char* name) {
                    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(loaded, name));
                };
                (find(functions.first, functions.second), ...);
                // The windowing library keeps it loaded as long as it has a display open.
                dlclose(loaded);
            };
            const auto named = [](auto& function, const char* name) {
                return std::pair<decltype(function), const char*>(function, name);
            };
            findIn("libX11.so.6", named(library.getWindowAttributes, "XGetWindowAttributes"),
                   named(library.createGC, "XCreateGC"), named(library.freeGC, "XFreeGC"),
                   named(library.initImage, "XInitImage"), named(library.putImage, "XPutImage"),
                   named(library.flush, "XFlush"), named(library.sync, "XSync"),
                   named(library.eventsQueued, "XEventsQueued"), named(library.setErrorHandler, "XSetErrorHandler"));
            findIn("libXext.so.6", named(library.shmQueryExtension, "XShmQueryExtension"),
                   named(library.shmCreateImage, "XShmCreateImage"), named(library.shmAttach, "XShmAttach"),
                   named(library.shmDetach, "XShmDetach"), named(library.shmPutImage, "XShmPutImage"));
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

/// Puts a part's rows, bottom row first, into rows `stride` pixels apart, top row first, as X orders its channels. The
/// two never overlap, and told so, the compiler converts several pixels at a time: four times as fast.
void ConvertRows(const Color32* __restrict from, int width, int rowCount, std::uint32_t* __restrict to, size_t stride) {
    for (int row = 0; row < rowCount; row++) {
        const Color32* source = from + static_cast<size_t>(rowCount - 1 - row) * width;
        std::uint32_t* target = to + static_cast<size_t>(row) * stride;
        for (int column = 0; column < width; column++) {
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, source + column, sizeof pixel);
            if constexpr (std::endian::native == std::endian::little)
                target[column] = (pixel & 0xFF) << 16 | (pixel & 0xFF00) | (pixel >> 16 & 0xFF);
            else
                target[column] =
                    std::uint32_t{source[column].r} << 16 | std::uint32_t{source[column].g} << 8 | source[column].b;
        }
    }
}

/// Frees an image whose pixels live in shared memory, which is let go of apart.
void DestroyImage(XImage* image) {
    image->data = nullptr;
    image->f.destroy_image(image);
}

/// Set by the error handler while the server is asked to share memory.
bool sharingRefused = false;

int NoteRefusal(Display*, XErrorEvent*) {
    sharingRefused = true;
    return 0;
}

}

struct X11Pictures::Shared {
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
    /// The request that put the last part shown, which the server answers once it has read the memory; 0 for none.
    unsigned long lastPut = 0;
};

std::unique_ptr<X11Pictures> X11Pictures::For(SDL_Window* window) {
    const std::optional<X11Window> x11 = X11Window::Of(window);
    const Library* x = Library::Find();
    if (!x11 || !x) return nullptr;
    auto* display = static_cast<Display*>(x11->display);
    const ::Window drawable = x11->window;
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
    auto pictures =
        std::unique_ptr<X11Pictures>(new X11Pictures(*x, display, drawable, attributes.visual, gc, attributes.depth));
    pictures->ShareMemory(attributes.width, attributes.height);
    return pictures;
}

X11Pictures::X11Pictures(const Library& x, void* display, unsigned long window, void* visual, void* gc, int depth)
    : x(x), display(display), window(window), visual(visual), gc(gc), depth(depth) {}

X11Pictures::~X11Pictures() {
    StopSharing();
    x.freeGC(static_cast<Display*>(display), static_cast<GC>(gc));
}

bool X11Pictures::ShareMemory(int width, int height) {
    if (shared && shared->image->width >= width && shared->image->height >= height) return true;
    if (sharingFailed) return false;
    StopSharing();
    auto* server = static_cast<Display*>(display);
    sharingFailed = true;
    if (!x.SharesMemory() || !x.shmQueryExtension(server)) return false;
    auto sharing = std::make_unique<Shared>();
    XImage* image = x.shmCreateImage(server, static_cast<Visual*>(visual), static_cast<unsigned>(depth), ZPixmap,
                                     nullptr, &sharing->segment, static_cast<unsigned>(std::max(width, 1)),
                                     static_cast<unsigned>(std::max(height, 1)));
    if (!image) return false;
    const auto destroy = [&] { DestroyImage(image); };
    if (image->bits_per_pixel != 32 || image->byte_order != HOST_ORDER || image->bytes_per_line % 4 != 0) {
        destroy();
        return false;
    }
    XShmSegmentInfo& segment = sharing->segment;
    // Only this user's processes may reach the pictures.
    segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * image->height, IPC_CREAT | 0600);
    if (segment.shmid < 0) {
        destroy();
        return false;
    }
    segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    segment.readOnly = False;
    // A server on another machine, or one that may not reach the memory, answers only with an error that comes later.
    bool attached = false;
    if (segment.shmaddr != reinterpret_cast<char*>(-1)) {
        sharingRefused = false;
        const auto handler = x.setErrorHandler(NoteRefusal);
        attached = x.shmAttach(server, &segment) && x.sync(server, False) && !sharingRefused;
        x.setErrorHandler(handler);
    }
    // Gone once both sides let go of it.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    if (!attached) {
        if (segment.shmaddr != reinterpret_cast<char*>(-1)) shmdt(segment.shmaddr);
        destroy();
        return false;
    }
    sharing->image = image;
    shared = std::move(sharing);
    sharingFailed = false;
    return true;
}

void X11Pictures::StopSharing() {
    if (!shared) return;
    auto* server = static_cast<Display*>(display);
    x.shmDetach(server, &shared->segment);
    x.sync(server, False);
    shmdt(shared->segment.shmaddr);
    DestroyImage(shared->image);
    shared.reset();
}

void X11Pictures::Show(std::span<const Rect> parts, std::span<const Color32> pixels, int width, int height) {
    if (ShareMemory(width, height)) return ShowShared(parts, pixels, height);
    SendThroughSocket(parts, pixels, height);
}

void X11Pictures::AwaitReading() {
    if (shared->lastPut == 0) return;
    auto* server = static_cast<Display*>(display);
    // Its answer to the last put has mostly come by the next frame: read what has come, without waiting for more.
    if (LastKnownRequestProcessed(server) < shared->lastPut) x.eventsQueued(server, QueuedAfterReading);
    if (LastKnownRequestProcessed(server) < shared->lastPut) x.sync(server, False);
    shared->lastPut = 0;
}

void X11Pictures::ShowShared(std::span<const Rect> parts, std::span<const Color32> pixels, int height) {
    // The server reads the memory when it gets to the requests that put it: what is written there next must wait
    // until it has. Waiting for that at once, as the parts are sent, would wake this thread once more every frame.
    AwaitReading();
    XImage& image = *shared->image;
    const auto stride = static_cast<size_t>(image.bytes_per_line / 4);
    auto* mirror = reinterpret_cast<std::uint32_t*>(image.data);
    auto* server = static_cast<Display*>(display);
    // Each part is put once the next is known to follow, so that the last one asks for an answer once it is done:
    // that tells that the server has read every part.
    struct Area {
        int left, top, width, rows;
    };
    std::optional<Area> unput;
    const auto put = [&](const Area& area, bool answered) {
        x.shmPutImage(server, window, static_cast<GC>(gc), &image, area.left, area.top, area.left, area.top,
                      static_cast<unsigned>(area.width), static_cast<unsigned>(area.rows), answered ? True : False);
    };
    size_t next = 0;
    for (const Rect& part : parts) {
        const auto left = static_cast<int>(part.x);
        const auto width = static_cast<int>(part.width);
        const auto rowCount = static_cast<int>(part.height);
        const int top = height - static_cast<int>(part.y) - rowCount;
        const size_t count = static_cast<size_t>(width) * static_cast<size_t>(rowCount);
        if (width <= 0 || rowCount <= 0 || next + count > pixels.size()) break;
        if (left < 0 || top < 0 || left + width > image.width || top + rowCount > image.height) break;
        ConvertRows(pixels.data() + next, width, rowCount, mirror + static_cast<size_t>(top) * stride + left, stride);
        next += count;
        if (unput) put(*unput, false);
        unput = Area{left, top, width, rowCount};
    }
    if (!unput) return;
    put(*unput, true);
    shared->lastPut = NextRequest(server) - 1;
    x.flush(server);
}

void X11Pictures::SendThroughSocket(std::span<const Rect> parts, std::span<const Color32> pixels, int height) {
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
        ConvertRows(pixels.data() + next, width, rowCount, rows.data(), static_cast<size_t>(width));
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
