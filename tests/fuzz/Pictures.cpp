/*
 * Decodes the input as a picture; the seeds are small pictures encoded as PNG.
 */
#include "Fuzz.h"

#include "engine/render/Picture.h"

namespace WendraGame::Fuzz {

void Run(std::span<const std::uint8_t> bytes) {
    Picture::Decode(bytes);
}

std::vector<Input> Seeds() {
    Picture quarters(3, 2, {200, 10, 10, 255});
    quarters.At(1, 1) = {0, 0, 0, 0};
    Picture gradient(40, 30);
    // No channel wraps at this size: x * 6 ends at 234, y * 8 at 232, and alpha falls only to 216.
    for (int y = 0; y < gradient.height; ++y)
        for (int x = 0; x < gradient.width; ++x)
            gradient.At(x, y) = {std::uint8_t(x * 6), std::uint8_t(y * 8), 128, std::uint8_t(255 - x)};
    return {quarters.EncodePng(), gradient.EncodePng(), Picture(1, 1).EncodePng()};
}

}
