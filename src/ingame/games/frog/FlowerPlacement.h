#pragma once

#include "engine/base/Math.h"

#include <optional>
#include <vector>

namespace WendraGame::froggame {

/// Where the flowers of one patch land. No flower's word touches another flower, where a tap would choose that one,
/// and the flowers keep off what must stay in sight (the frog, the child). Where the area is too small for all of
/// that, a flower first lets its petals reach those, then its word, but its word touches another flower only when no
/// point of the area is free.
class FlowerPlacement {
public:
    /// Where a flower's middle may land, and a wider area for a patch that the first has no room for.
    Rect area;
    Rect spareArea;
    /// The word, where a tap chooses the flower, and the whole flower, around a flower's middle.
    Rect word;
    Rect hit;
    Rect flower;
    /// In the area's space.
    std::vector<Rect> keepOff;
    /// The least room between a word and another flower's tap area.
    float gap = 0.04f;

    /// The middles of `count` flowers, spread over the area at random.
    std::vector<Vec2> Place(int count) const;

private:
    enum class Strictness { WholeFlowerClear, WordClear, WordsApart };

    /// How many flowers break each rule, the worst first.
    struct Faults {
        int wordsOnFlowers = 0;
        int wordsOnFigures = 0;
        int flowersOnFigures = 0;

        auto operator<=>(const Faults&) const = default;
    };

    /// One flower after another, each where it fits best: at random, or packed from a corner of the area.
    std::vector<Vec2> Patch(const Rect& within, int count, std::optional<int> packedFromCorner) const;
    bool Fits(Vec2 at, const std::vector<Vec2>& placed, Strictness strictness) const;
    /// How far a flower's word and tap area there would stand from the nearest other's, from edge to edge.
    float Room(Vec2 at, const std::vector<Vec2>& placed) const;
    Faults FaultsOf(const std::vector<Vec2>& middles) const;
    /// Points of the area a little apart, row by row from one of its corners.
    static std::vector<Vec2> Candidates(const Rect& within, int corner);
};

}
