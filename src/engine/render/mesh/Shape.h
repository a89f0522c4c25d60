#pragma once

#include "engine/base/Curve.h"
#include "engine/base/Enum.h"
#include "engine/render/mesh/Mesh.h"

#include <span>

namespace WendraGame {

template <class T>
class Description;

WENDRA_ENUM(ShapeKind, int, Sphere, Capsule, Box, Cylinder, Cone, Torus, Lathe, Extrude, Tube, Quad, Plane, Disc,
            HeightField);

/// A solid given by a few numbers. It is centred on the origin, stands along y and shows its front to -z.
/// docs/drawing.md says which numbers each kind reads.
struct Shape {
    static void Describe(Description<Shape>& d);

    ShapeKind kind = ShapeKind::Sphere;
    Vec3 size{1, 1, 1};
    float radius = 0.5f;
    /// Of a cylinder's or cone's upper end; unset, it is `radius` for the one and 0 for the other.
    std::optional<float> topRadius;
    float height = 1;
    float depth = 0.1f;
    /// The radius of a torus's ring material.
    float thickness = 0.1f;
    /// How far edges are rounded off.
    float round = 0;
    /// How far the corners of an extruded outline are rounded off.
    float corner = 0;
    /// Degrees of a turned shape that exist, centred on its front.
    float arc = 360;
    /// The part of a sphere's height that exists, from 0 (bottom) to 1 (top).
    Vec2 slice{0, 1};
    /// A lathe's (radius, y) profile, or an outline to extrude.
    std::vector<Vec2> points;
    std::vector<Vec3> path;
    /// A tube's radius, spread evenly along its path; `radius` throughout when empty.
    std::vector<float> radii;
    /// Rows from far to near, each from left to right.
    std::vector<std::vector<float>> heights;
    /// Whether a curve runs through `points`, `path` or `heights`, instead of straight lines. Unset, an extrusion
    /// is straight and the rest are smooth.
    std::optional<bool> smooth;
    /// Pieces to a full turn; the other divisions follow from it.
    int segments = 24;
    /// Of a tube, for a material lit at its corners: each side of its cross-section has corners close together at
    /// its middle, where light per pixel turns between its corners' normals as it is placed, so that the light turns
    /// there too.
    bool cornerLit = false;
    /// Of a shape only ever seen from above as it is placed, such as one laid on the ground: the triangles that face
    /// down are left out.
    bool seenFromAbove = false;
    /// Of a shape that stands sunk in the ground: a height, as placed, that the ground reaches or passes everywhere
    /// under the shape. The triangles wholly below it, which the ground hides, are left out.
    std::optional<float> groundLevel;
    /// How far `groundLevel` rises for each unit along x and along z from `position`, for a shape on a slope.
    Vec2 groundSlope{0, 0};

    /// Narrows the top by this fraction and widens the bottom by it.
    float taper = 0;
    /// Degrees by which the shape curls towards +x over its height.
    float bend = 0;

    Vec3 position{0, 0, 0};
    Quat rotation = Math::NO_ROTATION;
    Vec3 scale{1, 1, 1};
    /// Adds a copy on the other side of x = 0.
    bool mirror = false;
    /// The size of a sphere at the origin that the placed shape is wrapped around: x and y then run along its surface
    /// from the middle of its front, and -z away from it.
    std::optional<Vec3> onto;

    Color color;
    /// Multiplies `color`, from the bottom (0) to the top (1).
    Gradient gradient;
};

/// One shape of a mesh, with the forms it takes in the mesh's blend shapes.
struct MeshPart {
    Shape shape;
    /// The sub-mesh it belongs to, and so which of its renderer's materials it has.
    int material = 0;
    /// See SkinRange.
    std::vector<std::string> follows;
    std::vector<std::pair<std::string, Shape>> blendShapes;
};

/// Throws ArgumentException when the shape lacks the points it needs.
Mesh BuildMesh(const Shape& shape);
/// Blend shapes are numbered in the order they are first named. Throws ArgumentException when one has another
/// number of vertices than its part.
Mesh BuildMesh(std::span<const MeshPart> parts);

}
