/*
 * Works out how many balloons of a given size fit on concentric arcs, then searches for the
 * largest size that holds a wanted number. The search shrinks the radius step by step, asking for
 * the capacity of each row every time, and then spreads the balloons over the rows of the size it
 * found.
 */
#include "ingame/games/balloon/BalloonRows.h"

#include "engine/base/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace WendraGame {

namespace balloongame {

namespace {

constexpr float RADIUS_STEP = 0.01f;
constexpr float DEGREES_TO_RADIANS = 0.017453292f;
constexpr int MOST_ROWS = 11;

/// The widest number of touching balloons that the arc and the width allow.
int RowCapacity(float radius, float distance, float width, float arc) {
    // The angle between two touching neighbours seen from the tie point. With radius 0.1 at
    // distance 0.5 it is about 23 degrees, so an arc of 130 holds 6 balloons with 5 gaps.
    const float angle = 2 * std::asin(radius / distance);
    const int count = static_cast<int>((angle + arc) / angle);
    if (count < 1 || 2 * radius + 2 * distance * std::sin(float(count) * angle / 2) <= width) return count;
    for (int fewer = count - 1; fewer >= 1; --fewer)
        if (2 * radius + distance * std::sin(float(fewer) * angle) <= width) return fewer;
    return 0;
}

}

float BalloonRows::GetBalloonDistanceForRow(int row, float radius) const {
    // The larger of the two keeps row 0 at least a diameter away, so the ratio passed to asin
    // stays at or below one half.
    return 2 * radius * float(row) + std::max(minBalloonDistance, 2 * radius);
}

int BalloonRows::GetMaxBalloonCount(std::vector<int>& rows, float radius, float width) const {
    rows.clear();
    int total = 0;
    for (int row = 0; row < MOST_ROWS; ++row) {
        const float distance = GetBalloonDistanceForRow(row, radius);
        // With radius 0.1 and the default distances, rows lie at 0.5, 0.7, 0.9, 1.1 and 1.3; the
        // next, at 1.5, passes the limit of 1.4.
        if (distance > maxBalloonDistance - radius) break;
        const int count = RowCapacity(radius, distance, width, balloonGroupAngle * DEGREES_TO_RADIANS);
        if (count < 1) break;
        rows.push_back(count);
        total += count;
    }
    return total;
}

void BalloonRows::CalculateBalloonRowStructure(int balloonCount, float width, float& radius,
                                               std::vector<int>& structure) const {
    std::vector<int> capacities;
    int total = 0;
    for (radius = maxBalloonRadiusLimit; radius >= minBalloonRadiusLimit; radius -= RADIUS_STEP)
        if ((total = GetMaxBalloonCount(capacities, radius, width)) >= balloonCount) break;
    // The loop ran out without a fit; radius is then already below the limit.
    if (radius < minBalloonRadiusLimit)
        throw InvalidOperationException("Unable to find proper balloon radius for balloon count: " +
                                        std::to_string(balloonCount));

    // Each row gets its share rounded up, so the outermost rows may be left with none.
    const float ratio = float(balloonCount) / float(total);
    int placed = 0;
    structure.clear();
    for (size_t row = 0; row < capacities.size(); ++row) {
        // For 4 balloons on three rows of 3, each share is 1.33 rounded up to 2, which gives 2, 2
        // and 0.
        const int share = static_cast<int>(std::ceil(ratio * float(capacities[row])));
        int count = share;
        if (placed == balloonCount) {
            count = 0;
        } else if (placed + share > balloonCount) {
            count = balloonCount - placed;
        } else if (placed + share < balloonCount && row + 1 == capacities.size()) {
            count = balloonCount - placed;
            if (count > capacities[row])
                throw InvalidOperationException("Trying to place too many balloons on the topmost row!");
        }
        structure.push_back(count);
        placed += count;
    }
}

}

}
