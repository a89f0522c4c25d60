#pragma once

#include <glm/vec4.hpp>
#include <vector>

namespace WendraGame {

enum class KeyBlend { Smooth, Linear, Step };

/// A value of up to four numbers that changes over time. A smooth track passes through its keys without overshooting
/// them, and starts and ends at rest unless it is closed into a cycle.
class Track {
public:
    struct Key {
        float time = 0.0f;
        glm::vec4 value{};
        glm::vec4 slope{};
    };

    /// `keys` is not empty. With `cycle`, the motion runs through the last key into the first without a halt.
    Track(std::vector<Key> keys, KeyBlend interpolation, bool cycle);

    glm::vec4 Evaluate(float time) const;

private:
    glm::vec4 Secant(size_t segment) const;

    std::vector<Key> keys;
    KeyBlend interpolation;
};

}
