#pragma once

#include "engine/base/Color.h"

#include <initializer_list>
#include <vector>

namespace WendraGame {

/// Whatever a still picture of a view depends on, gathered each frame and compared with what it was painted from: the
/// numbers that place and colour what it shows, and the pictures it draws them with.
struct PictureLook {
    bool operator==(const PictureLook&) const = default;

    void Add(std::initializer_list<float> values) { numbers.insert(numbers.end(), values); }
    void Add(const Color& color) { Add({color.r, color.g, color.b, color.a}); }

    std::vector<float> numbers;
    std::vector<const void*> pictures;
};

}
