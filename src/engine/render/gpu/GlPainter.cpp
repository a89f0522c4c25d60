#include "engine/render/gpu/GlPainter.h"

#include "engine/base/Exceptions.h"
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>

namespace WendraGame::gpu {

namespace {

// The stencil's top bit is the sprite mask, and the lowest six count the painter's masks that cover a pixel.
constexpr GLuint SPRITE_MASK_BIT = 0x80;
constexpr GLuint MASK_COUNT_BITS = 0x3F;

/// In pixels; the overlay's depth is only there so that turned or offset things are not cut.
constexpr float PIXEL_VIEW_DEPTH = 100000;

/// Up to this many pixels of a still layer's opaque tiles are drawn from it in place rather than copied: a few tiles'
/// worth, such as a button's over a part of the frame drawn anew.
constexpr float COPIED_LAYER_PIXELS = 16 * 1024;

/// The share of a view past which its depth is wiped whole rather than drawn over the box that its meshes reach.
constexpr float WHOLE_DEPTH_WIPE_SHARE = 1.0f / 16;

/// The box that holds both.
Rect Bounding(const Rect& a, const Rect& b) {
    return Rect::FromMinMax(glm::min(a.Min(), b.Min()), glm::max(a.Max(), b.Max()));
}

Color32 Multiply(Color32 a, Color32 b) {
    const auto channel = [](int x, int y) { return static_cast<std::uint8_t>((x * y + 127) / 255); };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

/// A picture shown at no less than half its size is read from its full size alone: up to there a filtered read at each
/// pixel takes in the texels that the pixel covers, so none is skipped between pixels and nothing flickers, and it
/// looks the same to the eye as a read among the mipmaps, which costs a software rasteriser a good deal more.
constexpr float MOST_TEXELS_PER_PIXEL = 2.0f;

/// The colour that a filtered read of the full-size picture finds at `v`, within the tolerance of its turns, and
/// multiplied by its alpha as they are.
Vec4 ColourAt(std::span<const TextureStore::ColourTurn> turns, float v, float textureRows) {
    const float row = std::clamp(v * textureRows - 0.5f, turns.front().row, turns.back().row);
    const auto above = std::ranges::lower_bound(turns, row, {}, &TextureStore::ColourTurn::row);
    if (above == turns.begin()) return ToVector(above->colour);
    const auto below = std::prev(above);
    return glm::mix(ToVector(below->colour), ToVector(above->colour), (row - below->row) / (above->row - below->row));
}

/// Adds the bands of a quad, whose corners are in order around it and whose v runs along the sides from corner 0
/// (`turn` 0: towards corner 1; 1: towards corner 3), of a picture of one colour a row.
void AddBands(const Vertex* quad, int turn, std::span<const TextureStore::ColourTurn> turns, float textureRows,
              std::vector<Vertex>& bands) {
    const Vertex* from[2] = {&quad[0], turn == 0 ? &quad[3] : &quad[1]};
    const Vertex* to[2] = {turn == 0 ? &quad[1] : &quad[3], &quad[2]};
    const float startV = from[0]->uv.y, endV = to[0]->uv.y;
    // The two edges and the middles of the rows between them where the colour turns, as shares of the way, with
    // their colours: a turn's own, so that every quad of the picture has the same colour there, however it is cut.
    std::vector<std::pair<float, Vec4>> stops{{0.0f, ColourAt(turns, startV, textureRows)},
                                              {1.0f, ColourAt(turns, endV, textureRows)}};
    for (const auto& [row, colour] : turns) {
        const float share = ((row + 0.5f) / textureRows - startV) / (endV - startV);
        if (share > 0 && share < 1) stops.emplace_back(share, ToVector(colour));
    }
    std::ranges::sort(stops, {}, &std::pair<float, Vec4>::first);
    const Vec4 base = ToVector(quad->color);
    const auto at = [&](int side, const std::pair<float, Vec4>& stop) {
        const Vec4 colour = stop.second * Vec4(Vec3(base) * base.a, base.a);
        const Color32 straight =
            colour.a > 0 ? Color32::From(Color{colour.r / colour.a, colour.g / colour.a, colour.b / colour.a, colour.a})
                         : Color32{0, 0, 0, 0};
        return Vertex{glm::mix(from[side]->position, to[side]->position, stop.first), Vec2(0), straight};
    };
    for (size_t band = 0; band + 1 < stops.size(); band++) {
        const auto& low = stops[band];
        const auto& high = stops[band + 1];
        if (high.first > low.first) bands.insert(bands.end(), {at(0, low), at(0, high), at(1, high), at(1, low)});
    }
}

/// `texture` is the brush's, or none where it would change nothing.
unsigned FeaturesOf(const Brush& brush, const Texture* texture) {
    unsigned features = brush.blend == BlendMode::Cutout ? CUTOUT : 0u;
    if (brush.greyscale) features |= GREYSCALE;
    if (!texture) return features;
    if (!brush.distanceField) return features | TEXTURED;
    return features | DISTANCE_FIELD | (brush.outlineWidth > 0 ? OUTLINE : 0u);
}

}

bool IsShrunk(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices, const Mat4& worldToClip,
              Vec2 viewSize, Vec2 textureSize) {
    for (size_t first = 0; first + 2 < indices.size(); first += 3) {
        Vec2 pixels[3], texels[3];
        float nearest = Math::INFINITE, farthest = 0;
        for (int corner = 0; corner < 3; corner++) {
            const Vertex& vertex = vertices[indices[first + corner]];
            const Vec4 clip = worldToClip * Vec4(vertex.position, 1);
            if (!(clip.w > 0)) return true;
            nearest = std::min(nearest, clip.w);
            farthest = std::max(farthest, clip.w);
            pixels[corner] = Vec2(clip) / clip.w * 0.5f * viewSize;
            texels[corner] = vertex.uv * textureSize;
        }
        const glm::mat2 screen(pixels[1] - pixels[0], pixels[2] - pixels[0]);
        const float area = glm::determinant(screen);
        if (std::abs(area) < 1e-6f) continue; // covers no pixel
        const glm::mat2 perPixel = glm::mat2(texels[1] - texels[0], texels[2] - texels[0]) * glm::inverse(screen);
        // Across a triangle seen in perspective the scale changes by up to the ratio of its depths.
        const float most = std::max(glm::length(perPixel[0]), glm::length(perPixel[1])) * (farthest / nearest);
        if (!(most <= MOST_TEXELS_PER_PIXEL)) return true;
    }
    return false;
}

GlPainter::GlPainter(const RenderTexture& target, bool multisample, std::span<const Rect> changed)
    : surface(device.textures.SurfaceToPaint(target)),
      whole(Rect::FromMinMax({0, 0}, {target.Width(), target.Height()})) {
    const bool intact = surface.Begin(multisample);
    paintsWhole = !intact || changed.empty();
    if (paintsWhole) parts = {whole};
    for (const Rect& part : paintsWhole ? std::span<const Rect>{} : changed) {
        const Rect area = part.Intersection(whole);
        if (area.width > 0 && area.height > 0) parts.push_back(area);
    }
    indices.resize(parts.size());
    BeginPixelView();
    if (!intact) Clear(Color::CLEAR);
}

bool GlPainter::CopyAhead(const RenderTexture& target, const Camera& viewCamera, std::span<const Rect> parts) {
    Device& device = Device::Instance();
    Surface& surface = device.textures.SurfaceOf(target);
    const RenderTexture* picture = viewCamera.stillBackground.get();
    const Rect view = viewCamera.PixelRect();
    if (!picture || surface.IsMultisampled() || Vec2(picture->Width(), picture->Height()) != view.Size()) return false;
    const DriverScope scope;
    if (!surface.Begin(false)) return false;
    const Rect whole = Rect::FromMinMax({0, 0}, {target.Width(), target.Height()});
    const Vec2 corner = view.Min() + Vec2(viewCamera.stillBackgroundMoved);
    const Rect shown = view.Intersection({corner.x, corner.y, view.width, view.height});
    for (const Rect& part : parts) {
        // The pixels that the part's painter would copy within its scissor box.
        const Rect area = part.Intersection(whole).Intersection(shown);
        if (!(area.width > 0 && area.height > 0)) continue;
        surface.CopyFrom(device.textures.SurfaceOf(*picture), corner, area);
    }
    return true;
}

void GlPainter::StartsCopied(const Camera& viewCamera) {
    copiedAhead = CopiedAhead{&viewCamera, viewCamera.stillBackground.get(), viewCamera.PixelRect(),
                              viewCamera.stillBackgroundMoved};
}

void GlPainter::Clear(Color color) {
    PayOwed();
    RunPutOffFilter();
    RunPutOffCopy();
    Flush();
    clearedTo.reset();
    const DriverScope scope;
    glClearColor(color.r * color.a, color.g * color.a, color.b * color.a, color.a);
    Wipe(GL_COLOR_BUFFER_BIT);
    if (viewsBegun == 0) paintedBeforeViews = true;
}

void GlPainter::ClearOutside(std::span<const Rect> views, Color color) {
    PayOwed();
    RunPutOffFilter();
    RunPutOffCopy();
    Flush();
    std::vector<Rect> outside{whole}, left;
    for (const Rect& view : views) {
        left.clear();
        for (const Rect& piece : outside) {
            piece.AddOutside(view, left);
        }
        std::swap(outside, left);
    }
    const DriverScope scope;
    glClearColor(color.r * color.a, color.g * color.a, color.b * color.a, color.a);
    const Rect within = clip;
    for (const Rect& piece : outside) {
        clip = piece;
        InEachPart(std::nullopt, [&](size_t) { glClear(GL_COLOR_BUFFER_BIT); });
    }
    device.NoteDrawn();
    clip = within;
}

void GlPainter::BeginView(const Camera& viewCamera, const std::optional<std::span<Renderer* const>>& drawn) {
    // A view that keeps the earlier views' picture draws nothing as it begins, so the filter may wait past its start.
    FilterJaggedEdges(viewCamera.clear == CameraClear::Color ? std::nullopt : std::optional<Rect>(Rect{}));
    RunPutOffCopy();
    // Only the first view to begin can hold what was copied ahead, and only while it shows the same picture there.
    const bool copied = std::exchange(copiedAhead, std::nullopt) ==
                        CopiedAhead{&viewCamera, viewCamera.stillBackground.get(), viewCamera.PixelRect(),
                                    viewCamera.stillBackgroundMoved};
    shadows = device.shadowMap.Draw(viewCamera);
    viewsBegun++;
    if (copied) paintedBeforeViews = true;
    SetView(&viewCamera, viewCamera.PixelRect(), viewCamera.ProjectionMatrix() * viewCamera.ViewMatrix());
    groundShades.clear();
    if (viewCamera.clear != CameraClear::Nothing) {
        hasDepth = false;
        depthWiped.reset();
        wantedInView.reset();
        meshesReach.reset();
    }
    if (viewCamera.clear != CameraClear::Color) return;
    // The screen has nothing behind it to show through.
    const Color background =
        viewCamera.targetTexture ? viewCamera.backgroundColor : viewCamera.backgroundColor.WithAlpha(1);
    if (viewCamera.stillBackground) {
        // The depth first: a copy of memory into the texture would wait for all that was drawn into it before.
        hasDepth = viewCamera.stillBackgroundDepth && CopyDepthUnder(*viewCamera.stillBackground, drawn);
        if (hasDepth) meshesReach = depthWiped = viewport;
        if (!copied) StartFrom(*viewCamera.stillBackground, viewCamera.stillBackgroundMoved);
        return;
    }
    // Every pixel is about to be drawn over, and the clear would cost a software rasteriser a pass of its own.
    if (viewCamera.coveredView != worldToClip) {
        Clear(background);
        if (background.a >= 1) clearedTo = Color32::From(background);
    }
    // A part of a picture drawn anew keeps nothing of the depth that was there, even where no mesh is drawn now: the
    // picture's depth may be copied into a view.
    if (viewCamera.targetTexture && !paintsWhole) {
        const DriverScope scope;
        Wipe(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        hasDepth = true;
        depthWiped = viewport;
        stencilWiped = true;
    }
}

void GlPainter::StartFrom(const RenderTexture& picture, glm::ivec2 moved) {
    clearedTo.reset();
    PayOwed();
    RunPutOffFilter();
    RunPutOffCopy();
    Flush();
    const Vec2 size(picture.Width(), picture.Height());
    if (!surface.IsMultisampled() && size == viewport.Size()) {
        const DriverScope scope;
        const Surface& from = device.textures.SurfaceOf(picture);
        // Within the scissor box, so that a part drawn anew copies only its own pixels.
        if (moved == glm::ivec2(0)) {
            InEachPart(std::nullopt, [&](size_t) { surface.CopyFrom(from, viewport.Min()); });
            return;
        }
        // Moved, within what the picture covers there too, which a copy of memory takes only as whole boxes.
        const Vec2 corner = viewport.Min() + Vec2(moved);
        const Rect shown = viewport.Intersection({corner.x, corner.y, size.x, size.y});
        for (const Rect& part : parts) {
            const Rect area = (paintsWhole ? clip : clip.Intersection(part)).Intersection(shown);
            if (area.width > 0 && area.height > 0) surface.CopyFrom(from, corner, area);
        }
        return;
    }
    // A multisampled view cannot take a copy, and one of another size would need stretching: the picture is drawn
    // over the whole view instead, without blending, so that it replaces what was there as a copy would.
    const Mat4 toClip = std::exchange(
        worldToClip, glm::orthoLH_NO(0.0f, viewport.width, 0.0f, viewport.height, -PIXEL_VIEW_DEPTH, PIXEL_VIEW_DEPTH));
    const Vec2 near(moved), far = viewport.Size() + near;
    const Vertex corners[] = {{{near.x, near.y, 0}, {0, 0}},
                              {{near.x, far.y, 0}, {0, 1}},
                              {{far.x, far.y, 0}, {1, 1}},
                              {{far.x, near.y, 0}, {1, 0}}};
    DrawQuads({.texture = &picture, .blend = BlendMode::Opaque, .depthTest = false}, Mat4(1), corners);
    Flush();
    worldToClip = toClip;
}

void GlPainter::DrawLayer(const RenderTexture& layer, std::span<const Rect> blended, std::span<const Rect> opaque) {
    clearedTo.reset();
    PayOwed();
    Flush();
    for (const std::span<const Rect> layerParts : {blended, opaque}) {
        for (const Rect& layerPart : layerParts)
            PutOffFilterBefore(layerPart);
    }
    // Of the layer's parts, those that reach the pixels painted, cut to them: a software rasteriser hands every copy
    // to its threads as a batch of its own, however little of it the scissor box lets through.
    const auto within = [&](std::span<const Rect> layerParts) {
        std::vector<Rect> reached;
        for (const Rect& layerPart : layerParts) {
            for (const Rect& part : parts) {
                const Rect area = layerPart.Intersection(part);
                if (area.width > 0 && area.height > 0) reached.push_back(area);
            }
        }
        return reached;
    };
    std::vector<Rect> opaqueWithin = within(opaque);
    const std::vector<Rect> blendedWithin = within(blended);
    float opaquePixels = 0;
    for (const Rect& part : opaqueWithin)
        opaquePixels += part.width * part.height;
    // A copy costs a software rasteriser far less a pixel than reading the picture to draw it, but it waits for all
    // that was drawn before: a few tiles over a part of the frame are drawn.
    RunPutOffCopy();
    std::optional<PutOffCopy> copied;
    if (!surface.IsMultisampled() && (paintsWhole || opaquePixels > COPIED_LAYER_PIXELS))
        copied = PutOffCopy{&device.textures.SurfaceOf(layer), std::exchange(opaqueWithin, {})};
    const Vec2 size(layer.Width(), layer.Height());
    std::vector<Vertex> corners;
    texelForPixel = true;
    for (const auto& [parts, blend] : {std::pair{std::span<const Rect>(blendedWithin), BlendMode::Alpha},
                                       std::pair{std::span<const Rect>(opaqueWithin), BlendMode::Opaque}}) {
        corners.clear();
        for (const Rect& part : parts) {
            for (const Vec2& corner : {part.Min(), Vec2(part.x, part.Max().y), part.Max(), Vec2(part.Max().x, part.y)})
                corners.push_back({Vec3(corner, 0), corner / size});
        }
        DrawQuads({.texture = &layer, .blend = blend, .depthTest = false}, Mat4(1), corners);
        Flush();
    }
    texelForPixel = false;
    // No part of the layer overlaps another, so the copy may follow what is drawn of it.
    if (copied && !copied->tiles.empty()) putOffCopy = std::move(copied);
}

bool GlPainter::LayPicture(const RenderTexture& picture, std::span<const Rect> blended, std::span<const Rect> opaque) {
    if (surface.IsMultisampled() || viewport != whole || Vec2(picture.Width(), picture.Height()) != whole.Size() ||
        !clips.empty() || !masks.empty() || maskInteraction != MaskInteraction::None || drawingStencil ||
        MeshesNear(blended) || MeshesNear(opaque)) {
        return false;
    }
    PayOwed();
    // No mesh lies in front of the picture, nor are its edges smoothed where it lies: smoothed now, they come out as
    // they would after it.
    FilterJaggedEdges();
    // It covers the whole texture, what the filter put off reads as well.
    RunPutOffFilter();
    Flush();
    // The view's pixels are the texture's.
    const Mat4 toClip = std::exchange(
        worldToClip, glm::orthoLH_NO(0.0f, whole.width, 0.0f, whole.height, -PIXEL_VIEW_DEPTH, PIXEL_VIEW_DEPTH));
    DrawLayer(picture, blended, opaque);
    worldToClip = toClip;
    return true;
}

void GlPainter::BeginPixelView() {
    // Nothing is drawn as the view begins.
    FilterJaggedEdges(Rect{});
    shadows = nullptr;
    groundShades.clear();
    hasDepth = false;
    depthWiped.reset();
    wantedInView.reset();
    meshesReach.reset();
    SetView(nullptr, whole,
            glm::orthoLH_NO(0.0f, whole.width, 0.0f, whole.height, -PIXEL_VIEW_DEPTH, PIXEL_VIEW_DEPTH));
}

void GlPainter::Finish() {
    PayOwed();
    FilterJaggedEdges();
    RunPutOffCopy();
    const DriverScope scope;
    surface.End();
}

void GlPainter::HandOver() {
    PayOwed();
    Flush();
    if (device.softwareRasteriser && device.rasteriserCores.AtRest()) return;
    const DriverScope scope;
    glFlush();
    device.NoteStarted();
}

void GlPainter::OwesFirst(std::function<void()> work) {
    owed = std::move(work);
}

void GlPainter::PayOwed() {
    if (!owed) return;
    std::exchange(owed, nullptr)();
    // The work drew with its own view.
    Resume();
}

void GlPainter::Resume() {
    surface.Resume();
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    ApplyStencilTest();
}

void GlPainter::ReplaceSpriteMask(const std::function<void()>& draw) {
    Flush();
    stencilWiped = false;
    DrawIntoStencil(GL_REPLACE, SPRITE_MASK_BIT, draw);
}

void GlPainter::SetMaskInteraction(MaskInteraction interaction) {
    if (interaction == maskInteraction) return;
    Flush();
    maskInteraction = interaction;
    ApplyStencilTest();
}

void GlPainter::PopAll() {
    while (!masks.empty())
        PopMask();
    while (!clips.empty())
        PopClip();
}

void GlPainter::DrawTriangles(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> newVertices,
                              std::span<const std::uint32_t> newIndices, Color tint) {
    if (newIndices.empty()) return;
    if (newIndices.size() % 3 != 0 || std::ranges::max(newIndices) >= newVertices.size()) {
        throw OutOfRangeException("The indices do not make triangles of the vertices");
    }
    const std::optional<Rect> reach = PixelsReached(toWorld, newVertices);
    if (reach && IsOutside(*reach)) return;
    AddIndices(reach, AddVertices(brush, toWorld, newVertices, tint), newIndices);
}

void GlPainter::DrawQuads(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> corners, Color tint,
                          std::uint64_t) {
    if (corners.empty()) return;
    const std::optional<Rect> reach = QuadsReached(toWorld, corners);
    if (reach && IsOutside(*reach)) return;
    if (RepaintsTheClear(brush, toWorld, corners, tint)) return;
    if (DrawAsBands(brush, toWorld, corners, tint, reach)) return;
    AddQuads(toWorld, corners, AddVertices(brush, toWorld, corners, tint), reach, quadPixels);
}

std::optional<Rect> GlPainter::QuadsReached(const Mat4& toWorld, std::span<const Vertex> corners) {
    quadPixels.clear();
    if (paintsWhole) return std::nullopt;
    const Mat4 toClip = worldToClip * toWorld;
    Vec2 min(Math::INFINITE), max(-Math::INFINITE);
    if (corners.size() <= 4)
        return Widen(toClip, corners, min, max) ? std::optional(Rect::FromMinMax(min, max)) : std::nullopt;
    // Each quad's pixels are found once, for the whole draw and then for the parts that each quad reaches.
    for (size_t quad = 0; quad < corners.size(); quad += 4) {
        Vec2 quadMin(Math::INFINITE), quadMax(-Math::INFINITE);
        if (!Widen(toClip, corners.subspan(quad, std::min<size_t>(4, corners.size() - quad)), quadMin, quadMax)) {
            quadPixels.clear();
            return std::nullopt;
        }
        quadPixels.push_back(Rect::FromMinMax(quadMin, quadMax));
        min = glm::min(min, quadMin);
        max = glm::max(max, quadMax);
    }
    return Rect::FromMinMax(min, max);
}

void GlPainter::AddIndices(const std::optional<Rect>& reach, std::uint32_t first,
                           std::span<const std::uint32_t> added) {
    for (size_t part = 0; part < parts.size(); part++) {
        if (reach && !paintsWhole && IsOutside(*reach, parts[part])) continue;
        std::vector<std::uint32_t>& own = indices[part];
        for (const std::uint32_t index : added)
            own.push_back(first + index);
    }
}

void GlPainter::AddQuads(const Mat4& toWorld, std::span<const Vertex> corners, std::uint32_t first,
                         const std::optional<Rect>& reach, std::span<const Rect> pixelsOfEach) {
    constexpr std::uint32_t QUAD[] = {0, 1, 2, 0, 2, 3};
    // Quads far apart, as letters or the tiles of a layer are, reach different parts each.
    const bool eachApart = reach && corners.size() > 4;
    const bool found = !pixelsOfEach.empty();
    const Mat4 toClip = eachApart && !found ? worldToClip * toWorld : Mat4(1);
    for (std::uint32_t quad = 0; quad + 3 < corners.size(); quad += 4) {
        std::optional<Rect> pixels = reach;
        if (eachApart && found) {
            pixels = pixelsOfEach[quad / 4];
        } else if (eachApart) {
            pixels = PixelBoxIn(toClip, corners.subspan(quad, 4), 0);
        }
        AddIndices(pixels, first + quad, QUAD);
    }
}

void GlPainter::PushClip(const Rect& rect, const Mat4& toWorld) {
    Flush();
    const Rect covered = PixelsCovered(Bounds::FromMinMax({rect.Min(), 0}, {rect.Max(), 0}), toWorld);
    clips.push_back(clips.empty() ? covered : covered.Intersection(clips.back()));
    ApplyScissor(clips.back());
}

void GlPainter::PopClip() {
    if (clips.empty()) throw InvalidOperationException("There is no clip to end");
    Flush();
    clips.pop_back();
    ApplyScissor(clips.empty() ? viewport : clips.back());
}

void GlPainter::PushMask(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> corners) {
    Mask mask{brush, toWorld, {corners.begin(), corners.end()}};
    DrawIntoStencil(GL_INCR, MASK_COUNT_BITS, [&] { DrawQuads(brush, toWorld, corners); });
    masks.push_back(std::move(mask));
    ApplyStencilTest();
}

void GlPainter::PopMask() {
    if (masks.empty()) throw InvalidOperationException("There is no mask to end");
    const Mask& mask = masks.back();
    DrawIntoStencil(GL_DECR, MASK_COUNT_BITS, [&] { DrawQuads(mask.brush, mask.toWorld, mask.corners); });
    masks.pop_back();
    ApplyStencilTest();
}

bool GlPainter::DrawAsBands(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> corners, Color tint,
                            const std::optional<Rect>& reach) {
    if (!brush.texture || brush.repeat || brush.distanceField || brush.blend == BlendMode::Cutout || drawingStencil ||
        corners.size() % 4 != 0) {
        return false;
    }
    const std::span<const TextureStore::ColourTurn> turns = device.textures.TurnsOf(*brush.texture);
    if (turns.empty()) return false;
    const Vec2 textureSize(brush.texture->Width(), brush.texture->Height());
    bands.clear();
    for (size_t first = 0; first < corners.size(); first += 4) {
        const Vertex* quad = &corners[first];
        // Two opposite sides along which v runs, from one edge of constant v to the other.
        const int turn = quad[0].uv.y == quad[3].uv.y && quad[1].uv.y == quad[2].uv.y   ? 0
                         : quad[0].uv.y == quad[1].uv.y && quad[3].uv.y == quad[2].uv.y ? 1
                                                                                        : -1;
        const bool flat = glm::all(glm::lessThan(
            glm::abs(quad[0].position + quad[2].position - quad[1].position - quad[3].position), Vec3(1e-5f)));
        const bool oneColour =
            std::all_of(quad, quad + 4, [&](const Vertex& corner) { return corner.color == quad->color; });
        if (turn < 0 || !flat || !oneColour) return false;
        Vertex placed[4];
        for (int corner = 0; corner < 4; corner++) {
            placed[corner] = {Vec3(toWorld * Vec4(quad[corner].position, 1)), quad[corner].uv};
        }
        constexpr std::uint32_t QUAD[] = {0, 1, 2, 0, 2, 3};
        if (IsShrunk(placed, QUAD, worldToClip, viewport.Size(), textureSize)) return false;

        AddBands(quad, turn, turns, textureSize.y, bands);
    }
    Brush plain = brush;
    plain.texture = nullptr;
    AddQuads(toWorld, bands, AddVertices(plain, toWorld, bands, tint), reach);
    return true;
}

bool GlPainter::RepaintsTheClear(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> corners,
                                 Color tint) const {
    if (!clearedTo || drawingStencil || brush.greyscale || brush.distanceField ||
        (brush.blend != BlendMode::Alpha && brush.blend != BlendMode::Opaque) ||
        (brush.texture && !device.textures.IsPlainWhite(*brush.texture))) {
        return false;
    }
    // Over the meshes drawn it keeps their pixels only where it fails their depth test.
    if (meshesFarthest && !(brush.depthTest && hasDepth)) return false;
    const Color32 factor = Color32::From(tint);
    const Mat4 toClip = worldToClip * toWorld;
    // Wherever it lands, it paints the clear's colour over the clear, or lies behind a mesh there.
    return std::ranges::all_of(corners, [&](const Vertex& corner) {
        if (Multiply(corner.color, factor) != *clearedTo) return false;
        const Vec4 clipped = toClip * Vec4(corner.position, 1);
        return clipped.w > 0 && (!meshesFarthest || clipped.z / clipped.w > *meshesFarthest);
    });
}

void GlPainter::NoteMeshOverTheClear(const MeshDrawing& drawing, bool writesDepth) {
    if (!clearedTo) return;
    if (!writesDepth) return clearedTo.reset();
    // A mesh that bends with bones may reach beyond its unposed box; the box of its bones' corners holds it.
    Bounds box = drawing.mesh.LocalBounds();
    for (const Vec3& corner : drawing.boneCorners)
        box.Encapsulate(corner);
    const Mat4 toClip = worldToClip * drawing.toWorld;
    float farthest = meshesFarthest.value_or(-1.0f);
    for (int corner = 0; corner < 8; corner++) {
        const Vec4 clipped = toClip * Vec4(box.Min() + box.size * Vec3(corner & 1, corner >> 1 & 1, corner >> 2), 1);
        if (!(clipped.w > 0 && std::isfinite(clipped.z))) return clearedTo.reset();
        farthest = std::max(farthest, clipped.z / clipped.w);
    }
    meshesFarthest = farthest;
}

std::uint32_t GlPainter::AddVertices(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> added,
                                     Color tint) {
    if (drawingStencil) {
        // Only the stencil changes.
    } else if ((brush.distanceField || brush.smoothedBefore) && (!jagged.empty() || hasJaggedTiles)) {
        FilterJaggedEdges(PixelBoxOf(toWorld, added, 1));
    } else if (putOff && !texelForPixel) {
        // Nothing drawn after the filter was due is smoothed, so it waits while what is drawn lies beyond what it
        // reads. A layer's parts were each weighed as it began.
        PutOffFilterBefore(PixelBoxOf(toWorld, added, 1));
    }
    if (putOffCopy && !drawingStencil) PutOffCopyBefore(PixelBoxOf(toWorld, added, 1));
    if (!drawingStencil) clearedTo.reset();
    // What lies apart from every mesh drawn has nothing to test against, and is drawn apart from what has.
    Brush drawnWith = brush;
    if (drawnWith.depthTest && hasDepth && !drawingStencil && depthWiped && depthWiped != viewport) {
        const std::optional<Rect> box = PixelBoxOf(toWorld, added, 1);
        drawnWith.depthTest = !box || box->Overlaps(*depthWiped);
    }
    if (drawnWith != batchBrush) {
        Flush();
        batchBrush = drawnWith;
    }
    const auto first = static_cast<std::uint32_t>(vertices.size());
    const Color32 factor = Color32::From(tint);
    const Vec3 x(toWorld[0]), y(toWorld[1]), z(toWorld[2]), origin(toWorld[3]);
    for (const Vertex& vertex : added) {
        const Vec3 local = vertex.position;
        vertices.push_back(
            {origin + x * local.x + y * local.y + z * local.z, vertex.uv, Multiply(vertex.color, factor)});
    }
    return first;
}

void GlPainter::Flush() {
    if (std::ranges::all_of(indices, &std::vector<std::uint32_t>::empty)) return vertices.clear();
    PayOwed();
    const DriverScope scope;
    const bool opaqueColours =
        batchBrush.blend == BlendMode::Alpha && !batchBrush.distanceField &&
        std::ranges::all_of(vertices, [](const Vertex& vertex) { return vertex.color.a == 255; });
    // A plain white picture, such as the built-in square, only costs every pixel a read.
    const Texture* texture = batchBrush.texture;
    if (texture && device.textures.IsPlainWhite(*texture)) texture = nullptr;
    const unsigned features = FeaturesOf(batchBrush, texture) | (drawingStencil ? CUTOUT : 0u);
    Program& program = device.UseProgram(features);
    program.Set("worldToClip", worldToClip);
    if (features & CUTOUT) program.Set("cutoff", batchBrush.cutoff);
    if (batchBrush.distanceField) {
        program.Set("field", Vec3(batchBrush.edge, batchBrush.softness, batchBrush.outlineWidth));
        program.Set("outlineColor", batchBrush.outlineColor);
    }
    bool depthTested = hasDepth && batchBrush.depthTest && !drawingStencil;
    // Where no mesh was drawn there is nothing to test against, and the batch is drawn there untested rather than over
    // depth wiped for it: it writes none.
    std::vector<Rect> untested;
    std::optional<Rect> tested;
    if (depthTested && depthWiped != viewport) {
        const std::optional<Rect> box = PixelBoxOf(Mat4(1), vertices, 1);
        if (!box || !depthWiped) {
            WipeDepthOver(box);
        } else if (!box->Overlaps(*depthWiped)) {
            depthTested = false;
        } else {
            // In whole pixels, as the scissor box takes them.
            const Rect reach = Rect::FromMinMax(glm::floor(box->Min()), glm::ceil(box->Max()));
            reach.AddOutside(*depthWiped, untested);
            if (!untested.empty()) tested = reach.Intersection(*depthWiped);
        }
    }
    SetEnabled(GL_DEPTH_TEST, depthTested);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);

    const std::vector<std::uint32_t>* handed = &indices.front();
    if (indices.size() > 1) {
        joinedIndices.clear();
        for (const std::vector<std::uint32_t>& own : indices)
            joinedIndices.insert(joinedIndices.end(), own.begin(), own.end());
        handed = &joinedIndices;
    }
    glBindVertexArray(device.batchLayout);
    glBindBuffer(GL_ARRAY_BUFFER, device.batchVertices);
    device.SendBatch(vertices, *handed);
    // One pass for all parts: each part's triangles under its own scissor box, each run of them with the picture's
    // level of detail that it alone needs, so that a sprite looks the same whatever others share its batch.
    int next = 0;
    for (size_t part = 0; part < parts.size(); part++) {
        std::vector<std::uint32_t>& own = indices[part];
        if (own.empty()) continue;
        for (const auto& [first, count, shrunk] : LevelRuns(texture, own)) {
            bool opaque = opaqueColours;
            if (texture && texelForPixel) {
                device.textures.BindTexelForPixel(*texture);
                opaque = false;
            } else if (texture) {
                const auto binding = device.textures.Bind(*texture, batchBrush.repeat, shrunk);
                opaque &= binding.opaque || (batchBrush.opaqueTexels && binding.fullSize);
            }
            // Blending what covers all that it is drawn over would change nothing, and costs every pixel a read.
            ApplyBlend(opaque ? BlendMode::Opaque : batchBrush.blend, texture != nullptr);
            const int from = next + first;
            if (!tested) {
                if (ScissorTo(part)) device.DrawTriangles(from, count);
                continue;
            }
            // A part that lies apart from every mesh drawn has nothing to test against anywhere, and takes one draw.
            if (!PartBox(part).Overlaps(*depthWiped)) {
                glDisable(GL_DEPTH_TEST);
                if (ScissorTo(part)) device.DrawTriangles(from, count);
                glEnable(GL_DEPTH_TEST);
                continue;
            }
            if (ScissorTo(part, *tested)) device.DrawTriangles(from, count);
            glDisable(GL_DEPTH_TEST);
            for (const Rect& piece : untested) {
                if (ScissorTo(part, piece)) device.DrawTriangles(from, count);
            }
            glEnable(GL_DEPTH_TEST);
        }
        next += static_cast<int>(own.size());
        own.clear();
    }
    vertices.clear();
}

std::vector<GlPainter::LevelRun> GlPainter::LevelRuns(const Texture* texture,
                                                      std::span<const std::uint32_t> triangles) const {
    const auto count = static_cast<int>(triangles.size());
    if (!texture || texelForPixel || !device.textures.IsMipmapped(*texture)) return {{0, count, true}};
    const Vec2 size(texture->Width(), texture->Height());
    std::vector<LevelRun> runs;
    for (int first = 0; first + 2 < count; first += 3) {
        const bool shrunk = IsShrunk(vertices, triangles.subspan(first, 3), worldToClip, viewport.Size(), size);
        if (runs.empty() || runs.back().shrunk != shrunk) runs.push_back({first, 0, shrunk});
        runs.back().count += 3;
    }
    return runs;
}

std::optional<Rect> GlPainter::PixelBoxOf(const Mat4& toWorld, std::span<const Vertex> points, float margin) const {
    return PixelBoxIn(worldToClip * toWorld, points, margin);
}

std::optional<Rect> GlPainter::PixelBoxIn(const Mat4& toClip, std::span<const Vertex> points, float margin) const {
    Vec2 min(Math::INFINITE), max(-Math::INFINITE);
    if (!Widen(toClip, points, min, max)) return std::nullopt;
    return Rect::FromMinMax(min - margin, max + margin);
}

bool GlPainter::Widen(const Mat4& toClip, std::span<const Vertex> points, Vec2& min, Vec2& max) const {
    for (const Vertex& vertex : points) {
        const Vec4 projected = toClip * Vec4(vertex.position, 1);
        if (!(projected.w > 0)) return false;
        const Vec2 pixel = viewport.Min() + (Vec2(projected) / projected.w * 0.5f + 0.5f) * viewport.Size();
        min = glm::min(min, pixel);
        max = glm::max(max, pixel);
    }
    return true;
}

std::optional<Rect> GlPainter::PixelsReached(const Mat4& toWorld, std::span<const Vertex> points) const {
    if (paintsWhole) return std::nullopt;
    return PixelBoxOf(toWorld, points, 0);
}

void GlPainter::InEachPart(const std::optional<Rect>& reach, const std::function<void(size_t part)>& draw) {
    for (size_t part = 0; part < parts.size(); part++) {
        if (reach && !paintsWhole && IsOutside(*reach, parts[part])) continue;
        if (ScissorTo(part)) draw(part);
    }
}

bool GlPainter::Misses(const Bounds& box) const {
    const Vec3 low = box.Min(), high = box.Max();
    const bool finite = std::isfinite(low.x + low.y + low.z + high.x + high.y + high.z);
    return !paintsWhole && finite && IsOutside(PixelsCovered(box, Mat4(1)));
}

bool GlPainter::IsOutside(const Rect& pixels) const {
    return std::ranges::all_of(parts, [&](const Rect& part) { return IsOutside(pixels, part); });
}

bool GlPainter::IsOutside(const Rect& pixels, const Rect& part) {
    // A pixel whose centre lies within a triangle is drawn; one more on each side leaves room for rounding.
    const Vec2 low = glm::max(pixels.Min() - 1.0f, part.Min());
    const Vec2 high = glm::min(pixels.Max() + 1.0f, part.Max());
    return !(low.x < high.x && low.y < high.y);
}

Rect GlPainter::PixelsCovered(const Bounds& box, const Mat4& toWorld) const {
    const Mat4 toClip = worldToClip * toWorld;
    std::array<Vec4, 8> corners;
    bool behind = false;
    for (int corner = 0; corner < 8; corner++) {
        corners[corner] = toClip * Vec4(box.Min() + box.size * Vec3(corner & 1, corner >> 1 & 1, corner >> 2), 1);
        // Not a number: nothing tells where it lands.
        if (!std::isfinite(corners[corner].x + corners[corner].y + corners[corner].z + corners[corner].w))
            return viewport;
        behind = behind || corners[corner].w <= 0;
    }
    Vec2 min(Math::INFINITE), max(-Math::INFINITE);
    const auto add = [&](const Vec4& projected) {
        const Vec2 pixel = glm::round(viewport.Min() + (Vec2(projected) / projected.w * 0.5f + 0.5f) * viewport.Size());
        min = glm::min(min, pixel);
        max = glm::max(max, pixel);
    };
    if (!behind) {
        for (const Vec4& corner : corners)
            add(corner);
        return Rect::FromMinMax(min, max).Intersection(viewport);
    }
    // A box that reaches behind the camera is seen only beyond the near plane, where the rasteriser cuts what is drawn:
    // its corners there and the points where its edges cross the plane bound what it covers. A long mesh that runs on
    // past the camera, such as the paths of a whole map, then covers only what its pieces in sight cover.
    const auto beyondNear = [](const Vec4& point) { return point.z + point.w; };
    for (const Vec4& corner : corners)
        if (beyondNear(corner) >= 0 && corner.w > 0) add(corner);
    for (int corner = 0; corner < 8; corner++)
        for (const int axis : {1, 2, 4}) {
            if (corner & axis) continue;
            const float from = beyondNear(corners[corner]), to = beyondNear(corners[corner | axis]);
            if ((from >= 0) == (to >= 0)) continue;
            add(glm::mix(corners[corner], corners[corner | axis], from / (from - to)));
        }
    // Wholly before the near plane, it draws nothing: a place outside the view, beyond what IsOutside leaves for
    // rounding.
    if (!(min.x <= max.x)) return Rect{viewport.x - 4, viewport.y - 4, 0, 0};
    return Rect::FromMinMax(min, max).Intersection(viewport);
}

void GlPainter::SetView(const Camera* viewCamera, Rect pixels, const Mat4& matrix) {
    PayOwed();
    camera = viewCamera;
    clearedTo.reset();
    meshesFarthest.reset();
    keptUnsmoothed = false;
    viewport = pixels;
    worldToClip = matrix;
    clips.clear();
    masks.clear();
    maskInteraction = MaskInteraction::None;
    stencilWiped = false;
    surface.Resume();
    glViewport(pixels.x, pixels.y, pixels.width, pixels.height);
    ApplyScissor(viewport);
    ApplyStencilTest();
}

void GlPainter::ApplyScissor(const Rect& wanted) {
    clip = wanted;
}

bool GlPainter::ScissorTo(size_t part, const std::optional<Rect>& within) const {
    Rect area = PartBox(part);
    if (within) area = area.Intersection(*within);
    return ScissorToBox(area);
}

bool GlPainter::ScissorToBox(const Rect& area) const {
    const bool scissored = area != whole;
    SetEnabled(GL_SCISSOR_TEST, scissored);
    // In whole pixels, as the driver takes them.
    const auto width = static_cast<GLsizei>(std::max(area.width, 0.0f));
    const auto height = static_cast<GLsizei>(std::max(area.height, 0.0f));
    glScissor(static_cast<GLint>(area.x), static_cast<GLint>(area.y), width, height);
    return !scissored || (width > 0 && height > 0);
}

void GlPainter::ApplyStencilTest() const {
    const GLuint tested =
        (masks.empty() ? 0 : MASK_COUNT_BITS) | (maskInteraction == MaskInteraction::None ? 0 : SPRITE_MASK_BIT);
    SetEnabled(GL_STENCIL_TEST, tested != 0);
    glStencilFunc(GL_EQUAL, masks.size() | (maskInteraction == MaskInteraction::Inside ? SPRITE_MASK_BIT : 0), tested);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void GlPainter::Wipe(GLbitfield buffers) {
    PayOwed();
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    // The whole view, whatever it clips. A software rasteriser wipes a whole texture at once, but draws a wipe of part
    // of one pixel by pixel, in a pass of its own: the first view of the screen painted whole, with nothing painted
    // before it, is wiped with all of the screen, since all that lies outside it is painted after it (the other views,
    // the black around them, the overlays).
    const bool screenFirst = paintsWhole && viewsBegun == 1 && !paintedBeforeViews && camera && !camera->targetTexture;
    const Rect within = std::exchange(clip, screenFirst ? whole : viewport);
    InEachPart(std::nullopt, [&](size_t) { glClear(buffers); });
    device.NoteDrawn();
    clip = within;
}

void GlPainter::WipeDepthOver(const std::optional<Rect>& area) {
    // In whole pixels, with one more on each side for rounding.
    const Rect wanted = area ? Rect::FromMinMax(glm::max(glm::floor(area->Min()) - 1.0f, viewport.Min()),
                                                glm::min(glm::ceil(area->Max()) + 1.0f, viewport.Max()))
                             : viewport;
    if (!(wanted.width > 0 && wanted.height > 0)) return;
    // The view's meshes of one frame mostly reach where they reached in the frame before: what they wanted then is
    // wiped with the first of them, in one wipe rather than in strips as each further mesh reaches past the others.
    Rect& lastFrame = device.depthWanted[camera];
    const Rect expected = depthWiped ? *depthWiped : lastFrame.width > 0 && lastFrame.height > 0 ? lastFrame : wanted;
    wantedInView = wantedInView ? Bounding(*wantedInView, wanted) : wanted;
    lastFrame = *wantedInView;
    Rect grown = Bounding(expected, wanted).Intersection(viewport);
    if (depthWiped == grown) return;
    // A wipe of less than the whole view is drawn, pixel by pixel, which costs a software rasteriser many times what
    // the wipe of the whole buffer with the stencil costs a pixel: past a small share of the view the first wipe is
    // of the whole. Past half the view the rest soon follows, so it is wiped at once.
    const float viewArea = viewport.width * viewport.height;
    if (!depthWiped && grown.width * grown.height > viewArea * WHOLE_DEPTH_WIPE_SHARE) {
        Wipe(GL_DEPTH_BUFFER_BIT | (std::exchange(stencilWiped, true) ? 0 : GL_STENCIL_BUFFER_BIT));
        depthWiped = viewport;
        return;
    }
    if (grown.width * grown.height > viewArea / 2) grown = viewport;
    std::vector<Rect> strips;
    if (depthWiped)
        grown.AddOutside(*depthWiped, strips);
    else
        strips.push_back(grown);
    depthWiped = grown;
    PayOwed();
    glDepthMask(GL_TRUE);
    const Rect within = clip;
    for (const Rect& strip : strips) {
        clip = strip;
        InEachPart(std::nullopt, [&](size_t) { glClear(GL_DEPTH_BUFFER_BIT); });
    }
    device.NoteDrawn();
    clip = within;
}

void GlPainter::ApplyBlend(BlendMode blend, bool sampled) const {
    SetEnabled(GL_BLEND, blend != BlendMode::Opaque || (sampled && device.replacesByBlending));
    switch (blend) {
    case BlendMode::Opaque: glBlendFunc(GL_ONE, GL_ZERO); break;
    case BlendMode::Additive: glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE); break;
    case BlendMode::Multiply: glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE); break;
    default: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

void GlPainter::DrawIntoStencil(GLenum operation, GLuint bits, const std::function<void()>& draw) {
    PayOwed();
    RunPutOffFilter();
    Flush();
    if (!std::exchange(stencilWiped, true)) Wipe(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    // Only pixels that all the open masks cover pass, so overlapping quads count once.
    glStencilFunc(GL_EQUAL, SPRITE_MASK_BIT | masks.size(), MASK_COUNT_BITS);
    glStencilOp(GL_KEEP, GL_KEEP, operation);
    glStencilMask(bits);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    drawingStencil = true;
    draw();
    Flush();
    drawingStencil = false;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    ApplyStencilTest();
}

}
