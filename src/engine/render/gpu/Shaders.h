#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/render/gpu/Handle.h"

#include <span>
#include <string_view>
#include <unordered_map>

namespace WendraGame::gpu {

/// What a program does. A software rasteriser pays for every instruction at every pixel, branch or no branch, so
/// each combination in use gets a program of its own.
enum Feature : unsigned {
    MESH = 1 << 0,
    TEXTURED = 1 << 1,
    DISTANCE_FIELD = 1 << 2,
    OUTLINE = 1 << 3,
    CUTOUT = 1 << 4,
    SOLID = 1 << 5,
    LIT = 1 << 6,
    EXTRA_LIGHTS = 1 << 7,
    SHADOWED = 1 << 8,
    FOG = 1 << 9,
    DISSOLVE = 1 << 10,
    SWIRL = 1 << 11,
    DEPTH_ONLY = 1 << 12,
    GREYSCALE = 1 << 13,
    /// Lit at the corners of the triangles and blended between them; only shadows are found for each pixel. With
    /// TEXTURED, for a flat matte surface: the corners' light falls on the picture's colour at each pixel.
    VERTEX_LIT = 1 << 14,
    /// The material deepens its shade or tints its highlight with colours of its own.
    SHADE_TINTS = 1 << 15,
    /// Both sides show; the back may be lit as the front. A one-sided mesh never shows its back.
    TWO_SIDED = 1 << 16,
    /// With VERTEX_LIT and EXTRA_LIGHTS, only the sun and the sky light the corners: the extra lights, which fall off
    /// within a few units, are added at each pixel.
    PIXEL_LIGHTS = 1 << 17,
    /// Shades laid over the ground darken it within their ellipses, looked for at each pixel.
    GROUND_SHADES = 1 << 18,
    /// With GROUND_SHADES: the triangles lie wholly within the shades, which darken their corners' colours.
    SHADES_WITHIN = 1 << 19,
};

/// With EXTRA_LIGHTS, how many there are, in the two bits from here: a light that is not there costs nothing.
constexpr int EXTRA_LIGHT_COUNT_SHIFT = 20;
/// With GROUND_SHADES, how many there are, in the two bits from here.
constexpr int GROUND_SHADE_COUNT_SHIFT = 22;

enum Attribute : GLuint { POSITION, UV, COLOR, NORMAL };

constexpr int MAX_EXTRA_LIGHTS = 3;
constexpr int MAX_GROUND_SHADES = 3;
constexpr int SHADOW_TEXTURE_UNIT = 1;

/// A linked program. Uniforms are named by string literals; one that it does not use is ignored.
class Program {
public:
    explicit Program(unsigned features);
    Program(const Program&) = delete;
    ~Program();

    void Use() const { glUseProgram(id); }

    // These need the program to be in use.
    void Set(std::string_view uniform, float value);
    void Set(std::string_view uniform, Vec2 value);
    void Set(std::string_view uniform, Vec3 value);
    void Set(std::string_view uniform, Vec4 value);
    void Set(std::string_view uniform, Color value);
    void Set(std::string_view uniform, std::span<const Vec4> values);
    void Set(std::string_view uniform, const glm::mat3& value);
    void Set(std::string_view uniform, const Mat4& value);

private:
    GLint Location(std::string_view uniform);

    GLuint id;
    std::unordered_map<std::string_view, GLint> locations;
};

inline Vec4 ToVector(Color color) {
    return {color.r, color.g, color.b, color.a};
}

}
