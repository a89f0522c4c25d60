/*
 * Places a patch of flowers by trial: Place asks Patch for whole layouts, FaultsOf grades each
 * one, and the best is kept until a layout has no faults. Patch adds one flower at a time, testing
 * points with Fits and comparing them with Room against the flowers placed before, under rules
 * that loosen step by step. The object's fields are only read, but the points come from Random, so
 * two calls with the same fields can give different patches.
 */
#include "ingame/games/frog/FlowerPlacement.h"

#include "engine/base/Random.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <tuple>

namespace WendraGame::froggame {
namespace {

/// Random points tried for each flower, and how many of those that fit are weighed against each other: the one
/// furthest from the other words wins, which spreads a patch without lining it up.
constexpr int RANDOM_TRIES = 60;
constexpr int FITTING_WEIGHED = 8;
/// Whole patches tried at random before the flowers are packed from a corner.
constexpr int RANDOM_PATCHES = 12;
/// The spacing of the points tried one by one, in world units.
constexpr float SCAN_STEP = 0.03f;

Rect At(const Rect& box, Vec2 middle) {
    return {box.x + middle.x, box.y + middle.y, box.width, box.height};
}

/// Positive when the two boxes are apart along either axis, by that much.
float Separation(const Rect& a, const Rect& b) {
    // The largest of four signed gaps. Unit boxes in one row at x 0 and x 1.5 give 0.5; at x 0 and
    // x 0.75 they overlap and give -0.25.
    return std::max({b.x - (a.x + a.width), a.x - (b.x + b.width), b.y - (a.y + a.height), a.y - (b.y + b.height)});
}

}

std::vector<Vec2> FlowerPlacement::Place(int count) const {
    std::vector<Vec2> best;
    std::optional<Faults> bestFaults;
    const auto consider = [&](std::vector<Vec2> middles) {
        const Faults faults = FaultsOf(middles);
        // Faults compare field by field in the order declared, so {0, 3, 5} beats {1, 0, 0}. On a
        // tie the earlier layout stays.
        if (!bestFaults || faults < *bestFaults) {
            bestFaults = faults;
            best = std::move(middles);
        }
        return *bestFaults == Faults{};
    };
    bool clean = false;
    // The spare area gets its turn only when all 16 patches of the first, 12 random and 4 packed,
    // have some fault.
    for (const Rect& within : {area, spareArea}) {
        // Both sides must be empty to skip an area: one 2 wide and 0 high is still a line to place
        // flowers along.
        if (within.width <= 0 && within.height <= 0) continue;
        for (int patch = 0; patch < RANDOM_PATCHES && !clean; ++patch)
            clean = consider(Patch(within, count, std::nullopt));
        // Packing draws no random numbers, so one pass for each corner is enough.
        for (int corner = 0; corner < 4 && !clean; ++corner)
            clean = consider(Patch(within, count, corner));
    }
    // The first flower is the target, and the first placed gets the freest place: the places are dealt out anew.
    for (std::size_t i = best.size(); i > 1; --i)
        std::swap(best[i - 1], best[static_cast<std::size_t>(Random::Index(i))]);
    return best;
}

std::vector<Vec2> FlowerPlacement::Patch(const Rect& within, int count, std::optional<int> packedFromCorner) const {
    std::vector<Vec2> placed;
    // Random patches need these points too, for a flower that finds no fitting place.
    const std::vector<Vec2> scan = Candidates(within, packedFromCorner.value_or(0));
    for (int i = 0; i < count; ++i) {
        std::optional<Vec2> chosen;
        for (const Strictness strictness :
             {Strictness::WholeFlowerClear, Strictness::WordClear, Strictness::WordsApart}) {
            if (packedFromCorner) {
                const auto first = std::ranges::find_if(scan, [&](Vec2 at) { return Fits(at, placed, strictness); });
                if (first != scan.end()) chosen = *first;
            } else {
                int fitting = 0;
                float bestRoom = -std::numeric_limits<float>::infinity();
                for (int attempt = 0; attempt < RANDOM_TRIES && fitting < FITTING_WEIGHED; ++attempt) {
                    const Vec2 at{Random::Range(within.x, within.x + within.width),
                                  Random::Range(within.y, within.y + within.height)};
                    if (!Fits(at, placed, strictness)) continue;
                    ++fitting;
                    // The first flower has infinite room everywhere, so its first fitting point
                    // wins and later ones cannot beat it.
                    if (const float room = Room(at, placed); room > bestRoom) {
                        bestRoom = room;
                        chosen = at;
                    }
                }
            }
            if (chosen) break;
        }
        if (!chosen) {
            // The area is full: the least crowded point is all there is.
            float bestRoom = -std::numeric_limits<float>::infinity();
            for (const Vec2& at : scan)
                if (const float room = Room(at, placed); room > bestRoom) {
                    bestRoom = room;
                    chosen = at;
                }
        }
        placed.push_back(chosen.value_or(within.Center()));
    }
    return placed;
}

bool FlowerPlacement::Fits(Vec2 at, const std::vector<Vec2>& placed, Strictness strictness) const {
    // The gap is kept at every strictness; the looser levels only give up on keepOff.
    if (Room(at, placed) < gap) return false;
    if (strictness == Strictness::WordsApart) return true;
    const Rect own = At(strictness == Strictness::WholeFlowerClear ? flower : word, at);
    return std::ranges::none_of(keepOff, [&](const Rect& other) { return own.Overlaps(other); });
}

float FlowerPlacement::Room(Vec2 at, const std::vector<Vec2>& placed) const {
    // Without a tap area of its own, a flower is tapped on its word.
    const Rect tap = hit.width > 0 ? hit : word;
    float room = std::numeric_limits<float>::infinity();
    // Measured both ways, word to tap area and tap area to word. Two tap areas may overlap as long
    // as neither reaches the other's word.
    for (const Vec2& other : placed)
        room = std::min({room, Separation(At(word, at), At(tap, other)), Separation(At(tap, at), At(word, other))});
    return room;
}

FlowerPlacement::Faults FlowerPlacement::FaultsOf(const std::vector<Vec2>& middles) const {
    Faults faults;
    for (std::size_t i = 0; i < middles.size(); ++i) {
        const std::vector<Vec2> others = [&] {
            std::vector<Vec2> rest = middles;
            rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
            return rest;
        }();
        // Adds 0 or 1 for each flower, so a single pair standing too close counts as 2.
        faults.wordsOnFlowers += Room(middles[i], others) < gap;
        const auto onFigure = [&](const Rect& box) {
            return std::ranges::any_of(keepOff, [&](const Rect& other) { return At(box, middles[i]).Overlaps(other); });
        };
        faults.wordsOnFigures += onFigure(word);
        faults.flowersOnFigures += onFigure(flower);
    }
    return faults;
}

std::vector<Vec2> FlowerPlacement::Candidates(const Rect& within, int corner) {
    std::vector<Vec2> points;
    // Bit 1 of the corner starts x from the far side and bit 2 does so for y. A height of 0.1
    // gives rows at about 0, 0.03, 0.06 and 0.09, so the far edge itself may be left out.
    for (float y = 0; y <= within.height; y += SCAN_STEP)
        for (float x = 0; x <= within.width; x += SCAN_STEP)
            points.emplace_back(corner & 1 ? within.x + within.width - x : within.x + x,
                                corner & 2 ? within.y + within.height - y : within.y + y);
    // A negative width or height yields no points, and callers count on at least one.
    if (points.empty()) points.push_back(within.Center());
    return points;
}

}
