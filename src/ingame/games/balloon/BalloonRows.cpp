#include "ingame/games/balloon/BalloonRows.h"

#include "engine/base/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

namespace WendraGame {

namespace balloongame {

namespace {

constexpr float maxBalloonRadiusLimit = 0.22f;
constexpr float minBalloonRadiusLimit = 0.1f;
constexpr float RADIUS_STEP = 0.01f;
constexpr float balloonGroupAngle = 130 * 0.017453292f;
constexpr int MOST_ROWS = 11;

int RowCapacity(float radius, float distance, float width) {
    const float angle = 2 * std::asin(radius / distance);
    int count = static_cast<int>((angle + balloonGroupAngle) / angle);
    if (2 * radius + 2 * distance * std::sin(float(count) * angle / 2) <= width) return count;
    do
        --count;
    while (count > 0 && 2 * radius + distance * std::sin(float(count) * angle) > width);
    return count;
}

std::vector<int> Capacities(const BalloonRows& rows) {
    std::vector<int> capacities;
    for (int row = 0; row < MOST_ROWS; ++row) {
        const float distance = rows.GetBalloonDistanceForRow(row);
        if (distance > rows.room.maxBalloonDistance - rows.radius) break;
        const int capacity = RowCapacity(rows.radius, distance, rows.room.viewWidth);
        if (capacity < 1) break;
        capacities.push_back(capacity);
    }
    return capacities;
}

}

float BalloonRows::GetBalloonDistanceForRow(int row) const {
    return 2 * radius * float(row) + std::max(room.minBalloonDistance, 2 * radius);
}

BalloonRows BalloonRows::CalculateBalloonRowStructure(int balloonCount, const Room& room) {
    BalloonRows rows{room, maxBalloonRadiusLimit, {}};
    for (; rows.radius >= minBalloonRadiusLimit; rows.radius -= RADIUS_STEP) {
        const std::vector<int> capacities = Capacities(rows);
        const int total = std::accumulate(capacities.begin(), capacities.end(), 0);
        if (total < balloonCount) continue;

        // Shares are rounded up, so the last row never gets more than its own.
        const float ratio = float(balloonCount) / float(total);
        int left = balloonCount;
        for (const int capacity : capacities)
            left -= rows.counts.emplace_back(std::min(left, static_cast<int>(std::ceil(ratio * float(capacity)))));
        return rows;
    }
    throw InvalidOperationException("Unable to find proper balloon radius for balloon count: " +
                                    std::to_string(balloonCount));
}

}

}
