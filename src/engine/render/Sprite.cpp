/*
 * Builds sprites in layers: a texture's defaults, then its picture's ".sprite" file, then a part's
 * entries, then a data node's own. One function applies each layer of settings, so a later layer
 * overrides only the keys it names. Parts and sprites read from data are copies, which leaves the
 * loaded sprite as it was.
 */
#include "engine/render/Sprite.h"

#include "engine/scene/Codec.h"

namespace WendraGame {

namespace {

/// The picture's ".sprite" file, or an empty map.
const DataNode& SettingsOf(std::string_view resourcePath) {
    static const DataNode none{.kind = DataNode::Kind::Map};
    const ResourceFile* file = Resources::Find(resourcePath, "sprite");
    return file ? file->ReadData() : none;
}

// Skips "image", "part" and "parts", which FromData and LoadParts look up themselves; any other
// unknown key fails.
void Apply(Sprite& sprite, const DataNode& settings) {
    for (const DataNode& entry : settings.AsMap()) {
        if (entry.key == "pixelsPerUnit") {
            sprite.pixelsPerUnit = entry.AsFloat();
        } else if (entry.key == "pivot") {
            Codec::Read(sprite.pivot, entry);
        } else if (entry.key == "border") {
            Codec::Read(sprite.border, entry);
        } else if (entry.key == "rect") {
            Codec::Read(sprite.rect, entry);
        } else if (entry.key != "image" && entry.key != "part" && entry.key != "parts") {
            entry.Fail("a sprite has no '" + entry.key + "'");
        }
    }
    // Checked even when the settings do not name it, since Size divides by it.
    if (sprite.pixelsPerUnit <= 0) settings.Fail("pixelsPerUnit must be above 0");
}

// Takes the sprite by value to edit a copy. A part's rect replaces the whole's and is not offset
// by it.
Sprite PartOf(Sprite whole, const DataNode& part) {
    whole.name = part.key;
    Apply(whole, part);
    return whole;
}

}

std::shared_ptr<Sprite> Sprite::LoadResource(const ResourceFile& file) {
    const std::shared_ptr<Sprite> sprite = Create(Resources::Load<Texture>(&file));
    Apply(*sprite, SettingsOf(file.path));
    return sprite;
}

Sprite Sprite::FromData(const DataNode& node, const ReadContext&) {
    const DataNode& image = node["image"];
    const std::shared_ptr<Sprite> whole = Resources::Load<Sprite>(image.AsString());
    if (!whole) image.Fail("no resource '" + image.text + "'");
    Sprite sprite = *whole;
    if (const DataNode* partName = node.Find("part")) {
        const DataNode* parts = SettingsOf(image.text).Find("parts");
        const DataNode* part = parts ? parts->Find(partName->AsString()) : nullptr;
        if (!part) partName->Fail("'" + image.text + "' has no part '" + partName->text + "'");
        sprite = PartOf(sprite, *part);
    }
    // Last, so the node wins: with 100 pixels per unit in the file, 50 in the part and 200 here,
    // the sprite has 200.
    Apply(sprite, node);
    return sprite;
}

// A missing picture gives an empty list, and one without "parts" gives the whole sprite alone.
std::vector<std::shared_ptr<Sprite>> Sprite::LoadParts(std::string_view resourcePath) {
    const std::shared_ptr<Sprite> whole = Resources::Load<Sprite>(resourcePath);
    if (!whole) return {};
    const DataNode* parts = SettingsOf(resourcePath).Find("parts");
    if (!parts) return {whole};
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (const DataNode& part : parts->AsMap()) {
        sprites.push_back(std::make_shared<Sprite>(PartOf(*whole, part)));
    }
    return sprites;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Vec2 pivot, float pixelsPerUnit) {
    const auto sprite = std::make_shared<Sprite>();
    sprite->name = texture->name;
    sprite->rect = Rect::FromMinMax({0, 0}, {texture->Width(), texture->Height()});
    // Moved only after its name and size are read, as the parameter is null from here on.
    sprite->texture = std::move(texture);
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

Vec2 Sprite::Size() const {
    return rect.Size() / pixelsPerUnit;
}

Bounds Sprite::LocalBounds() const {
    // The pivot lies at the origin: a 2 by 1 sprite with pivot (0, 0) is centred on (1, 0.5).
    return {Vec3((0.5f - pivot) * Size(), 0), Vec3(Size(), 0)};
}

Rect Sprite::UvRect() const {
    const Vec2 size(texture->Width(), texture->Height());
    // Pixels 32 to 96 of a texture 128 wide become 0.25 to 0.75.
    return Rect::FromMinMax(rect.Min() / size, rect.Max() / size);
}

}
