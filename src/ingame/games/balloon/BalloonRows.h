#pragma once

#include <vector>

namespace WendraGame {

namespace balloongame {

/// How a bunch of balloons is arranged: on arcs around the point that their strings are tied to, row 0 the nearest,
/// each row one balloon's width beyond the last. Distances and radii are in world units.
struct BalloonRows {
    static constexpr float maxBalloonRadiusLimit = 0.22f;
    static constexpr float minBalloonRadiusLimit = 0.1f;

    float minBalloonDistance = 0.5f;
    /// A row that would reach past it does not exist.
    float maxBalloonDistance = 1.5f;
    /// Degrees of arc that a row may span.
    float balloonGroupAngle = 130;

    float GetBalloonDistanceForRow(int row, float radius) const;
    /// Fills `rows` with what each row holds, at most as wide as `width`, and returns the total.
    int GetMaxBalloonCount(std::vector<int>& rows, float radius, float width) const;
    /// The largest balloons of which that many fit, and how many go on each row; the outermost rows may get none.
    /// Throws when even the smallest do not fit.
    void CalculateBalloonRowStructure(int balloonCount, float width, float& radius, std::vector<int>& structure) const;
};

}

}
