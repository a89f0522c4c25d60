#pragma once

#include <vector>

namespace WendraGame {

namespace balloongame {

/// How a bunch of balloons is arranged: on arcs around the point that their strings are tied to, row 0 the nearest.
struct BalloonRows {
    /// What limits the bunch, in world units.
    struct Room {
        float minBalloonDistance = 0.5f;
        float maxBalloonDistance = 1.5f;
        float viewWidth = 0;
    };

    /// With the largest balloons of which that many fit. Throws when even the smallest do not.
    static BalloonRows CalculateBalloonRowStructure(int balloonCount, const Room& room);

    float GetBalloonDistanceForRow(int row) const;

    Room room;
    float radius = 0;
    /// The outermost rows may be empty.
    std::vector<int> counts;
};

}

}
