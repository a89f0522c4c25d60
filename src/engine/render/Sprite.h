#pragma once

#include "engine/base/Math.h"
#include "engine/render/Texture.h"

namespace WendraGame {

/// A rectangle of a texture, with a size in the world and a pivot.
struct Sprite {
    /// The shared sprite of a picture resource, or none. "Sheet#name" is a named part of an atlas. The pictures
    /// "builtin/square", "builtin/disc", "builtin/glow", "builtin/ring" and "builtin/star" are white and one unit wide.
    static std::shared_ptr<Sprite> Load(std::string_view resourcePath);
    /// Every named part of an atlas, in file order; a plain picture gives its one sprite.
    static std::vector<std::shared_ptr<Sprite>> LoadAll(std::string_view resourcePath);
    /// A sprite of the whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Vec2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100);

    /// In world units.
    Vec2 Size() const;
    /// The flat box it covers around its pivot.
    Bounds LocalBounds() const;
    /// `rect` in texture coordinates.
    Rect UvRect() const;
    bool HasBorder() const { return border != Vec4(0); }

    std::string name;
    std::shared_ptr<Texture> texture;
    /// In pixels from the texture's bottom left corner.
    Rect rect;
    /// (0, 0) is the bottom left corner of `rect` and (1, 1) the top right.
    Vec2 pivot{0.5f, 0.5f};
    /// Pixels at the left, bottom, right and top that slicing does not stretch.
    Vec4 border{0};
    float pixelsPerUnit = 100;
};

}
