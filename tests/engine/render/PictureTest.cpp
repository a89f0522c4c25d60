#include "engine/render/Picture.h"
#include "engine/base/Exceptions.h"

#include <gmock/gmock.h>

namespace WendraGame {
namespace {

using namespace std::literals;

using testing::HasSubstr;

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

std::string DecodeError(std::span<const std::uint8_t> bytes) {
    try {
        Picture::Decode(bytes);
    } catch (const FormatException& error) {
        return error.what();
    }
    return "decoded";
}

Picture Quarters() {
    Picture picture(2, 2);
    picture.At(0, 0) = {255, 0, 0, 255};
    picture.At(1, 0) = {0, 255, 0, 128};
    picture.At(0, 1) = {0, 0, 255, 0};
    picture.At(1, 1) = {10, 20, 30, 40};
    return picture;
}

TEST(Picture, APngReadsBackPixelForPixelWithTheBottomRowFirst) {
    const Picture decoded = Picture::Decode(Quarters().EncodePng());
    ASSERT_EQ(decoded.width, 2);
    ASSERT_EQ(decoded.height, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            const Color32 want = Quarters().At(x, y), got = decoded.At(x, y);
            EXPECT_EQ(std::tie(got.r, got.g, got.b, got.a), std::tie(want.r, want.g, want.b, want.a)) << x << "," << y;
        }
}

TEST(Picture, OnlyPngIsDecodedWhateverElseTheBytesCouldBe) {
    const std::string_view others[] = {
        "P55 3.655{",                                                             // a 16-bit grey map that ends early
        "\xFF\xD8\xFF\xC4\x00\x05\x00\x01\x01"sv,                                 // a JPEG whose first table runs out
        "\0\0\x0A\0\0\0\0\0\0\0\0\0\xFF\xFF\xFF\xFF\x20\0\xFF\x01\x02\x03\x04"sv, // a vast RLE TGA
        "\0\0\x02\0\0\0\0\0\0\0\0\0\x01\0\x01\0\x20\0\x01\x02\x03\x04"sv,         // a whole 1x1 TGA
        "GIF89a\x01\0\x01\0"sv,
        "",
    };
    for (const std::string_view bytes : others)
        EXPECT_EQ(DecodeError(Bytes(bytes)), "The picture is not a PNG") << testing::PrintToString(bytes);
}

TEST(Picture, ADamagedPngFailsOrReadsWhateverPartIsCut) {
    const Picture original(5, 3, {1, 2, 3, 4});
    const std::vector<std::uint8_t> whole = original.EncodePng();
    for (size_t length = 0; length < whole.size(); ++length) {
        try {
            // Only the end marker may go missing from a picture that decodes.
            EXPECT_EQ(Picture::Decode(std::span(whole).first(length)).pixels.size(), original.pixels.size()) << length;
            EXPECT_GE(length, whole.size() - 12);
        } catch (const FormatException&) {
        }
    }
    for (size_t at = 8; at < whole.size(); ++at) {
        std::vector<std::uint8_t> damaged = whole;
        damaged[at] ^= 0x5A;
        DecodeError(damaged); // may decode when only an ancillary part is hit; must never crash
    }
}

TEST(Picture, ALargePictureIsRefusedFromItsHeaderAlone) {
    EXPECT_EQ(Picture::Decode(Picture(Picture::MAX_SIDE, 1).EncodePng()).width, int(Picture::MAX_SIDE));
    EXPECT_THAT(DecodeError(Picture(Picture::MAX_SIDE + 1, 1).EncodePng()), HasSubstr("larger than 8192x8192"));
    // The header of a 100000 x 100000 picture, with no pixels in its data and the end after it.
    const std::string_view header("\x89PNG\r\n\x1A\n"
                                  "\0\0\0\x0DIHDR\0\x01\x86\xA0\0\x01\x86\xA0\x08\x06\0\0\0\xA8\x52\x0B\xC8"
                                  "\0\0\0\0IDAT\x35\xAF\x06\x1E"
                                  "\0\0\0\0IEND\xAE\x42\x60\x82",
                                  57);
    EXPECT_THAT(DecodeError(Bytes(header)), HasSubstr("larger than"));
}

}
}
