#include "engine/render/gpu/EdgeFilter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>
#include <utility>

namespace WendraGame::gpu {

namespace {

// A pixel's four channels in one register, so that each step works on all of them at once.
using Ints = std::int32_t __attribute__((ext_vector_type(4)));
using Bytes = std::uint8_t __attribute__((ext_vector_type(4)));

Ints AsInts(const Color32& pixel) {
    Bytes bytes;
    std::memcpy(&bytes, &pixel, sizeof bytes);
    return __builtin_convertvector(bytes, Ints);
}

std::int32_t Sum(Ints values) {
    return values.x + values.y + values.z + values.w;
}

/// Waking a helper and waiting for it costs some microseconds, as much as looking over many pixels for edges: a picture
/// is shared from this many pixels, and a piece has at least a quarter of that.
constexpr double SHARED_FROM = 65536;
constexpr double LEAST_PIECE = SHARED_FROM / 4;
/// Pieces for each thread, so that those that take longer even out.
constexpr size_t PIECES_A_THREAD = 4;
/// Edges smoothed in a batch: some microseconds.
constexpr size_t BATCH_EDGES = 512;

/// Reading a pixel back costs a sixth of looking it over for edges, so with many threads the looks over the places
/// read keep up with the reading, and waiting for it costs them more than they save: a picture is looked over while
/// it is read in only with this many threads at most.
constexpr size_t OVERLAPPED_UP_TO = 4;

/// More than the filter reads beyond a pixel.
constexpr int FAR_OUT = 16;

// Eight edges' worth of a number, so that the filter smooths eight pixels at once, each step as it would for one. What
// takes or gives them is inlined into its callers, compiled for the registers of each: no call passes them, so the
// warning that a call would pass them otherwise on another processor does not apply. Lambdas are marked to be inlined
// too: one left to the optimiser stays a call where it optimises little, or where a sanitizer makes it larger, and is
// compiled once, for the plain processor, so that the wider form of its caller passes it numbers in registers where
// it looks for them in memory.
#pragma clang diagnostic ignored "-Wpsabi"
using Lanes = float __attribute__((ext_vector_type(8)));
using LaneInts = std::int32_t __attribute__((ext_vector_type(8)));
constexpr size_t LANES = 8;

/// The pixels of a picture, the nearest edge pixel standing in for each beyond it.
class Picture {
public:
    Picture(std::span<const Color32> pixels, int width, int height) : pixels(pixels), width(width), height(height) {}

    const Color32* Row(int y) const { return &pixels[static_cast<size_t>(std::clamp(y, 0, height - 1)) * width]; }
    int Column(int x) const { return std::clamp(x, 0, width - 1); }

    std::span<const Color32> pixels;
    int width, height;
};

/// Whether the pixel at `x` of `row` has an edge: the squares of its slopes, in bytes and summed over the channels,
/// reach `least`. The rows below and above it are given, and its columns beyond the picture are its edge's.
[[gnu::always_inline]] unsigned Edgy(const Picture& picture, const Color32* below, const Color32* row,
                                     const Color32* above, int x, int least) {
    const int left = picture.Column(x - 1), right = picture.Column(x + 1);
    const Ints slopeX = AsInts(below[right]) + 2 * AsInts(row[right]) + AsInts(above[right]) -
                        (AsInts(below[left]) + 2 * AsInts(row[left]) + AsInts(above[left]));
    const Ints slopeY = AsInts(above[left]) - AsInts(below[left]) + 2 * (AsInts(above[x]) - AsInts(below[x])) +
                        AsInts(above[right]) - AsInts(below[right]);
    return Sum(slopeX * slopeX + slopeY * slopeY) >= least ? 1 : 0;
}

/// Eight pixels' channels, widened so that the slopes' sums fit.
using Shorts = std::int16_t __attribute__((ext_vector_type(32)));
using EightBytes = std::uint8_t __attribute__((ext_vector_type(32)));
using Flags = bool __attribute__((ext_vector_type(8)));
constexpr int EIGHT = 8;

[[gnu::always_inline]] Shorts EightWidened(const Color32* first) {
    EightBytes bytes;
    std::memcpy(&bytes, first, sizeof bytes);
    return __builtin_convertvector(bytes, Shorts);
}

/// For each pixel, its channels' squares summed: two steps on most processors.
[[gnu::always_inline]] LaneInts SquaresSummed(Shorts channels) {
    using Products = std::int32_t __attribute__((ext_vector_type(32)));
    using Pairs = std::int32_t __attribute__((ext_vector_type(16)));
    const Products squares = __builtin_convertvector(channels, Products) * __builtin_convertvector(channels, Products);
    const Pairs pairs =
        __builtin_shufflevector(squares, squares, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30) +
        __builtin_shufflevector(squares, squares, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
    return __builtin_shufflevector(pairs, pairs, 0, 2, 4, 6, 8, 10, 12, 14) +
           __builtin_shufflevector(pairs, pairs, 1, 3, 5, 7, 9, 11, 13, 15);
}

/// As `Edgy` for the eight pixels from `row`, a bit for each, the first lowest, where the columns on either side of
/// them lie within the picture.
[[gnu::always_inline]] unsigned EightEdgy(const Color32* below, const Color32* row, const Color32* above, int least) {
    const Shorts belowLeft = EightWidened(below - 1), belowAt = EightWidened(below),
                 belowRight = EightWidened(below + 1);
    const Shorts left = EightWidened(row - 1), right = EightWidened(row + 1);
    const Shorts aboveLeft = EightWidened(above - 1), aboveAt = EightWidened(above),
                 aboveRight = EightWidened(above + 1);
    const Shorts slopeX = belowRight + 2 * right + aboveRight - (belowLeft + 2 * left + aboveLeft);
    const Shorts slopeY = aboveLeft - belowLeft + 2 * (aboveAt - belowAt) + aboveRight - belowRight;
    const LaneInts totals = SquaresSummed(slopeX) + SquaresSummed(slopeY);
    return __builtin_bit_cast(std::uint8_t, __builtin_convertvector(totals >= least, Flags));
}

/// The colour channels of eight pixels, a register for each: all four, or the first three alone, where every pixel
/// read is opaque and what becomes of opacity is known.
template <int CHANNELS>
struct Colours {
    Lanes channels[CHANNELS];
};

/// Each channel worked out on its own, with `step`.
template <int CHANNELS, typename Step>
[[gnu::always_inline]] Colours<CHANNELS> EachChannel(Step step) {
    Colours<CHANNELS> colours;
    for (int channel = 0; channel < CHANNELS; channel++) {
        colours.channels[channel] = step(channel);
    }
    return colours;
}

template <int CHANNELS>
[[gnu::always_inline]] Colours<CHANNELS> operator+(const Colours<CHANNELS>& a, const Colours<CHANNELS>& b) {
    return EachChannel<CHANNELS>(
        [&](int channel) __attribute__((always_inline)) { return a.channels[channel] + b.channels[channel]; });
}

template <int CHANNELS>
[[gnu::always_inline]] Colours<CHANNELS> operator-(const Colours<CHANNELS>& a, const Colours<CHANNELS>& b) {
    return EachChannel<CHANNELS>(
        [&](int channel) __attribute__((always_inline)) { return a.channels[channel] - b.channels[channel]; });
}

/// Each pixel's channels times its own share.
template <int CHANNELS>
[[gnu::always_inline]] Colours<CHANNELS> operator*(const Colours<CHANNELS>& a, Lanes share) {
    return EachChannel<CHANNELS>([&](int channel)
                                     __attribute__((always_inline)) { return a.channels[channel] * share; });
}

template <int CHANNELS>
[[gnu::always_inline]] Colours<CHANNELS> operator*(float share, const Colours<CHANNELS>& a) {
    return EachChannel<CHANNELS>([&](int channel)
                                     __attribute__((always_inline)) { return share * a.channels[channel]; });
}

/// Each channel of a pixel from `a` where `which` holds for it, else from `b`.
template <int CHANNELS>
[[gnu::always_inline]] Colours<CHANNELS> Choose(LaneInts which, const Colours<CHANNELS>& a,
                                                const Colours<CHANNELS>& b) {
    return EachChannel<CHANNELS>(
        [&](int channel) __attribute__((always_inline)) { return which ? a.channels[channel] : b.channels[channel]; });
}

template <int CHANNELS>
[[gnu::always_inline]] Colours<CHANNELS> Larger(const Colours<CHANNELS>& a, const Colours<CHANNELS>& b) {
    return EachChannel<CHANNELS>([&](int channel) __attribute__((always_inline)) {
        return a.channels[channel] > b.channels[channel] ? a.channels[channel] : b.channels[channel];
    });
}

template <int CHANNELS>
[[gnu::always_inline]] Colours<CHANNELS> Smaller(const Colours<CHANNELS>& a, const Colours<CHANNELS>& b) {
    return EachChannel<CHANNELS>([&](int channel) __attribute__((always_inline)) {
        return a.channels[channel] < b.channels[channel] ? a.channels[channel] : b.channels[channel];
    });
}

template <int CHANNELS>
[[gnu::always_inline]] Colours<CHANNELS> Mix(const Colours<CHANNELS>& from, const Colours<CHANNELS>& to, Lanes share) {
    return from + (to - from) * share;
}

[[gnu::always_inline]] Lanes Absolute(Lanes values) {
    return __builtin_elementwise_abs(values);
}

[[gnu::always_inline]] LaneInts Within(LaneInts values, int least, int most) {
    return values < least ? least : (values > most ? most : values);
}

/// A byte's part of a colour channel's range.
constexpr float UNIT = 1.0f / 255.0f;
/// Opacity, in a pixel's bytes read as one word.
constexpr std::int32_t OPAQUE = static_cast<std::int32_t>(0xff00'0000u);

/// Whether every pixel in `words` is opaque, of the words read as one word each and then bitwise and-ed.
[[gnu::always_inline]] bool AllOpaque(LaneInts words) {
    return __builtin_reduce_and((words & OPAQUE) == OPAQUE);
}

/// The colours of eight pixels in bytes, from each one's bytes as a word, red lowest.
template <int CHANNELS>
[[gnu::always_inline]] Colours<CHANNELS> Unpacked(LaneInts words) {
    return EachChannel<CHANNELS>([&](int channel) __attribute__((always_inline)) {
        return __builtin_convertvector((words >> (8 * channel)) & 255, Lanes);
    });
}

/// The pixels of a picture, read eight places at a time.
class Pixels : public Picture {
public:
    using Picture::Picture;

    /// Where each lane's row begins among the pixels.
    [[gnu::always_inline]] LaneInts Rows(LaneInts y) const { return Within(y, 0, height - 1) * width; }
    [[gnu::always_inline]] LaneInts Columns(LaneInts x) const { return Within(x, 0, width - 1); }

    /// The pixels at each lane's index, each one's bytes read as one word.
    [[gnu::always_inline]] LaneInts Words(LaneInts index) const {
        LaneInts words;
        for (size_t lane = 0; lane < LANES; lane++) {
            std::int32_t word;
            std::memcpy(&word, &pixels[static_cast<size_t>(index[lane])], sizeof word);
            words[lane] = word;
        }
        return words;
    }

    /// The same of eight pixels side by side, from `first`.
    [[gnu::always_inline]] static LaneInts WordsInRow(const Color32* first) {
        LaneInts words;
        std::memcpy(&words, first, sizeof words);
        return words;
    }

    /// For each lane, the pixel at its index and the one after it, from one read of both.
    [[gnu::always_inline]] std::array<LaneInts, 2> PairsAt(LaneInts index) const {
        using Pairs = std::int64_t __attribute__((ext_vector_type(LANES)));
        Pairs pairs;
        for (size_t lane = 0; lane < LANES; lane++) {
            std::int64_t both;
            std::memcpy(&both, &pixels[static_cast<size_t>(index[lane])], sizeof both);
            pairs[lane] = both;
        }
        return {__builtin_convertvector(pairs, LaneInts), __builtin_convertvector(pairs >> 32, LaneInts)};
    }

    /// For each lane, the pixel at its index and the two after it, from one read of four: the fourth must lie
    /// within the pixels too.
    [[gnu::always_inline]] std::array<LaneInts, 3> ThreeAt(LaneInts index) const {
        using Four = std::int32_t __attribute__((ext_vector_type(4)));
        std::array<Four, LANES> read;
        for (size_t lane = 0; lane < LANES; lane++) {
            std::memcpy(&read[lane], &pixels[static_cast<size_t>(index[lane])], sizeof(Four));
        }
        // Turned from a lane's four to a register for each of the first three: lanes four apart side by side, then
        // interleaved a word and then two words at a time.
        const auto apart = [&](size_t lane) __attribute__((always_inline)) {
            return __builtin_shufflevector(read[lane], read[lane + 4], 0, 1, 2, 3, 4, 5, 6, 7);
        };
        const LaneInts first = apart(0), second = apart(1), third = apart(2), fourth = apart(3);
        const LaneInts low = __builtin_shufflevector(first, second, 0, 8, 1, 9, 4, 12, 5, 13);
        const LaneInts high = __builtin_shufflevector(first, second, 2, 10, 3, 11, 6, 14, 7, 15);
        const LaneInts lowNext = __builtin_shufflevector(third, fourth, 0, 8, 1, 9, 4, 12, 5, 13);
        const LaneInts highNext = __builtin_shufflevector(third, fourth, 2, 10, 3, 11, 6, 14, 7, 15);
        return {__builtin_shufflevector(low, lowNext, 0, 1, 8, 9, 4, 5, 12, 13),
                __builtin_shufflevector(low, lowNext, 2, 3, 10, 11, 6, 7, 14, 15),
                __builtin_shufflevector(high, highNext, 0, 1, 8, 9, 4, 5, 12, 13)};
    }

    /// Between the four pixels around each place, as a filtered read of a texture is; pixel `x`, `y` lies at `x`, `y`.
    /// The words read are and-ed into `read`.
    template <int CHANNELS>
    [[gnu::always_inline]] Colours<CHANNELS> Between(Lanes x, Lanes y, LaneInts& read) const {
        // Rounded down, for a place no further than the filter reads beyond the picture's edge.
        const LaneInts x0 = __builtin_convertvector(x + FAR_OUT, LaneInts) - FAR_OUT,
                       y0 = __builtin_convertvector(y + FAR_OUT, LaneInts) - FAR_OUT;
        const LaneInts below = Rows(y0), above = Rows(y0 + 1);
        const Lanes across = x - __builtin_convertvector(x0, Lanes), upward = y - __builtin_convertvector(y0, Lanes);
        const auto mixed = [&](LaneInts left, LaneInts right) __attribute__((always_inline)) {
            read &= left & right;
            return Mix(UNIT * Unpacked<CHANNELS>(left), UNIT * Unpacked<CHANNELS>(right), across);
        };
        if (width < 2) {
            const LaneInts left = Columns(x0), right = Columns(x0 + 1);
            return Mix(mixed(Words(below + left), Words(below + right)),
                       mixed(Words(above + left), Words(above + right)), upward);
        }
        // Each row's two pixels in one read, from the pair that holds both: beyond the picture's sides, one pixel of
        // the pair at its edge stands in for both.
        const LaneInts pair = Within(x0, 0, width - 2), leftIsSecond = x0 > width - 2, rightIsFirst = x0 < 0;
        const auto [belowFirst, belowSecond] = PairsAt(below + pair);
        const auto [aboveFirst, aboveSecond] = PairsAt(above + pair);
        return Mix(mixed(leftIsSecond ? belowSecond : belowFirst, rightIsFirst ? belowFirst : belowSecond),
                   mixed(leftIsSecond ? aboveSecond : aboveFirst, rightIsFirst ? aboveFirst : aboveSecond), upward);
    }
};

/// The channels' sums of the products of `a` and `b`.
[[gnu::always_inline]] Lanes Dot(const Colours<4>& a, const Colours<4>& b) {
    return a.channels[0] * b.channels[0] + a.channels[1] * b.channels[1] + a.channels[2] * b.channels[2] +
           a.channels[3] * b.channels[3];
}

[[gnu::always_inline]] Lanes Dot(const Colours<3>& a, const Colours<3>& b) {
    return a.channels[0] * b.channels[0] + a.channels[1] * b.channels[1] + a.channels[2] * b.channels[2];
}

/// Eight pixels with edges: their places, and whether they lie side by side in a row from the first, with the
/// pixels on either side of them in the picture.
struct EightEdges {
    LaneInts x, y;
    bool inARow;
};

/// The nine pixels around each of eight, by column (left, at, right) and row (low, mid, high), each one's bytes read
/// as a word.
struct Around {
    LaneInts w00, w10, w20, w01, w11, w21, w02, w12, w22;
};

/// Reads them in runs of eight, in threes or one by one, as far as the places of the eight allow.
[[gnu::always_inline]] Around PixelsAround(const Pixels& pixels, const EightEdges& edges) {
    const LaneInts x = edges.x, y = edges.y;
    const LaneInts rows[3] = {pixels.Rows(y - 1), pixels.Rows(y), pixels.Rows(y + 1)};
    if (edges.inARow) {
        // Eight pixels side by side, away from the picture's sides: the nine around each lie in runs of eight.
        const int first = x[0] - 1;
        const auto run = [&](int row, int column) __attribute__((always_inline)) {
            return Pixels::WordsInRow(pixels.Row(y[0] + row) + first + column);
        };
        return {run(-1, 0), run(-1, 1), run(-1, 2), run(0, 0), run(0, 1), run(0, 2), run(1, 0), run(1, 1), run(1, 2)};
    }
    if (__builtin_reduce_and((x >= 1) & (x + 3 <= pixels.width))) {
        // Away from the picture's sides, each row's three around a pixel in one read.
        const auto [l0, m0, r0] = pixels.ThreeAt(rows[0] + x - 1);
        const auto [l1, m1, r1] = pixels.ThreeAt(rows[1] + x - 1);
        const auto [l2, m2, r2] = pixels.ThreeAt(rows[2] + x - 1);
        return {l0, m0, r0, l1, m1, r1, l2, m2, r2};
    }
    const LaneInts columns[3] = {pixels.Columns(x - 1), x, pixels.Columns(x + 1)};
    const auto at = [&](int column, int row)
                        __attribute__((always_inline)) { return pixels.Words(rows[row] + columns[column]); };
    return {at(0, 0), at(1, 0), at(2, 0), at(0, 1), at(1, 1), at(2, 1), at(0, 2), at(1, 2), at(2, 2)};
}

/// How far a near read goes: a third of the reach, within a pixel.
[[gnu::always_inline]] Lanes NearStep(Lanes reach) {
    const Lanes step = reach * 0.35f;
    const Lanes above = step < -1.0f ? -1.0f : step;
    return 1.0f < above ? 1.0f : above;
}

/// What the filter makes of eight pixels with edges, from the nine around each, in as many channels as given: with
/// three, every pixel around is opaque, so the slopes of opacity are naught; the words of the other pixels read are
/// and-ed into `read`, so that the caller may tell whether all of them were opaque too.
template <int CHANNELS>
[[gnu::always_inline]] Colours<CHANNELS> SmoothedPixels(const Pixels& pixels, const EightEdges& edges,
                                                        const Around& around, LaneInts& read) {
    const Colours<CHANNELS> b00 = Unpacked<CHANNELS>(around.w00), b10 = Unpacked<CHANNELS>(around.w10),
                            b20 = Unpacked<CHANNELS>(around.w20);
    const Colours<CHANNELS> b01 = Unpacked<CHANNELS>(around.w01), b11 = Unpacked<CHANNELS>(around.w11),
                            b21 = Unpacked<CHANNELS>(around.w21);
    const Colours<CHANNELS> b02 = Unpacked<CHANNELS>(around.w02), b12 = Unpacked<CHANNELS>(around.w12),
                            b22 = Unpacked<CHANNELS>(around.w22);
    // Their slopes as the look for edges measured them: sums of whole bytes, so exactly.
    const Colours<CHANNELS> slopeX = b20 + 2.0f * b21 + b22 - (b00 + 2.0f * b01 + b02);
    const Colours<CHANNELS> slopeY = b02 - b00 + 2.0f * (b12 - b10) + (b22 - b20);
    const Lanes xx = Dot(slopeX, slopeX), xy = Dot(slopeX, slopeY), yy = Dot(slopeY, slopeY);
    const Colours<CHANNELS> p00 = UNIT * b00, p10 = UNIT * b10, p20 = UNIT * b20;
    const Colours<CHANNELS> p01 = UNIT * b01, p11 = UNIT * b11, p21 = UNIT * b21;
    const Colours<CHANNELS> p02 = UNIT * b02, p12 = UNIT * b12, p22 = UNIT * b22;
    // The nearer an edge is to level or upright, the longer its steps and the further the blur must reach.
    const LaneInts wider = xx > yy;
    const Lanes acrossX = wider ? -xy : -yy, acrossY = wider ? xx : xy;
    const Lanes length = acrossX * acrossX + acrossY * acrossY;
    const Lanes root = __builtin_elementwise_sqrt(length < 1e-20f ? 1e-20f : length);
    const Lanes alongX = acrossX / root, alongY = acrossY / root;
    const Lanes least = Absolute(alongY) < Absolute(alongX) ? Absolute(alongY) : Absolute(alongX);
    const Lanes scale = 0.5f / (least + 0.001f);
    const Lanes within = scale < 1.0f ? 1.0f : (3.5f < scale ? 3.5f : scale);
    const Lanes reachX = alongX * within, reachY = alongY * within;
    // The two near reads, a third of the reach either way, blended from the nine pixels.
    const Lanes stepX = NearStep(reachX), stepY = NearStep(reachY);
    const Lanes back = -stepX < 0.0f ? 0.0f : -stepX, down = -stepY < 0.0f ? 0.0f : -stepY;
    const Lanes ahead = stepX < 0.0f ? 0.0f : stepX, up = stepY < 0.0f ? 0.0f : stepY;
    const Lanes stayX = 1.0f - Absolute(stepX), stayY = 1.0f - Absolute(stepY);
    const Colours<CHANNELS> near =
        0.5f * ((p00 + p22) * (back * down + ahead * up) + (p20 + p02) * (ahead * down + back * up) +
                (p10 + p12) * (stayX * (down + up)) + (p01 + p21) * (stayY * (back + ahead))) +
        p11 * (stayX * stayY);
    const Lanes placeX = __builtin_convertvector(edges.x, Lanes), placeY = __builtin_convertvector(edges.y, Lanes);
    const Colours<CHANNELS> wide =
        0.5f * near + 0.25f * (pixels.Between<CHANNELS>(placeX + reachX, placeY + reachY, read) +
                               pixels.Between<CHANNELS>(placeX - reachX, placeY - reachY, read));
    // Reaching past a corner would bring in a colour that does not belong here: the averages of the four
    // two-by-two squares that meet at the pixel's corners bound what belongs. Opacity plays no part in it.
    const auto colour = [](const Colours<CHANNELS>& all) __attribute__((always_inline)) {
        return Colours<3>{{all.channels[0], all.channels[1], all.channels[2]}};
    };
    const Colours<3> a = 0.25f * colour(p00 + p10 + p01 + p11), b = 0.25f * colour(p10 + p20 + p11 + p21);
    const Colours<3> c = 0.25f * colour(p01 + p11 + p02 + p12), d = 0.25f * colour(p11 + p21 + p12 + p22);
    const Colours<3> stray =
        Larger(colour(wide) - Larger(Larger(a, b), Larger(c, d)), Smaller(Smaller(a, b), Smaller(c, d)) - colour(wide));
    const Lanes redOrGreen = stray.channels[0] < stray.channels[1] ? stray.channels[1] : stray.channels[0];
    const Lanes most = redOrGreen < stray.channels[2] ? stray.channels[2] : redOrGreen;
    return Choose(most > 0.1f, near, wide);
}

/// The pixels' colours in bytes, a pixel to a lane; with three channels, opaque.
template <int CHANNELS>
[[gnu::always_inline]] std::array<std::int32_t, LANES> Packed(const Colours<CHANNELS>& colours) {
    LaneInts packed = CHANNELS == 3 ? OPAQUE : 0;
    for (int channel = 0; channel < CHANNELS; channel++) {
        const Lanes held = colours.channels[channel] > 0.0f ? colours.channels[channel] : 0.0f;
        const Lanes scaled = (held < 1.0f ? held : 1.0f) * 255.0f + 0.5f;
        packed |= __builtin_convertvector(scaled, LaneInts) << (8 * channel);
    }
    std::array<std::int32_t, LANES> pixels;
    std::memcpy(pixels.data(), &packed, sizeof pixels);
    return pixels;
}

/// What the filter makes of eight pixels with edges, in bytes. Where every pixel read is opaque, so is every pixel
/// made, and the work on opacity is left out; where the nine around each are, but a pixel read further away is not,
/// the pixels are made again with it.
[[gnu::always_inline]] std::array<std::int32_t, LANES> SmoothedBytes(const Pixels& pixels, const EightEdges& edges) {
    const Around around = PixelsAround(pixels, edges);
    LaneInts read = around.w00 & around.w10 & around.w20 & around.w01 & around.w11 & around.w21 & around.w02 &
                    around.w12 & around.w22;
    if (AllOpaque(read)) {
        const Colours<3> colours = SmoothedPixels<3>(pixels, edges, around, read);
        if (AllOpaque(read)) return Packed(colours);
    }
    return Packed(SmoothedPixels<4>(pixels, edges, around, read));
}

}

/// Helper threads that sleep until they are called to a round of work and take part in it while it lasts. One that
/// wakes after its round has ended sits it out, so that a round never waits for a thread that the machine has not run.
/// Each thread that wakes calls two more, so that the caller does not wake them all one after another itself.
class EdgeFilter::Crew {
public:
    /// `work` is given the number of the thread that runs it: 0 for the caller of `Run`, then 1 for each helper.
    Crew(int helpers, std::function<void(int)> work)
        : work(std::move(work)), count(helpers), calls(std::make_unique<std::atomic<std::uint32_t>[]>(helpers + 1)) {
        for (int helper = 1; helper <= helpers; helper++) {
            threads.emplace_back([this, helper] { Serve(helper); });
        }
    }

    ~Crew() {
        ending = true;
        for (int helper = 1; helper <= count; helper++) {
            Call(helper);
        }
        threads.clear();
    }

    /// Opens a round of work for the first `helpers` that wake while it lasts.
    void Open(int helpers) {
        called = helpers;
        open = true;
    }

    /// Wakes the helpers to the round.
    void Wake() { CallFrom(0); }

    /// Runs the work on the calling thread, then closes the round; returns when all that took part have finished.
    void Finish() {
        work(0);
        open = false;
        for (int busy = working; busy != 0; busy = working) {
            working.wait(busy);
        }
    }

private:
    void Call(int helper) {
        calls[helper]++;
        calls[helper].notify_one();
    }

    void CallFrom(int thread) {
        for (const int helper : {2 * thread + 1, 2 * thread + 2}) {
            if (helper <= called) Call(helper);
        }
    }

    void Serve(int helper) {
        for (std::uint32_t seen = 0; !ending;) {
            calls[helper].wait(seen);
            seen = calls[helper];
            if (ending) return;
            // Whoever takes part counts itself in before it looks whether the round is still open, and the caller
            // closes it before it looks who is still at work: so no helper works once the caller has seen none.
            working++;
            if (open) {
                CallFrom(helper);
                work(helper);
            }
            if (--working == 0) working.notify_one();
        }
    }

    std::function<void(int)> work;
    const int count;
    /// For each helper, how often it has been called: it sleeps while that stays as it saw it.
    std::unique_ptr<std::atomic<std::uint32_t>[]> calls;
    std::atomic<int> called = 0;
    std::atomic<int> working = 0;
    std::atomic<bool> open = false;
    std::atomic<bool> ending = false;
    std::vector<std::jthread> threads;
};

EdgeFilter::EdgeFilter(int threads)
    : looks(static_cast<size_t>(std::max(threads, 1))),
      pieces(std::make_unique<Piece[]>(looks.size() * PIECES_A_THREAD)) {}

EdgeFilter::~EdgeFilter() = default;

int EdgeFilter::RasteriserThreads() {
    const int cores = std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
    const char* given = std::getenv("LP_NUM_THREADS");
    const int threads = given ? std::atoi(given) : 0;
    return threads > 0 ? std::min(threads, cores) : cores;
}

std::span<const EdgeFilter::Smoothed> EdgeFilter::Apply(std::span<const Color32> pixels, const Rect& bounds,
                                                        std::span<const Rect> parts) {
    return Apply(pixels, bounds, parts, {}, {});
}

std::span<const EdgeFilter::Smoothed> EdgeFilter::Apply(std::span<const Color32> pixels, const Rect& bounds,
                                                        std::span<const Rect> parts, std::span<const Rect> reads,
                                                        const Reader& read) {
    const bool overlapped = read && looks.size() <= OVERLAPPED_UP_TO;
    if (read && !overlapped) read([](size_t) {});
    double area = 0;
    for (const Rect& part : parts) {
        area += static_cast<double>(part.width) * part.height;
    }
    const size_t threads = looks.size();
    const size_t count = area < SHARED_FROM || threads == 1
                             ? 1
                             : std::min(threads * PIECES_A_THREAD, static_cast<size_t>(area / LEAST_PIECE));
    Divide(parts, area, count);
    if (pieceCount == 0) {
        if (overlapped) read([](size_t) {});
        return {};
    }
    if (smoothed.size() < pieceCount) smoothed.resize(pieceCount);
    picture = pixels;
    pictureBounds = bounds;
    nextPiece = 0;
    lookedOver = 0;
    for (size_t piece = 0; piece < pieceCount; piece++) {
        pieces[piece].looked = false;
        pieces[piece].nextBatch = 0;
    }
    NoteReads(overlapped ? reads : std::span<const Rect>());
    if (pieceCount <= 1) {
        if (overlapped) read([this](size_t done) { ReadIn(done + 1); });
        Work(looks[0]);
    } else {
        if (!crew) {
            crew = std::make_unique<Crew>(static_cast<int>(threads) - 1,
                                          [this](int thread) { Work(looks[static_cast<size_t>(thread)]); });
        }
        // The rasteriser's threads wait for what is drawn after the filter, so the helpers take no core from them.
        // The first read waits for the rasteriser to finish: they are woken once it is in.
        crew->Open(static_cast<int>(std::min(threads, pieceCount) - 1));
        bool woken = false;
        if (overlapped) {
            read([&](size_t done) {
                ReadIn(done + 1);
                if (!std::exchange(woken, true)) crew->Wake();
            });
        }
        if (!woken) crew->Wake();
        crew->Finish();
    }
    return std::span(smoothed).first(pieceCount);
}

void EdgeFilter::ReadIn(size_t count) {
    for (size_t at = 0; at < pieceCount; at++) {
        Piece& piece = pieces[at];
        if (piece.reads <= count && !piece.in) {
            piece.in = 1;
            piece.in.notify_all();
        }
    }
}

void EdgeFilter::NoteReads(std::span<const Rect> reads) {
    for (size_t at = 0; at < pieceCount; at++) {
        Piece& piece = pieces[at];
        piece.reads = 0;
        for (const Rect& part : piece.parts) {
            const Rect reached = Rect::FromMinMax(part.Min() - Vec2(REACH), part.Max() + Vec2(REACH));
            for (size_t place = piece.reads; place < reads.size(); place++) {
                const Rect both = reads[place].Intersection(reached);
                if (both.width > 0 && both.height > 0) piece.reads = place + 1;
            }
        }
        piece.in = piece.reads == 0;
    }
}

void EdgeFilter::Divide(std::span<const Rect> parts, double area, size_t count) {
    for (size_t piece = 0; piece < count; piece++) {
        pieces[piece].parts.clear();
    }
    const double each = area / static_cast<double>(count);
    size_t piece = 0;
    double filled = 0;
    for (Rect part : parts) {
        while (true) {
            const double pixels = static_cast<double>(part.width) * part.height;
            if (filled + pixels <= each || piece + 1 == count) {
                pieces[piece].parts.push_back(part);
                filled += pixels;
                break;
            }
            // Cut between rows of tiles, so that no tile lies in two pieces; a piece takes a row of them at least.
            constexpr auto TILE = static_cast<float>(EdgeTiles::TILE);
            float cut = std::floor((part.y + static_cast<float>((each - filled) / part.width)) / TILE) * TILE;
            if (filled == 0) cut = std::max(cut, (std::floor(part.y / TILE) + 1) * TILE);
            if (cut >= part.Max().y) {
                pieces[piece].parts.push_back(part);
                filled += pixels;
                break;
            }
            if (cut > part.y) {
                pieces[piece].parts.push_back({part.x, part.y, part.width, cut - part.y});
                part = {part.x, cut, part.width, part.Max().y - cut};
            }
            piece++;
            filled = 0;
        }
    }
    pieceCount = pieces[piece].parts.empty() ? piece : piece + 1;
}

void EdgeFilter::Work(EdgeTiles& look) {
    // A piece is taken only once its places are in, so that no thread that sleeps meanwhile holds it: the caller
    // reads every place before it looks over anything, and takes whatever is left.
    for (size_t piece = nextPiece; piece < pieceCount; piece = nextPiece) {
        if (!pieces[piece].in) {
            pieces[piece].in.wait(0);
        } else if (nextPiece.compare_exchange_weak(piece, piece + 1)) {
            Look(piece, look);
        }
    }
    // While others look over the last pieces, the edges of those looked over already.
    for (bool waiting = true; waiting;) {
        const std::uint32_t seen = lookedOver;
        waiting = false;
        bool smoothing = false;
        for (size_t at = 0; at < pieceCount; at++) {
            Piece& piece = pieces[at];
            if (!piece.looked) {
                waiting = true;
                continue;
            }
            for (size_t first = piece.nextBatch++ * BATCH_EDGES; first < piece.found;
                 first = piece.nextBatch++ * BATCH_EDGES) {
                const std::span<const Edge> batch(&piece.edges[first], std::min(BATCH_EDGES, piece.found - first));
                SmoothEdges(picture, pictureBounds, batch, smoothed[at]);
                smoothing = true;
            }
        }
        if (waiting && !smoothing) lookedOver.wait(seen);
    }
}

void EdgeFilter::Look(size_t at, EdgeTiles& look) {
    Piece& piece = pieces[at];
    Smoothed& into = smoothed[at];
    into.tiles = look.Find(picture, pictureBounds, piece.parts, LEVEL);
    size_t count = 0;
    for (const Rect& tile : into.tiles) {
        count += static_cast<size_t>(tile.width) * static_cast<size_t>(tile.height);
    }
    into.pixels.resize(count);
    piece.edges.resize(count);
    piece.found = NoteEdges(picture, pictureBounds, into, piece.edges);
    piece.looked = true;
    lookedOver++;
    lookedOver.notify_all();
}

// Around a pixel the filter's slope across is the difference between the columns on either side of it, each summed
// over the three rows weighted 1, 2 and 1 and divided by 4 (the averages of the four two-by-two squares that meet at
// its corners, right less left), and the slope upward likewise: so both are sums of whole bytes, measured exactly.
WIDER_WHERE_AVAILABLE size_t EdgeFilter::NoteEdges(std::span<const Color32> pixels, const Rect& bounds, Smoothed& into,
                                                   std::vector<Edge>& edges) {
    const Picture picture(pixels, static_cast<int>(bounds.width), static_cast<int>(bounds.height));
    const glm::ivec2 origin(bounds.Min());
    // The slopes' squares, in bytes, summed over the channels: four times 255 to a slope of 1. They are whole numbers.
    const int least = static_cast<int>(std::ceil(LEVEL * 16 * 255 * 255));
    size_t next = 0, found = 0;
    for (const Rect& tile : into.tiles) {
        const glm::ivec2 low = glm::ivec2(tile.Min()) - origin, high = glm::ivec2(glm::ceil(tile.Max())) - origin;
        for (int y = low.y; y < high.y; y++) {
            const Color32 *below = picture.Row(y - 1), *row = picture.Row(y), *above = picture.Row(y + 1);
            std::memcpy(&into.pixels[next], row + low.x, static_cast<size_t>(high.x - low.x) * sizeof(Color32));
            const auto note = [&](unsigned edgy, int x, int count) {
                for (; edgy != 0; edgy &= edgy - 1) {
                    const int at = std::countr_zero(edgy);
                    edges[found++] = {next + static_cast<size_t>(at), x + at, y};
                }
                next += static_cast<size_t>(count);
            };
            for (int x = low.x; x < high.x;) {
                // Eight at once where the columns on either side of them lie within the picture; of those beyond the
                // tile, nothing is noted.
                if (x >= 1 && x + EIGHT + 1 <= picture.width) {
                    const int count = std::min(EIGHT, high.x - x);
                    note(EightEdgy(below + x, row + x, above + x, least) & ((1u << count) - 1), x, count);
                    x += count;
                } else {
                    note(Edgy(picture, below, row, above, x, least), x, 1);
                    x++;
                }
            }
        }
    }
    return found;
}

WIDER_WHERE_AVAILABLE void EdgeFilter::SmoothEdges(std::span<const Color32> pixels, const Rect& bounds,
                                                   std::span<const Edge> edges, Smoothed& into) {
    const Pixels picture(pixels, static_cast<int>(bounds.width), static_cast<int>(bounds.height));
    for (size_t first = 0; first < edges.size(); first += LANES) {
        // The last eight, if fewer, repeat their last edge.
        const size_t count = std::min(LANES, edges.size() - first);
        // Gathered a number at a time, then loaded a register at a time.
        std::array<std::int32_t, LANES> x, y;
        for (size_t lane = 0; lane < LANES; lane++) {
            const Edge& edge = edges[first + std::min(lane, count - 1)];
            x[lane] = edge.x;
            y[lane] = edge.y;
        }
        EightEdges eight;
        std::memcpy(&eight.x, x.data(), sizeof x);
        std::memcpy(&eight.y, y.data(), sizeof y);
        eight.inARow = x[0] >= 1 && x[0] + static_cast<int>(LANES) + 1 <= picture.width &&
                       __builtin_reduce_and((eight.x - x[0] == LaneInts{0, 1, 2, 3, 4, 5, 6, 7}) & (eight.y == y[0]));
        const std::array<std::int32_t, LANES> smoothed = SmoothedBytes(picture, eight);
        for (size_t lane = 0; lane < count; lane++) {
            std::memcpy(&into.pixels[edges[first + lane].index], &smoothed[lane], sizeof(Color32));
        }
    }
}

}
