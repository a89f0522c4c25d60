#pragma once

#include "engine/base/Color.h"
#include "engine/base/Enum.h"
#include "engine/base/Math.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace WendraGame {

class Texture;
struct DataNode;
struct ReadContext;
struct ResourceFile;
template <class T>
class Description;

WENDRA_ENUM(Shading, int, Lit, Unlit);
WENDRA_ENUM(BlendMode, int, Opaque, Cutout, Alpha, Additive, Multiply);

/// Lower queues draw first. Those up to LAST_OPAQUE draw before all sorting layers, nearest first.
namespace RenderQueue {
constexpr int BACKGROUND = 1000;
constexpr int GEOMETRY = 2000;
constexpr int LAST_OPAQUE = 2500;
constexpr int TRANSPARENT = 3000;
constexpr int OVERLAY = 4000;
}

/// How a surface looks. Copy it to get one of your own.
///
/// Besides its fields it has properties by name. "_Color" is `color` and "_MainTex" is `texture`. These also show:
/// "_Fade" scales alpha, "_SliceAmount" dissolves from 0 to 1, "_UVScrollX" shifts the texture, "_ColorHilight" and
/// "_ColorShadow" colour the lit and the shaded side, "_Color1" to "_Color4" swirl into each other, and the one that
/// `tint` names multiplies `color`. Any other is only kept.
class Material {
public:
    static constexpr std::string_view EXTENSIONS[] = {"material"};
    static std::shared_ptr<Material> LoadResource(const ResourceFile& file);
    static Material FromData(const DataNode& node, const ReadContext& context);
    static void Describe(Description<Material>& d);

    bool HasProperty(std::string_view property) const;
    /// White when there is no such property.
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, Color value);
    float GetFloat(std::string_view property, float fallback = 0) const;
    void SetFloat(std::string_view property, float value);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> value);

    /// `renderQueue`, or the usual queue of the blend mode when that is not set.
    int Queue() const;
    /// `color` after `tint` and "_Fade".
    Color ShownColor() const;
    /// `textureOffset` after "_UVScrollX".
    Vec2 ShownTextureOffset() const;

    std::string name;
    Shading shading = Shading::Lit;
    BlendMode blend = BlendMode::Opaque;
    Color color;
    /// The name of a colour property that multiplies `color`, for surfaces that the game recolours by that name.
    std::string tint;
    /// Light that the surface gives off itself.
    Color emission{0, 0, 0, 1};
    /// Strength of the highlight, from 0 (felt) to 1 (a glazed toy).
    float gloss = 0.15f;
    /// Strength of the pale edge that lifts a shape off its background.
    float rim = 0.15f;
    /// It repeats on meshes and lines.
    std::shared_ptr<Texture> texture;
    Vec2 textureOffset{0, 0};
    Vec2 textureScale{1, 1};
    bool doubleSided = false;
    /// Lights the corners of the triangles and blends between them, which costs far less than lighting every pixel
    /// and looks the same on a fine, gently curved surface such as rolling ground. Shadows still fall on each pixel.
    /// Only for lit, untextured, one-sided surfaces.
    bool lightPerVertex = false;
    /// Whether the edges of the meshes that wear it are smoothed where a graphics card cannot multisample. Off for
    /// ground that fills the view, whose outline never shows: what stands on it keeps its smooth edges, and the
    /// filter need not run over every pixel of the ground.
    bool smoothEdges = true;
    bool depthTest = true;
    bool fog = true;
    /// Takes the colour out of sprites and canvas images.
    bool greyscale = false;
    /// Not drawn itself but laid as a shade, of its colour and alpha, over the ground drawn after it in the view: the
    /// surfaces that take shadows and throw none, where they lie within the ellipse that its mesh's box holds, seen
    /// from above. A cloud's shadow then costs no pass of its own over the pixels it covers.
    bool shadesGround = false;
    int renderQueue = -1;

private:
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
};

}
