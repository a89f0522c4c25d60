/*
 * Reads materials from data and keeps the properties that they have by name. FromData starts from
 * a copy of an optional base and lays the entries over it one by one; an entry fills either a
 * described field or, if its key begins with an underscore, a named property. "_Color" and
 * "_MainTex" lead to the fields `color` and `texture`, so both ways of asking give the same value.
 * Queue and the Shown methods work out what is drawn from the present fields and properties on
 * each call, so nothing needs refreshing after a change.
 */
#include "engine/render/Material.h"

#include "engine/render/Texture.h"
#include "engine/scene/Description.h"

namespace WendraGame {

namespace {

constexpr std::string_view MAIN_COLOR = "_Color";
constexpr std::string_view MAIN_TEXTURE = "_MainTex";

template <class Map>
Map::mapped_type ValueOr(const Map& map, std::string_view key, typename Map::mapped_type fallback) {
    // The maps compare with std::less<>, so a string_view is looked up without making a string of
    // it.
    const auto found = map.find(key);
    return found == map.end() ? fallback : found->second;
}

// Judges by the characters alone: "-0.5" is a number, while an empty text or one with a letter is
// left to be read as a colour.
bool IsNumber(const DataNode& node) {
    return node.IsScalar() && !node.text.empty() && node.text.find_first_not_of("+-.0123456789") == std::string::npos;
}

// Described fields come first. A key that is neither a field nor begins with an underscore fails,
// so that a misspelt field is reported and not silently kept as a property.
void ReadEntry(Material& material, const DataNode& entry, const ReadContext& context) {
    if (const FieldInfo* field = Codec::RecordInfo<Material>().FindField(entry.key)) {
        field->Read(&material, entry, context);
    } else if (!entry.key.starts_with('_')) {
        entry.Fail("a material has no '" + entry.key + "'");
    } else if (IsNumber(entry)) {
        material.SetFloat(entry.key, entry.AsFloat());
    } else {
        Color color;
        Codec::Read(color, entry);
        material.SetColor(entry.key, color);
    }
}

}

std::shared_ptr<Material> Material::LoadResource(const ResourceFile& file) {
    const auto material = std::make_shared<Material>(FromData(file.ReadData(), {}));
    // Set last, so that the file's name wins over one in the data or from the base.
    material->name = file.Name();
    return material;
}

Material Material::FromData(const DataNode& node, const ReadContext& context) {
    std::shared_ptr<Material> base;
    if (const DataNode* path = node.Find("base")) Codec::Read(base, *path, context);
    // A copy, named properties included, since the base may be shared and must not change with the
    // entries below.
    Material material = base ? *base : Material();
    for (const DataNode& entry : node.AsMap()) {
        // ReadEntry would fail on "base", which is no field.
        if (entry.key != "base") ReadEntry(material, entry, context);
    }
    return material;
}

void Material::Describe(Description<Material>& d) {
    d.Field("name", &Material::name);
    d.Field("shading", &Material::shading);
    d.Field("blend", &Material::blend);
    d.Field("color", &Material::color);
    d.Field("tint", &Material::tint);
    d.Field("emission", &Material::emission);
    d.Field("gloss", &Material::gloss);
    d.Field("rim", &Material::rim);
    d.Field("texture", &Material::texture);
    d.Field("textureOffset", &Material::textureOffset);
    d.Field("textureScale", &Material::textureScale);
    d.Field("doubleSided", &Material::doubleSided);
    d.Field("lightPerVertex", &Material::lightPerVertex);
    d.Field("smoothEdges", &Material::smoothEdges);
    d.Field("depthTest", &Material::depthTest);
    d.Field("fog", &Material::fog);
    d.Field("greyscale", &Material::greyscale);
    d.Field("shadesGround", &Material::shadesGround);
    d.Field("renderQueue", &Material::renderQueue);
}

bool Material::HasProperty(std::string_view property) const {
    return property == MAIN_COLOR || property == MAIN_TEXTURE || property == tint || colors.contains(property) ||
           floats.contains(property) || textures.contains(property);
}

Color Material::GetColor(std::string_view property) const {
    return property == MAIN_COLOR ? color : ValueOr(colors, property, Color::WHITE);
}

// Only the chosen side is evaluated, so setting "_Color" leaves no entry in the map.
void Material::SetColor(std::string_view property, Color value) {
    (property == MAIN_COLOR ? color : colors[std::string(property)]) = value;
}

float Material::GetFloat(std::string_view property, float fallback) const {
    return ValueOr(floats, property, fallback);
}

void Material::SetFloat(std::string_view property, float value) {
    floats[std::string(property)] = value;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    return property == MAIN_TEXTURE ? texture : ValueOr(textures, property, nullptr);
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> value) {
    (property == MAIN_TEXTURE ? texture : textures[std::string(property)]) = std::move(value);
}

int Material::Queue() const {
    if (renderQueue >= 0) return renderQueue;
    // Relies on the order of BlendMode, in which Opaque and Cutout come before the modes that
    // blend.
    return blend <= BlendMode::Cutout ? RenderQueue::GEOMETRY : RenderQueue::TRANSPARENT;
}

Color Material::ShownColor() const {
    // With no colour set under the name in `tint`, white leaves `color` as it is. An alpha of 0.8
    // with a "_Fade" of 0.5 is shown as 0.4.
    const Color tinted = color * ValueOr(colors, tint, Color::WHITE);
    return tinted.WithAlpha(tinted.a * GetFloat("_Fade", 1));
}

Vec2 Material::ShownTextureOffset() const {
    // Whole repeats look the same on a repeating texture, so only the fraction is kept: 3.25
    // shifts by 0.25. A scroll value that keeps growing thus doesn't eat up the precision of the
    // texture coordinates.
    return textureOffset + Vec2(std::fmod(GetFloat("_UVScrollX"), 1.0f), 0);
}

}
