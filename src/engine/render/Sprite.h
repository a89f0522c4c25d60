#pragma once

#include "engine/base/Math.h"
#include "engine/render/Texture.h"

namespace WendraGame {

struct DataNode;
struct ReadContext;

/// A rectangle of a texture, with a size in the world and a pivot.
struct Sprite {
    static constexpr std::string_view EXTENSIONS[] = {"png", "jpg", "jpeg"};
    /// The whole picture, with the settings of the ".sprite" file beside it, if there is one.
    static std::shared_ptr<Sprite> LoadResource(const ResourceFile& file);
    /// A picture with other settings, or one part of an atlas: `{image: sheet, part: frog, pivot: [0.5, 0]}`.
    static Sprite FromData(const DataNode& node, const ReadContext& context);
    /// Every named part of an atlas, in file order. A plain picture gives its one sprite, a missing one none.
    static std::vector<std::shared_ptr<Sprite>> LoadParts(std::string_view resourcePath);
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
