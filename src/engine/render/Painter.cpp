/*
 * Hands out revisions from one atomic counter, starting at 1, which leaves 0 free.
 */
#include "engine/render/Painter.h"

#include <atomic>

namespace WendraGame {

std::uint64_t NewQuadsRevision() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

}
