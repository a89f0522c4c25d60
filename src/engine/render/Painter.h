#pragma once

#include "engine/base/Math.h"
#include "engine/render/Material.h"

#include <cstdint>
#include <span>

namespace WendraGame {

class Camera;
class Mesh;
class RenderTexture;

struct Vertex {
    Vec3 position;
    Vec2 uv;
    /// With straight alpha.
    Color32 color;
};

/// How triangles are filled. Successive triangles with equal brushes are drawn in one call.
struct Brush {
    bool operator==(const Brush&) const = default;

    /// None is plain white. It must outlive the frame.
    const Texture* texture = nullptr;
    BlendMode blend = BlendMode::Alpha;
    bool repeat = false;
    /// Whether meshes in front hide the triangles. They never write depth themselves.
    bool depthTest = true;
    bool greyscale = false;
    /// A cutout (and a stencil being drawn) leaves out what is less opaque than this.
    float cutoff = 0.5f;
    /// The caller's word that every texel the triangles show is opaque, and stays so within a filtered read of the
    /// full-size picture; a picture that is sampled from smaller levels, or a colour that is not opaque, is blended
    /// all the same.
    bool opaqueTexels = false;

    /// The texture, made by Texture::CreateAlpha, holds a signed distance: above `edge` is inside.
    bool distanceField = false;
    /// Lower is bolder.
    float edge = 0.5f;
    /// How far an outline reaches beyond the edge, and how far the edge is blurred, in units of the field.
    float outlineWidth = 0;
    float softness = 0;
    Color outlineColor{0, 0, 0, 1};

    /// Whether meshes' edges drawn before it are smoothed first, as they are before text: a picture that holds text.
    bool smoothedBefore = false;
    /// Its renderer's `seamless`: drawn anew in part, a calm step away from where the rest of it still shows, it shows
    /// no seam. Only the frame pacer reads it.
    bool seamless = false;
};

/// One sub-mesh to draw, and how.
struct MeshDrawing {
    const Mesh& mesh;
    int subMesh = 0;
    const Material& material;
    Mat4 toWorld{1};
    Color tint;
    /// Chooses the lights that reach it.
    int layer = 0;
    bool receiveShadows = true;
    bool castShadows = true;
    /// For a mesh that bends with bones, in its space: the corners of the box of each bone's vertices where the bone
    /// moves them. Their box holds every vertex, and from one pose to the next no vertex moves much further than the
    /// furthest of them, so that who only needs to know where the mesh is and how far it moved may follow these
    /// rather than each vertex.
    std::span<const Vec3> boneCorners = {};
};

/// A number that no list of vertices had before. A graphic that keeps the quads it draws from one frame to the next
/// passes one with them, the same for as long as it keeps them as they are, and takes a new one when it changes them:
/// whoever only looks at what is drawn may then take what it found in that list before instead of reading each vertex
/// again. 0 stands for a list that is not kept.
std::uint64_t NewQuadsRevision();

/// Draws triangles, in the order given, into whatever is being drawn: a camera's view (in world space), or the
/// overlay or a render texture (in pixels from the bottom left corner). Both sides of a triangle show.
class Painter {
public:
    virtual ~Painter() = default;

    /// The camera being drawn; none in the overlay.
    virtual const Camera* CurrentCamera() const = 0;
    /// Size in pixels of the area being drawn.
    virtual Vec2 Size() const = 0;

    virtual void DrawTriangles(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> vertices,
                               std::span<const std::uint32_t> indices, Color tint = {}) = 0;
    /// Four corners to a quad, in order around it. `revision`: see NewQuadsRevision.
    virtual void DrawQuads(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> corners, Color tint = {},
                           std::uint64_t revision = 0) = 0;

    /// Lit and fogged in a camera's view. Shows only its front unless the material says otherwise.
    virtual void DrawMesh(const MeshDrawing& drawing) = 0;
    /// Whether it would learn all it looks at of a mesh that bends with bones from where the bones take their boxes
    /// (`boneCorners`) and from the mesh as it is unposed, as a painter that only finds where things moved may: such
    /// a figure is then not skinned for it.
    virtual bool FollowsByBones(const MeshDrawing&) const { return false; }

    /// Until the matching PopClip, nothing is drawn outside the box that `rect` covers on the screen. Clips nest.
    virtual void PushClip(const Rect& rect, const Mat4& toWorld) = 0;
    virtual void PopClip() = 0;

    /// Until the matching PopMask, only what lies where these quads are at least half opaque is drawn. Masks nest.
    virtual void PushMask(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> corners) = 0;
    virtual void PopMask() = 0;

    /// Lays a picture of the camera's view, texel for pixel, over what has been drawn, where it can for less than
    /// blending it as a quad: within the `blended` parts over what is there, and within the `opaque` ones, where
    /// every texel is opaque, in its place. In pixels of the view from its lower left corner; no two parts overlap.
    /// Returns false, having drawn nothing, where it cannot; the caller then draws the picture as quads.
    virtual bool LayPicture(const RenderTexture& picture, std::span<const Rect> blended, std::span<const Rect> opaque) {
        return false;
    }
};

}
