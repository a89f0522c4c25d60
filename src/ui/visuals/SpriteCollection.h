#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace WendraGame {

struct Sprite;
template <class T>
class Description;

/// An ordered list of pictures, kept as a data asset: `sprites: [paths]`.
struct SpriteCollection {
    static void Describe(Description<SpriteCollection>& d);

    /// The first of that name in any letter case, or null.
    std::shared_ptr<Sprite> FindSprite(std::string_view name) const;

    std::vector<std::shared_ptr<Sprite>> sprites;
};

}
