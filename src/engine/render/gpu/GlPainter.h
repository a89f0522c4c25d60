#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/gpu/Device.h"

namespace WendraGame {
struct UnsmoothedView;
}

namespace WendraGame::gpu {

/// The pixels that the rectangles cover together, as rectangles that do not overlap: the bands between their edges in
/// y, each cut where no rectangle reaches across, a piece joined to the one below it where the two are as wide.
std::vector<Rect> Union(std::span<const Rect> rects);

/// How a flat mesh lies in one of the screen's squares: lit all over, perhaps shaded by a caster there, or not there.
enum class SquareShade : std::uint8_t { Lit, MayBeShaded, Empty };

/// The squares of a grid, from `x0` and `y0` to before `x1` and `y1`, that one draw under its own scissor box covers,
/// with the shadows' look-up or without.
struct SquaresDraw {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool looksUp = false;
};

/// Draws that cover a flat mesh's squares, `columns` to a row, each square once at most: those that may be shaded
/// looked up, the lit ones looked up or not, the empty ones either way or not at all. Looking a lit square up costs
/// its `pixels`, and each draw costs `drawCost` pixels; the draws are chosen for a low cost. None where one draw that
/// looks up all over costs as little.
std::vector<SquaresDraw> ChooseSquaresDraws(std::span<const SquareShade> squares, std::span<const float> pixels,
                                            int columns, float drawCost);

/// Whether any triangle shows its texture smaller than the full size can serve: more texels to a pixel along either
/// of the screen's axes than the limit, where GL's level choice looks. Positions are in the space that `worldToClip`
/// takes, and texture coordinates as the shader reads them.
bool IsShrunk(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices, const Mat4& worldToClip,
              Vec2 viewSize, Vec2 textureSize);

/// A shade laid over the ground of the view (`Material::shadesGround`): the middle of its ellipse in x and z, and
/// 1 / its half width and depth; its colour; and what draws it, which then draws nothing.
struct GroundShade {
    Vec4 ellipse;
    Vec4 color;
    const Material* material = nullptr;
    Mat4 toWorld{1};
};

/// Paints one texture, view after view, between its construction and Finish.
///
/// Depth and stencil are wiped only when something first needs them, so a view of sprites alone never touches them.
class GlPainter final : public Painter {
public:
    /// Only the pixels within the `changed` parts, which do not overlap, are painted, all in one pass: each draw is
    /// sent once for each part that it reaches, under that part's scissor box. The rest of the texture keeps what it
    /// had, unless it had lost it, when the whole is painted; with no parts, too.
    GlPainter(const RenderTexture& target, bool multisample, std::span<const Rect> changed = {});

    /// Copies the still background of a view into each of the parts of the texture to be painted, before anything else
    /// is drawn into the texture: a software rasteriser would otherwise finish all that was drawn before each copy,
    /// and start its threads once more for every part. False where the copy cannot be made ahead (a multisampled
    /// texture, a picture of another size than the view); the painter of each part is then told `StartsCopied`.
    static bool CopyAhead(const RenderTexture& target, const Camera& viewCamera, std::span<const Rect> parts);
    /// The view of this camera, the first to begin, already holds its still background, copied ahead.
    void StartsCopied(const Camera& viewCamera);

    /// Fills the present view, or the whole texture before the first one.
    void Clear(Color color);
    /// Fills the texture outside these views, between them and what is laid over them.
    void ClearOutside(std::span<const Rect> views, Color color);
    /// Also draws the camera's shadows and wipes what it asks for. `drawn`: the renderers that the view will draw, all
    /// of them; a view that starts from a still background with its depth needs that depth only under them. None:
    /// everywhere, as where a later view keeps this one's depth.
    void BeginView(const Camera& viewCamera, const std::optional<std::span<Renderer* const>>& drawn = std::nullopt);
    /// Takes note of the shades over the ground among the renderers that the view begun will draw, where each shows
    /// enough of itself to spare its own pass more than the ground's dearer draws cost; the others are drawn as they
    /// are.
    void NoteGroundShades(std::span<Renderer* const> drawn);
    /// In a view that starts from a still background whose unsmoothed picture it has, with the edge filter: starts
    /// from the background's unsmoothed pixels around what these renderers, all that the view draws, will draw over
    /// it, so that the filter smooths the background's edges there again with what is drawn beside them.
    void StartUnsmoothedAround(std::span<Renderer* const> drawn);
    /// A view of the whole texture in pixels.
    void BeginPixelView();
    void Finish();
    /// Starts the rasteriser on all that has been sent, so that it draws while the caller does other work before
    /// painting on; that work may draw elsewhere, and `Resume` then takes up this texture and view again. A software
    /// rasteriser at rest (`RasteriserCores::AtRest`) is started with what is painted on.
    void HandOver();
    void Resume();
    /// Has `work` run before this painter first draws into its texture, or reads it: the end of an earlier painter of
    /// the texture, put off, waits past what is worked out before then (a view's draw list, its shadows).
    void OwesFirst(std::function<void()> work);

    /// Makes the quads that `draw` paints the sprite mask, in place of the earlier one.
    void ReplaceSpriteMask(const std::function<void()>& draw);
    void SetMaskInteraction(MaskInteraction interaction);
    /// Ends the clips and masks that a failed draw left open.
    void PopAll();

    /// In the pixel view, lays a picture of the whole texture over what has been drawn, as its draws would have
    /// covered it: within the `blended` parts over what is there, and within the `opaque` ones, where the picture is
    /// known to be opaque, in its place. No two parts overlap.
    void DrawLayer(const RenderTexture& layer, std::span<const Rect> blended, std::span<const Rect> opaque);
    /// As a layer, where the view is the whole texture and nothing that is drawn in it could differ: no clip or mask,
    /// no depth of a mesh in front, no edges still to be smoothed before it.
    bool LayPicture(const RenderTexture& picture, std::span<const Rect> blended, std::span<const Rect> opaque) override;

    /// Whether nothing within a box, in the view's world space, could land on a pixel that is painted.
    bool Misses(const Bounds& box) const;
    /// Whether the whole texture is painted, which every box in view reaches.
    bool PaintsWhole() const { return paintsWhole; }

    const Camera* CurrentCamera() const override { return camera; }
    Vec2 Size() const override { return viewport.Size(); }
    void DrawTriangles(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> newVertices,
                       std::span<const std::uint32_t> newIndices, Color tint = {}) override;
    void DrawQuads(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> corners, Color tint = {},
                   std::uint64_t revision = 0) override;
    void DrawMesh(const MeshDrawing& drawing) override;
    void PushClip(const Rect& rect, const Mat4& toWorld) override;
    void PopClip() override;
    void PushMask(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> corners) override;
    void PopMask() override;

private:
    /// Fills the present view with the picture, moved by whole pixels, where it would be cleared.
    void StartFrom(const RenderTexture& picture, glm::ivec2 moved);
    /// Fills the present view's depth with the picture's under what the renderers drawn will draw, before anything is
    /// drawn into the view, and returns whether it could: not into a multisampled view, nor from a picture of another
    /// size, whose depth would need stretching.
    bool CopyDepthUnder(const RenderTexture& picture, const std::optional<std::span<Renderer* const>>& drawn);
    /// The pixels of the view beyond which a renderer's box is followed draw by draw for what it covers.
    float TracedPixels() const;

    struct Mask {
        Brush brush;
        Mat4 toWorld;
        std::vector<Vertex> corners;
    };

    /// Returns the index of the first vertex added.
    std::uint32_t AddVertices(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> added, Color tint);
    /// Draws quads of a picture whose rows are each of one colour, sampled from its full size, as bands of those
    /// colours between the middles of its rows, which the rasteriser blends as a filtered read would, at a fraction
    /// of its cost. Returns false, having drawn nothing, where that would not show the same.
    bool DrawAsBands(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> corners, Color tint,
                     const std::optional<Rect>& reach);
    /// Whether the quads of these corners would only paint the colour that the view was cleared to over pixels that
    /// still show it, where the meshes in front of them do not hide them: the plain sky of a backdrop whose camera
    /// clears to the sky's colour, which would cost a software rasteriser a pass over the whole view.
    bool RepaintsTheClear(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> corners, Color tint) const;
    /// Takes note of a mesh drawn in the present view for RepaintsTheClear.
    void NoteMeshOverTheClear(const MeshDrawing& drawing, bool writesDepth);
    void Flush();
    /// A run of a batch's triangles, from index `first` on, that reads its picture at one level of detail.
    struct LevelRun {
        int first = 0;
        int count = 0;
        bool shrunk = false;
    };
    /// The batch's triangles of one part, indexed in order, as runs that each need the picture shrunk or not; one run
    /// where the picture has no smaller levels.
    std::vector<LevelRun> LevelRuns(const Texture* texture, std::span<const std::uint32_t> triangles) const;
    /// Runs the work owed before the first draw, if any is left.
    void PayOwed();

    /// The pixels of the view that what is drawn from these points, in the painted object's space, may land on;
    /// none where the whole texture is painted or where that cannot be told, for any part.
    std::optional<Rect> PixelsReached(const Mat4& toWorld, std::span<const Vertex> points) const;
    /// Whether nothing within the pixels could land on a pixel that is painted: drawing it would cost the rasteriser
    /// its setup and change nothing.
    bool IsOutside(const Rect& pixels) const;
    static bool IsOutside(const Rect& pixels, const Rect& part);
    /// Adds triangles of vertices from `first` on, `added` indexing them, to the batch of each part they may reach.
    void AddIndices(const std::optional<Rect>& reach, std::uint32_t first, std::span<const std::uint32_t> added);
    /// Adds the quads of these corners, the first at `first` among the batch's vertices, to the batches of the parts
    /// each reaches; `reach` is what they all reach, and `pixelsOfEach`, where given, what each one does.
    void AddQuads(const Mat4& toWorld, std::span<const Vertex> corners, std::uint32_t first,
                  const std::optional<Rect>& reach, std::span<const Rect> pixelsOfEach = {});
    /// Calls `draw` with the index of each part that `reach` may touch, all where it is none, with the scissor box
    /// set to that part within the present clip; not where that box holds no pixel.
    void InEachPart(const std::optional<Rect>& reach, const std::function<void(size_t part)>& draw);
    /// The pixels of the view that a box covers, of what lies beyond the near plane when it reaches behind the camera;
    /// all of them when it is not a number.
    Rect PixelsCovered(const Bounds& box, const Mat4& toWorld) const;
    /// Whether a mesh drawn in this view, its smoothing or its depth may reach a pixel of the parts.
    bool MeshesNear(std::span<const Rect> parts) const;
    /// Whether the triangles from index `first` to before `end` may show the mesh's texture smaller than its full
    /// size can serve; so for any mesh of more triangles than are measured.
    bool ShowsShrunk(const MeshDrawing& drawing, int first, int end) const;
    /// Of the triangles from index `first` to before `end`.
    void NoteJaggedEdges(const MeshDrawing& drawing, int first, int end);
    /// Of those triangles, which cover `covered`: that box, or where it is large, the tiles of `jaggedTiles` that the
    /// boxes of their small pieces touch.
    void NoteJaggedWithin(const MeshDrawing& drawing, const Rect& covered, int first, int end);
    int TileColumns() const;
    int TileRows() const;
    /// Adds the tiles of `jaggedTiles` to `into` as rectangles that do not overlap, and clears them.
    void TakeJaggedTiles(std::vector<Rect>& into);
    /// Draws the triangles from index `first` to before `end` that can reach into each part painted, with the
    /// program of the features that `use` takes into use and sets up, less the shadows' look-up where no shadow can
    /// fall. `covered`: the pixels that the whole mesh covers.
    void DrawPainted(const MeshDrawing& drawing, int first, int end, unsigned features,
                     const std::function<void(unsigned)>& use, const Rect& covered);
    /// Where the parts that the pixels `covered` reach lie side by side, so that together they fill the box around what
    /// of them `covered` reaches: that box, within the present clip. Triangles sent once under it land on the pixels
    /// that they would land on sent to each of those parts; none when they reach one part or fewer, or leave gaps.
    std::optional<Rect> PartsTogether(const Rect& covered) const;
    /// Draws the runs of triangles, as DrawPainted does, within `box`, which the scissor box holds.
    void DrawRuns(const MeshDrawing& drawing, const std::vector<std::pair<int, int>>& runs, unsigned features,
                  const std::function<void(unsigned)>& use, const Rect& box);
    /// For a large flat mesh of few triangles that may take a shadow: calls `draw` with the features given in the
    /// screen's squares where a caster may shade it, and without the shadows' look-up in the others, the scissor box
    /// set to each run of squares within `box`, and then to `box` again. False, with nothing drawn, where that would
    /// spare nothing.
    bool DrawShadowedSquares(const MeshDrawing& drawing, unsigned features, const Rect& box,
                             const std::function<void(unsigned)>& draw);
    /// Marks the squares of the grid that starts at `low`, `columns` to a row, that none of the mesh's triangles
    /// reaches into within `area` as empty; none where some of it lies behind the camera.
    void MarkEmptySquares(const MeshDrawing& drawing, Vec2 low, int columns, const Rect& area,
                          std::vector<SquareShade>& squares) const;
    /// The shades of the view that may fall on the mesh, which takes shadows and throws none, given to the programs
    /// that `use` takes into use, and the features that show them.
    unsigned GroundShadesOn(const MeshDrawing& drawing, std::vector<GroundShade>& on) const;
    /// Draws the triangles of the runs, or of the indices given, with the program of `features`: those that may lie
    /// under one of the ground's shades with it, the others without its shades.
    void DrawUnderShades(const MeshDrawing& drawing, std::span<const std::pair<int, int>> runs,
                         std::span<const std::uint32_t> chosen, unsigned features,
                         const std::function<void(unsigned)>& use);
    /// Starts the rasteriser on what has been sent once the meshes sent since it last started cover enough pixels
    /// together, counting those of this one, which covers `covered`, in each part painted.
    void HandOverAfter(const Rect& covered);
    /// Also flushes. `next`: where what is drawn next reaches, in pixels, if only that is drawn before the filter would
    /// run again; the filter is then put off while what is drawn does not reach what it reads, so that one read-back
    /// of the frame waits for the rasteriser where two did.
    void FilterJaggedEdges(const std::optional<Rect>& next = std::nullopt);
    /// Runs the filter that was put off, if any, over the frame as it is now.
    void RunPutOffFilter();
    /// Runs the filter that was put off before anything is drawn within `box` (none: anywhere).
    void PutOffFilterBefore(const std::optional<Rect>& box);
    /// Copies the still layer's opaque tiles that were put off into the texture.
    void RunPutOffCopy();
    /// Copies them before anything is drawn within `box`, in pixels of the texture (none: anywhere).
    void PutOffCopyBefore(const std::optional<Rect>& box);
    /// Where the vertices reach in pixels of the view, grown by `margin`; none where they lie behind the eye.
    std::optional<Rect> PixelBoxOf(const Mat4& toWorld, std::span<const Vertex> points, float margin) const;
    /// As PixelBoxOf, of points in the space that `toClip` takes into the view's clip space.
    std::optional<Rect> PixelBoxIn(const Mat4& toClip, std::span<const Vertex> points, float margin) const;
    /// Widens the box from `min` to `max` to take in where the points land in pixels of the view; false where one lies
    /// behind the eye.
    bool Widen(const Mat4& toClip, std::span<const Vertex> points, Vec2& min, Vec2& max) const;
    /// As PixelsReached, of the quads of these corners, and notes what each quad reaches in `quadPixels` where they are
    /// more than one.
    std::optional<Rect> QuadsReached(const Mat4& toWorld, std::span<const Vertex> corners);
    /// Wipes the depth over that area too (none: the whole view), where it was not wiped yet.
    void WipeDepthOver(const std::optional<Rect>& area);
    /// Writes what the filter smoothed within the parts, read within `bounds` into the device's edge picture, back into
    /// the frame.
    void WriteSmoothed(const Rect& bounds, std::span<const Rect> parts, std::span<const EdgeFilter::Smoothed> found);
    /// Smooths the edges within the parts, which do not overlap.
    void FilterWithin(std::span<const Rect> parts);
    /// Whether the edge filter smooths what is drawn here.
    bool Smooths() const;
    /// Before the filter runs over `areas`: where the view's camera keeps its view unsmoothed, copies what it drew
    /// there and notes where the filter goes over it; and has the filter read the pixels around a part drawn anew as
    /// they were before they were smoothed.
    void KeepUnsmoothed(std::span<const Rect> areas);
    /// Where the view's camera keeps its view unsmoothed, as this painter draws it.
    UnsmoothedView* KeptUnsmoothed() const;
    /// Once the filter has smoothed these tiles, notes them where the view's camera keeps its view unsmoothed.
    void NoteSmoothed(std::span<const Rect> tiles) const;
    /// Adds to `areas` the parts of the still background that the filter went over and that lie within its reach of
    /// what the view draws over it.
    void AddUnsmoothedAreas(std::vector<Rect>& areas) const;
    /// Replaces, in the filter's copy of `bounds`, what lies around the unsmoothed pixels with the unsmoothed
    /// picture's.
    void ReadUnsmoothedAround(const Rect& bounds);

    void SetView(const Camera* viewCamera, Rect pixels, const Mat4& matrix);
    /// Draws from now on within `area`, and within each part.
    void ApplyScissor(const Rect& area);
    /// Sets the scissor box to the part within the present clip, and within `within` where given, and returns whether
    /// it holds a pixel, as ScissorToBox does.
    bool ScissorTo(size_t part, const std::optional<Rect>& within = std::nullopt) const;
    /// The part within the present clip: the box that ScissorTo sets.
    Rect PartBox(size_t part) const { return paintsWhole ? clip : clip.Intersection(parts[part]); }
    /// Sets the scissor box to `area`, which lies within the parts and the present clip, and returns whether it holds a
    /// pixel. A draw under a box of none changes nothing, yet costs a software rasteriser all its vertex work and
    /// set-up, and is left out.
    bool ScissorToBox(const Rect& area) const;
    void ApplyStencilTest() const;
    void Wipe(GLbitfield buffers);
    /// `sampled` for a draw that reads a texture.
    void ApplyBlend(BlendMode blend, bool sampled = false) const;
    /// Changes the stencil, and nothing else, under what `draw` paints.
    void DrawIntoStencil(GLenum operation, GLuint bits, const std::function<void()>& draw);

    Device& device = Device::Instance();
    Surface& surface;
    Rect whole;

    const Camera* camera = nullptr;
    Rect viewport;
    Mat4 worldToClip{1};
    /// What may be painted: the whole texture as the one part, or the parts of it that changed, which do not overlap.
    std::vector<Rect> parts;
    bool paintsWhole = true;
    /// What the present view and its clips let draws reach, in pixels.
    Rect clip;
    /// The shadow map's, while it draws this view.
    const Shadows* shadows = nullptr;
    /// Those of the view so far, in the order drawn.
    std::vector<GroundShade> groundShades;
    /// Whether the depth buffer holds meshes that what comes now must respect.
    bool hasDepth = false;
    /// Where the depth buffer was wiped since the view last gave its depth up, in pixels: every mesh drawn since lies
    /// within it, and outside it the buffer holds whatever it held. The whole view where depth was copied into it.
    std::optional<Rect> depthWiped;
    /// The box of all that the view wanted its depth wiped under since it last gave its depth up, in pixels.
    std::optional<Rect> wantedInView;
    /// The box on the screen of what meshes and depth the view holds since its depth was last wiped: none, or the
    /// whole view where depth was copied into it.
    std::optional<Rect> meshesReach;
    /// The colour that the present view was cleared to, while all that was drawn over it since are solid meshes that
    /// write their depth, and how far the farthest of them reaches, in the depth that the view's clip space gives
    /// (-1 at the near plane): a quad of that very colour over the whole view, behind them all, changes no pixel.
    std::optional<Color32> clearedTo;
    std::optional<float> meshesFarthest;
    /// The pixels that the meshes sent since the rasteriser last started cover, added up.
    float unstartedPixels = 0;
    /// What was copied ahead, until the first view begins: for which camera, which picture and where.
    struct CopiedAhead {
        const Camera* camera = nullptr;
        const RenderTexture* picture = nullptr;
        Rect view;
        glm::ivec2 moved{0};
        bool operator==(const CopiedAhead&) const = default;
    };
    std::optional<CopiedAhead> copiedAhead;
    /// How many views have begun, and whether anything was painted before the first.
    int viewsBegun = 0;
    bool paintedBeforeViews = false;
    /// The pixels around meshes whose edges are still to be filtered, a box for each mesh or run of a large mesh's
    /// triangles. That waits for what is drawn behind them, but comes before any text, which must stay crisp. The
    /// filter runs over what the boxes cover together, and not over the screen between them.
    std::vector<Rect> jagged;
    /// For each tile of `EDGE_MASK_TILE` pixels on a side, from the texture's corner, a row at a time from the bottom,
    /// whether a large mesh's edges may lie there; empty until first needed.
    std::vector<std::uint8_t> jaggedTiles;
    bool hasJaggedTiles = false;
    /// The filter, put off: where it smooths, in the view where it was due, and the pixels that it reads there.
    struct PutOff {
        std::vector<Rect> areas;
        const Camera* camera = nullptr;
        Rect viewport;
        std::vector<Rect> reads;
    };
    std::optional<PutOff> putOff;
    /// The copy of a still layer's opaque tiles, put off: nothing drawn after the layer reaches them, until the frame's
    /// end, where the copy waits for the rasteriser in place of the frame's read-back, which then finds nothing left
    /// to draw. Copied at once, it would wait for all drawn before it, and the frame would start the rasteriser twice.
    struct PutOffCopy {
        const Surface* from = nullptr;
        std::vector<Rect> tiles;
    };
    std::optional<PutOffCopy> putOffCopy;
    static constexpr int EDGE_MASK_TILE = 8;
    /// Where the filter smooths a still background's edges again, from its pixels before they were smoothed, until it
    /// has run.
    struct Unsmoothed {
        /// The picture before it was smoothed, and where it was.
        const UnsmoothedView* view = nullptr;
        /// Where the view's corner lies in the texture.
        Vec2 corner;
        /// Where the filter smooths the background again: what it went over, within its reach of what is drawn over
        /// the background.
        std::vector<Rect> smoothedAgain;
        /// Where, of those, it changed the background, and the view starts from its unsmoothed pixels.
        std::vector<Rect> startsUnsmoothed;
        /// Beyond those or a part drawn anew, within the filter's reach, where it reads the unsmoothed pixels too.
        std::vector<Rect> readAround;
    };
    std::optional<Unsmoothed> unsmoothed;
    /// Whether the view has been kept unsmoothed already, by an earlier run of the filter.
    bool keptUnsmoothed = false;

    std::function<void()> owed;

    Brush batchBrush;
    std::vector<Vertex> vertices;
    /// For each part, the batch's triangles that may reach into it.
    std::vector<std::vector<std::uint32_t>> indices;
    /// Those of all parts, one after another, as they are handed to the driver.
    std::vector<std::uint32_t> joinedIndices;
    std::vector<Vertex> bands;
    /// The pixels that each quad of the draw under way reaches, where QuadsReached found them.
    std::vector<Rect> quadPixels;

    /// In pixels, each within the one before.
    std::vector<Rect> clips;
    std::vector<Mask> masks;
    MaskInteraction maskInteraction = MaskInteraction::None;
    bool stencilWiped = false;
    bool drawingStencil = false;
    /// Whether the batch shows its picture texel for pixel, as a layer is.
    bool texelForPixel = false;
};

}
