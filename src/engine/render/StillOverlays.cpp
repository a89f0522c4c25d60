#include "engine/render/StillOverlays.h"

#include "engine/render/Texture.h"
#include "engine/render/gpu/GlPainter.h"

#include <algorithm>
#include <optional>
#include <type_traits>

namespace WendraGame {

namespace {

using Draw = StillOverlays::Draw;
using Step = StillOverlays::Step;

/// A 64-bit FNV-1a sum of what a draw is made of.
class Sum {
public:
    void AddBytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; i++) {
            value = (value ^ bytes[i]) * 1099511628211ull;
        }
    }

    /// Only for types without padding, whose every byte is a part of their value.
    template <class T>
        requires std::has_unique_object_representations_v<T> || std::is_floating_point_v<T>
    void Add(const T& item) {
        AddBytes(&item, sizeof item);
    }

    template <class T>
    void AddAll(std::span<const T> items) {
        Add(items.size());
        AddBytes(items.data(), items.size_bytes());
    }

    void Add(const Mat4& matrix) { AddBytes(&matrix, sizeof matrix); }
    void Add(const Color& color) { AddBytes(&color, sizeof color); }

    void Add(const Brush& brush) {
        // Not its address, which a new texture may take over from one let go.
        if (brush.texture) {
            Add(brush.texture->Id());
            Add(brush.texture->Revision());
        }
        for (const bool flag : {brush.repeat, brush.depthTest, brush.greyscale, brush.opaqueTexels, brush.distanceField,
                                brush.smoothedBefore})
            Add(static_cast<std::uint8_t>(flag));
        Add(static_cast<int>(brush.blend));
        for (const float number : {brush.cutoff, brush.edge, brush.outlineWidth, brush.softness})
            Add(number);
        Add(brush.outlineColor);
    }

    std::uint64_t value = 14695981039346656037ull;
};

static_assert(sizeof(Vertex) == sizeof(Vec3) + sizeof(Vec2) + sizeof(Color32), "a vertex's bytes are its value");

/// Notes each draw of the overlays, what it paints and where, without drawing it.
class TracePainter final : public Painter {
public:
    TracePainter(std::vector<Draw>& draws, Vec2 size) : draws(draws), size(size) {}

    const Camera* CurrentCamera() const override { return nullptr; }
    Vec2 Size() const override { return size; }

    void DrawTriangles(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> vertices,
                       std::span<const std::uint32_t> indices, Color tint) override {
        Sum sum = Begin(brush, toWorld, tint);
        sum.AddAll(vertices);
        sum.AddAll(indices);
        Note(sum, toWorld, vertices, Step::Paint);
    }

    void DrawQuads(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> corners, Color tint,
                   std::uint64_t revision) override {
        Sum sum = Begin(brush, toWorld, tint);
        // A kept list is the same while its revision is; a new one only draws that part of the layer anew.
        if (revision != 0)
            sum.Add(revision);
        else
            sum.AddAll(corners);
        Note(sum, toWorld, corners, Step::Paint);
    }

    /// A mesh is filtered for jagged edges over what is drawn below it.
    void DrawMesh(const MeshDrawing&) override { layered = false; }

    void PushClip(const Rect& rect, const Mat4& toWorld) override {
        Sum sum;
        sum.Add(1);
        sum.Add(toWorld);
        for (const float number : {rect.x, rect.y, rect.width, rect.height})
            sum.Add(number);
        const Vertex corners[] = {{{rect.x, rect.y, 0}}, {{rect.Max().x, rect.Max().y, 0}}};
        Note(sum, toWorld, corners, Step::Open);
    }

    void PopClip() override { draws.push_back({2, {}, Step::Close}); }

    void PushMask(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> corners) override {
        Sum sum = Begin(brush, toWorld, {});
        sum.Add(3);
        sum.AddAll(corners);
        Note(sum, toWorld, corners, Step::Open);
    }

    void PopMask() override { draws.push_back({4, {}, Step::Close}); }

    /// Whether a layer shows what was traced as drawing it over the frame would.
    bool layered = true;

private:
    Sum Begin(const Brush& brush, const Mat4& toWorld, Color tint) {
        // What is drawn over a clear layer and laid over the frame shows the same where it only covers what is below
        // it, or adds to it; not where it multiplies it or takes its place.
        if (brush.blend == BlendMode::Multiply || brush.blend == BlendMode::Opaque) layered = false;
        Sum sum;
        sum.Add(brush);
        sum.Add(toWorld);
        sum.Add(tint);
        return sum;
    }

    void Note(const Sum& sum, const Mat4& toWorld, std::span<const Vertex> points, Step step) {
        Vec2 low(Math::INFINITE), high(-Math::INFINITE);
        for (const Vertex& point : points) {
            const Vec2 pixel(Math::MultiplyPoint(toWorld, point.position));
            low = glm::min(low, pixel);
            high = glm::max(high, pixel);
        }
        // A pixel whose centre a triangle covers is drawn; one more on each side leaves room for rounding.
        const Rect screen{0, 0, size.x, size.y};
        const Rect pixels = low.x <= high.x && low.y <= high.y
                                ? Rect::FromMinMax(glm::floor(low) - 1.0f, glm::ceil(high) + 1.0f).Intersection(screen)
                                : Rect{};
        draws.push_back({sum.value, pixels.width > 0 && pixels.height > 0 ? pixels : Rect{}, step});
    }

    std::vector<Draw>& draws;
    Vec2 size;
};

/// Passes on the steps of the overlays that a plan chooses, in the order traced.
class ChosenPainter final : public Painter {
public:
    ChosenPainter(Painter& target, const std::vector<bool>& chosen) : target(target), chosen(chosen) {}

    const Camera* CurrentCamera() const override { return target.CurrentCamera(); }
    Vec2 Size() const override { return target.Size(); }

    void DrawTriangles(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> vertices,
                       std::span<const std::uint32_t> indices, Color tint) override {
        if (Chosen()) target.DrawTriangles(brush, toWorld, vertices, indices, tint);
    }

    void DrawQuads(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> corners, Color tint,
                   std::uint64_t revision) override {
        if (Chosen()) target.DrawQuads(brush, toWorld, corners, tint, revision);
    }

    /// Never traced into a layer.
    void DrawMesh(const MeshDrawing& drawing) override { target.DrawMesh(drawing); }

    void PushClip(const Rect& rect, const Mat4& toWorld) override {
        if (Chosen()) target.PushClip(rect, toWorld);
    }

    void PopClip() override {
        if (Chosen()) target.PopClip();
    }

    void PushMask(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> corners) override {
        if (Chosen()) target.PushMask(brush, toWorld, corners);
    }

    void PopMask() override {
        if (Chosen()) target.PopMask();
    }

private:
    /// Past the plan's end, what is drawn is the overlays' own affair.
    bool Chosen() {
        const size_t index = next++;
        return index >= chosen.size() || chosen[index];
    }

    Painter& target;
    const std::vector<bool>& chosen;
    size_t next = 0;
};

float AreaOf(std::span<const Rect> parts) {
    float area = 0;
    for (const Rect& part : parts)
        area += part.width * part.height;
    return area;
}

bool IsEmpty(const Rect& rect) {
    return !(rect.width > 0 && rect.height > 0);
}

/// Where each of the parts and each of the laid rectangles meet.
std::vector<Rect> Overlaps(std::span<const Rect> parts, std::span<const Rect> laid) {
    std::vector<Rect> met;
    for (const Rect& part : parts) {
        for (const Rect& rect : laid) {
            const Rect area = part.Intersection(rect);
            if (!IsEmpty(area)) met.push_back(area);
        }
    }
    return met;
}

/// The pixels of the parts that none of the holes covers, as rectangles that do not overlap where the parts do not.
std::vector<Rect> Without(std::span<const Rect> parts, std::span<const Rect> holes) {
    std::vector<Rect> left(parts.begin(), parts.end()), next;
    for (const Rect& hole : holes) {
        next.clear();
        for (const Rect& part : left) {
            const Rect cut = part.Intersection(hole);
            if (IsEmpty(cut)) {
                next.push_back(part);
                continue;
            }
            // Above and below the cut across the part, and beside it within its rows.
            const Rect pieces[] = {Rect::FromMinMax(part.Min(), {part.Max().x, cut.y}),
                                   Rect::FromMinMax({part.x, cut.Max().y}, part.Max()),
                                   Rect::FromMinMax({part.x, cut.y}, {cut.x, cut.Max().y}),
                                   Rect::FromMinMax({cut.Max().x, cut.y}, {part.Max().x, cut.Max().y})};
            for (const Rect& piece : pieces)
                if (!IsEmpty(piece)) next.push_back(piece);
        }
        std::swap(left, next);
    }
    return left;
}

/// How the draws of one trace follow from those of the trace before, where some were shown or hidden: each draw now
/// is the one before at its index, or none for one shown anew. Draws are taken to have come or gone together, where
/// the fewest of the others then differ from those they are matched with; where that guess is wrong, those are
/// painted anew as draws that changed. Empty where a clip or a mask came or went, which changes how the draws within
/// it show.
std::vector<std::optional<size_t>> MatchDraws(const std::vector<Draw>& before, const std::vector<Draw>& now) {
    const bool shown = now.size() > before.size();
    const std::vector<Draw>& longer = shown ? now : before;
    const std::vector<Draw>& shorter = shown ? before : now;
    const size_t count = longer.size() - shorter.size();
    const auto differ = [](const Draw& a, const Draw& b) { return a.look != b.look || a.step != b.step ? 1 : 0; };
    // With the draws that came or went at `at`: how many of the others differ before it, and from it on.
    std::vector<int> ahead(shorter.size() + 1, 0), behind(shorter.size() + 1, 0);
    for (size_t i = 0; i < shorter.size(); i++)
        ahead[i + 1] = ahead[i] + differ(shorter[i], longer[i]);
    for (size_t i = shorter.size(); i-- > 0;)
        behind[i] = behind[i + 1] + differ(shorter[i], longer[i + count]);
    std::optional<size_t> best;
    for (size_t at = 0; at <= shorter.size(); at++) {
        const auto block = std::span(longer).subspan(at, count);
        if (std::ranges::any_of(block, [](const Draw& draw) { return draw.step != Step::Paint; })) continue;
        if (!best || ahead[at] + behind[at] < ahead[*best] + behind[*best]) best = at;
    }
    if (!best) return {};
    const size_t at = *best;
    std::vector<std::optional<size_t>> matched(now.size());
    for (size_t i = 0; i < now.size(); i++) {
        if (i < at)
            matched[i] = i;
        else if (!shown)
            matched[i] = i + count;
        else if (i >= at + count)
            matched[i] = i - count;
    }
    return matched;
}

}

StillOverlays::StillOverlays() = default;
StillOverlays::~StillOverlays() = default;

void StillOverlays::Forget() {
    layer.reset();
    above.reset();
    last.clear();
    stillFor.clear();
    lively.clear();
    StandAside();
}

void StillOverlays::Prepare(const std::function<void(Painter&)>& draw, int width, int height, bool allowed,
                            const std::function<void()>& beforePainting) {
    const Vec2 size(width, height);
    paintedNow.clear();
    paintedWhole = false;
    traced.clear();
    TracePainter tracer(traced, size);
    if (allowed) draw(tracer);
    if (!allowed || !tracer.layered || traced.empty()) {
        Forget();
        return;
    }
    std::swap(traced, last);
    const bool fits = layer && layer->Width() == width && layer->Height() == height;
    if (!fits) layer = RenderTexture::Create(width, height);
    // Where a draw was hidden, the layer is painted anew where it was.
    std::vector<Rect> hidden;
    if (fits && traced.size() != last.size()) FollowShownOrHidden(hidden);
    const std::vector<Draw>& before = traced;
    if (!fits || before.size() != last.size()) {
        // Other draws: none of them has changed yet.
        stillFor.assign(last.size(), SETTLE_FRAMES);
        lively.assign(last.size(), false);
        StandAside();
        return;
    }
    // Where the layer no longer shows what the overlays paint: where a draw that changed was, and is. A draw that
    // changed on the frame before too is lively, and is drawn directly where it was and is, until it has stood still
    // for SETTLE_FRAMES frames.
    std::vector<Rect> changed = std::move(hidden), moving;
    std::vector<bool> changedDraws(last.size());
    bool anyLively = false;
    float livelyArea = 0;
    for (size_t i = 0; i < last.size(); i++) {
        const bool changes = before[i].look != last[i].look || !(before[i].pixels == last[i].pixels);
        changedDraws[i] = changes;
        lively[i] = changes ? lively[i] || stillFor[i] == 0 : lively[i] && stillFor[i] + 1 < SETTLE_FRAMES;
        stillFor[i] = changes ? 0 : std::min(stillFor[i] + 1, SETTLE_FRAMES);
        anyLively = anyLively || lively[i];
        if (lively[i]) livelyArea += last[i].pixels.width * last[i].pixels.height;
        if (!changes) continue;
        std::vector<Rect>& into = lively[i] ? moving : changed;
        if (!IsEmpty(before[i].pixels)) into.push_back(before[i].pixels);
        if (!IsEmpty(last[i].pixels) && !(last[i].pixels == before[i].pixels)) into.push_back(last[i].pixels);
    }
    const float screen = size.x * size.y;
    if (!ready) {
        // Painting a large part anew costs what drawing the overlays does, and the layer's pass on top. What changes
        // may overlap, as a breathing figure over turning rays, and is painted once where it does.
        std::vector<Rect> all = changed;
        all.insert(all.end(), moving.begin(), moving.end());
        if (AreaOf(gpu::Union(all)) > 0.5f * screen) {
            stillFrames = 0;
            return;
        }
        if (++stillFrames < SETTLE_FRAMES) return;
        direct.clear();
        AddDirect(moving);
        FindDirectSteps();
        heldUnder = stepsUnder;
        keptFor.assign(direct.size(), SETTLE_FRAMES);
        Paint(draw, {}, beforePainting, std::vector<bool>(direct.size(), true));
        HoldAbove(draw, changedDraws, {}, {}, {}, {}, true, beforePainting);
        ready = true;
        return;
    }
    const std::vector<Rect> shownDirect = direct;
    const std::vector<std::vector<bool>> heldBefore = std::move(heldUnder);
    const std::vector<int> keptBefore = std::move(keptFor);
    std::vector<std::vector<bool>> heldAboveBefore = std::move(heldAbove);
    std::vector<std::vector<Rect>> blendedBefore = std::move(aboveBlended), opaqueBefore = std::move(aboveOpaque);
    // Where the overlays were drawn directly, the layer may be laid now.
    paintedNow = shownDirect;
    AddDirect(moving);
    // Once nothing is lively, or where the lively draws have been grows far larger than where they are, the layer
    // takes that in again.
    if (!direct.empty() && (!anyLively || AreaOf(direct) > 2 * livelyArea + 0.125f * screen)) {
        changed.insert(changed.end(), direct.begin(), direct.end());
        direct.clear();
    }
    if (AreaOf(gpu::Union(changed)) > 0.5f * screen) {
        StandAside();
        return;
    }
    FindDirectSteps();
    std::vector<bool> underPainted;
    HoldUnder(changedDraws, shownDirect, heldBefore, keptBefore, changed, underPainted);
    if (!changed.empty()) {
        Paint(draw, gpu::Union(changed), beforePainting, underPainted);
    } else if (direct != shownDirect || heldUnder != heldBefore) {
        GatherTiles(layer->Width(), layer->Height());
    }
    HoldAbove(draw, changedDraws, shownDirect, std::move(heldAboveBefore), std::move(blendedBefore),
              std::move(opaqueBefore), false, beforePainting);
}

void StillOverlays::HoldAbove(const std::function<void(Painter&)>& draw, const std::vector<bool>& changes,
                              const std::vector<Rect>& before, std::vector<std::vector<bool>> heldBefore,
                              std::vector<std::vector<Rect>> blendedBefore, std::vector<std::vector<Rect>> opaqueBefore,
                              bool whole, const std::function<void()>& beforePainting) {
    heldAbove.assign(direct.size(), {});
    aboveBlended.assign(direct.size(), {});
    aboveOpaque.assign(direct.size(), {});
    // A new layer holds nothing of what the old one did.
    whole = whole || !above || above->Width() != layer->Width() || above->Height() != layer->Height();
    std::vector<size_t> painted;
    for (size_t part = 0; part < direct.size(); part++) {
        if (part >= heldUnder.size() || heldUnder[part].empty()) continue;
        const std::vector<bool>& steps = stepsAbove[part];
        heldAbove[part] = steps;
        bool any = false, changed = false;
        for (size_t i = 0; i < steps.size(); i++) {
            any = any || (steps[i] && last[i].step == Step::Paint);
            changed = changed || (steps[i] && i < changes.size() && changes[i]);
        }
        if (!any) continue;
        const auto index = static_cast<size_t>(std::ranges::find(before, direct[part]) - before.begin());
        if (!whole && !changed && index < heldBefore.size() && heldBefore[index] == steps) {
            aboveBlended[part] = std::move(blendedBefore[index]);
            aboveOpaque[part] = std::move(opaqueBefore[index]);
            continue;
        }
        painted.push_back(part);
    }
    PaintAbove(draw, painted, beforePainting);
}

void StillOverlays::PaintAbove(const std::function<void(Painter&)>& draw, const std::vector<size_t>& parts,
                               const std::function<void()>& beforePainting) {
    if (parts.empty()) return;
    if (beforePainting) beforePainting();
    const int width = layer->Width(), height = layer->Height();
    const Rect layerRect{0, 0, static_cast<float>(width), static_cast<float>(height)};
    const bool fresh = !above || above->Width() != width || above->Height() != height;
    if (fresh) above = RenderTexture::Create(width, height);
    std::vector<Rect> within;
    for (const size_t part : parts)
        within.push_back(direct[part]);
    {
        // A new layer is cleared whole, and its read-only copy written whole, so that the copy is laid from then on.
        gpu::GlPainter painter(*above, false, fresh ? std::span<const Rect>{} : std::span<const Rect>(within));
        painter.Clear(Color::CLEAR);
        for (const size_t part : parts) {
            painter.PushClip(direct[part], Mat4(1));
            ChosenPainter chosen(painter, stepsAbove[part]);
            draw(chosen);
            painter.PopAll();
        }
        painter.Finish();
    }
    above->NoteChanged();
    // Clear tiles are left out, opaque ones copied; a new layer is read back, and its copy written, whole.
    std::vector<std::vector<Rect>> blendedTiles(parts.size()), opaqueTiles(parts.size());
    ReadTiles(*above, fresh ? std::vector<Rect>{layerRect} : within, within,
              [&](size_t at, const Rect& tile, Cover cover) {
                  if (cover != Cover::Clear) (cover == Cover::Opaque ? opaqueTiles : blendedTiles)[at].push_back(tile);
              });
    for (size_t at = 0; at < parts.size(); at++) {
        aboveBlended[parts[at]] = gpu::Union(blendedTiles[at]);
        aboveOpaque[parts[at]] = gpu::Union(opaqueTiles[at]);
    }
}

void StillOverlays::HoldUnder(const std::vector<bool>& changes, const std::vector<Rect>& before,
                              const std::vector<std::vector<bool>>& heldBefore, const std::vector<int>& keptBefore,
                              std::vector<Rect>& parts, std::vector<bool>& underPainted) {
    heldUnder.assign(direct.size(), {});
    keptFor.assign(direct.size(), 0);
    underPainted.assign(direct.size(), false);
    for (size_t part = 0; part < direct.size(); part++) {
        const auto was = std::ranges::find(before, direct[part]);
        const auto index = static_cast<size_t>(was - before.begin());
        if (was == before.end() || index >= heldBefore.size() || index >= keptBefore.size()) continue;
        keptFor[part] = std::min(keptBefore[index] + 1, SETTLE_FRAMES);
        const bool held = !heldBefore[index].empty() && heldBefore[index] == stepsUnder[part];
        // What moves on and on, in a part that grows with its trail, is not painted under it whenever the part stays
        // for a frame or two: only once it has kept to its tiles as long as a draw takes to settle.
        if (!held && keptFor[part] < SETTLE_FRAMES) continue;
        heldUnder[part] = stepsUnder[part];
        if (!held) {
            parts.push_back(direct[part]);
            underPainted[part] = true;
            continue;
        }
        for (size_t i = 0; i < changes.size() && !underPainted[part]; i++)
            underPainted[part] = changes[i] && stepsUnder[part][i];
    }
}

StillOverlays::Coverage StillOverlays::Covering(std::span<const Rect> parts) const {
    if (!ready || paintedWhole) return {.drawn = {parts.begin(), parts.end()}};
    std::vector<Rect> holes = opaque;
    holes.insert(holes.end(), opaqueUnder.begin(), opaqueUnder.end());
    return {.drawn = gpu::Union(Without(parts, holes)),
            .copied = gpu::Union(Without(Overlaps(parts, opaque), Without(opaque, paintedNow))),
            .under = gpu::Union(Overlaps(parts, opaqueUnder))};
}

void StillOverlays::WidenBox(const std::vector<int>& heights, int row) {
    // Each column's stack is as high as a box can be that holds it; the box reaches as far to each side as the
    // columns are at least as high, which the columns still waiting on the stack tell.
    std::vector<size_t> waiting;
    for (size_t column = 0; column <= heights.size(); column++) {
        const int height = column < heights.size() ? heights[column] : 0;
        while (!waiting.empty() && heights[waiting.back()] >= height) {
            const int high = heights[waiting.back()];
            waiting.pop_back();
            const size_t from = waiting.empty() ? 0 : waiting.back() + 1;
            const Rect found =
                Rect::FromMinMax(Vec2(static_cast<float>(from * TILE), static_cast<float>((row + 1 - high) * TILE)),
                                 Vec2(static_cast<float>(column * TILE), static_cast<float>((row + 1) * TILE)));
            if (found.width * found.height > box.width * box.height) box = found;
        }
        waiting.push_back(column);
    }
}

std::optional<StillOverlays::Coverage> StillOverlays::CoveringWhole(int width, int height) const {
    const Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    if (!ready || paintedWhole || box.width * box.height < LEAST_BOX * screen.width * screen.height)
        return std::nullopt;
    const std::span boxed(&box, 1);
    return Coverage{.drawn = gpu::Union(Without(std::span(&screen, 1), boxed)),
                    .copied = gpu::Union(Without(Overlaps(boxed, opaque), Without(opaque, paintedNow))),
                    .under = gpu::Union(Overlaps(boxed, opaqueUnder))};
}

void StillOverlays::CopyInto(const RenderTexture& frame, std::span<const Rect> parts) const {
    if (parts.empty()) return;
    gpu::TextureStore& textures = gpu::Device::Instance().textures;
    const gpu::Surface& from = textures.SurfaceOf(*layer);
    gpu::Surface& into = textures.SurfaceOf(frame);
    const gpu::DriverScope scope;
    for (const Rect& part : parts)
        into.CopyFrom(from, Vec2(0), part);
}

void StillOverlays::FollowShownOrHidden(std::vector<Rect>& hidden) {
    const std::vector<std::optional<size_t>> matched = MatchDraws(traced, last);
    if (matched.empty()) return;
    std::vector<Draw> before(last.size());
    std::vector<int> stillBefore(last.size(), SETTLE_FRAMES);
    std::vector<bool> livelyBefore(last.size(), false);
    std::vector<bool> kept(traced.size(), false);
    for (size_t i = 0; i < last.size(); i++) {
        if (!matched[i]) {
            // Shown anew: as if it had been there, in none of the pixels, and changed now.
            before[i] = {~last[i].look, {}, last[i].step};
            continue;
        }
        const size_t was = *matched[i];
        before[i] = traced[was];
        kept[was] = true;
        if (was < stillFor.size()) stillBefore[i] = stillFor[was];
        if (was < lively.size()) livelyBefore[i] = lively[was];
    }
    for (size_t was = 0; was < traced.size(); was++)
        if (!kept[was] && !IsEmpty(traced[was].pixels)) hidden.push_back(traced[was].pixels);
    // What the layer holds under the lively draws: as it was, by the draws that stayed; not known where a hidden draw
    // was a part of it.
    for (std::vector<bool>& held : heldUnder) {
        if (held.size() != traced.size()) {
            held.clear();
            continue;
        }
        std::vector<bool> now(last.size(), false);
        bool known = true;
        for (size_t was = 0; was < traced.size(); was++)
            known = known && (kept[was] || !held[was]);
        for (size_t i = 0; i < last.size() && known; i++)
            now[i] = matched[i] && held[*matched[i]];
        held = known ? std::move(now) : std::vector<bool>{};
    }
    // What is kept over the lively draws is painted anew.
    for (std::vector<bool>& held : heldAbove)
        held.clear();
    traced = std::move(before);
    stillFor = std::move(stillBefore);
    lively = std::move(livelyBefore);
}

void StillOverlays::StandAside() {
    direct.clear();
    directSteps.clear();
    stepsUnder.clear();
    stepsOver.clear();
    stepsLively.clear();
    stepsAbove.clear();
    heldAbove.clear();
    aboveBlended.clear();
    aboveOpaque.clear();
    heldUnder.clear();
    keptFor.clear();
    opaqueUnder.clear();
    box = {};
    stillFrames = 0;
    ready = false;
}

void StillOverlays::AddDirect(const std::vector<Rect>& parts) {
    if (parts.empty()) return;
    // In whole tiles, which the layer then leaves out.
    const Rect layerRect{0, 0, static_cast<float>(layer->Width()), static_cast<float>(layer->Height())};
    for (const Rect& part : parts) {
        const Rect tiled =
            Rect::FromMinMax(glm::floor(part.Min() / static_cast<float>(TILE)) * static_cast<float>(TILE),
                             glm::ceil(part.Max() / static_cast<float>(TILE)) * static_cast<float>(TILE))
                .Intersection(layerRect);
        if (!IsEmpty(tiled)) direct.push_back(tiled);
    }
    direct = gpu::Union(direct);
    JoinDirect();
}

void StillOverlays::JoinDirect() {
    // The tiles are sorted once the layer is painted: before that, or after it was made anew at another size, they
    // tell nothing of it.
    const int rows = (layer->Height() + TILE - 1) / TILE;
    if (direct.size() < 2 || columns != (layer->Width() + TILE - 1) / TILE ||
        tiles.size() != static_cast<size_t>(columns) * static_cast<size_t>(rows))
        return;
    Rect box = direct.front();
    for (const Rect& part : direct)
        box = Rect::FromMinMax(glm::min(box.Min(), part.Min()), glm::max(box.Max(), part.Max()));
    // Once all stands still the layer is painted and read back within the box: it keeps close to the parts.
    if (box.width * box.height > 2 * AreaOf(direct)) return;
    // Between the parts the box draws directly what the layer would show there: what its tiles hold.
    float shown = 0;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.Max().y); y += TILE) {
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.Max().x); x += TILE) {
            const Vec2 centre(static_cast<float>(x) + 0.5f * TILE, static_cast<float>(y) + 0.5f * TILE);
            const Cover cover =
                tiles[static_cast<size_t>(y / TILE) * static_cast<size_t>(columns) + static_cast<size_t>(x / TILE)];
            if (cover != Cover::Clear &&
                std::ranges::none_of(direct, [&](const Rect& part) { return part.Contains(centre); }))
                shown += TILE * TILE;
        }
    }
    if (shown <= PASS_PIXELS * static_cast<float>(direct.size() - 1)) direct = {box};
}

std::vector<bool> StillOverlays::StepsWithin(const Rect& part, size_t from, size_t to) const {
    std::vector<bool> steps(last.size(), false);
    // A clip or a mask is passed on where a draw within it is.
    std::vector<size_t> open;
    for (size_t i = 0; i < last.size(); i++) {
        switch (last[i].step) {
        case Step::Paint:
            steps[i] = i >= from && i < to && last[i].pixels.Overlaps(part);
            for (auto around = open.rbegin(); steps[i] && around != open.rend() && !steps[*around]; ++around)
                steps[*around] = true;
            break;
        case Step::Open: open.push_back(i); break;
        case Step::Close:
            steps[i] = open.empty() || steps[open.back()];
            if (!open.empty()) open.pop_back();
            break;
        }
    }
    return steps;
}

void StillOverlays::FindDirectSteps() {
    directSteps.resize(direct.size());
    stepsUnder.resize(direct.size());
    stepsOver.resize(direct.size());
    stepsLively.resize(direct.size());
    stepsAbove.resize(direct.size());
    for (size_t part = 0; part < direct.size(); part++) {
        // The first draw, or clip, that changes frame after frame there.
        size_t first = 0;
        while (first < last.size() && !(lively[first] && last[first].pixels.Overlaps(direct[part])))
            first++;
        // After the last one there; where that is a clip or a mask, after its end, since what it holds changes with it.
        size_t end = first;
        for (size_t i = first; i < last.size(); i++) {
            if (!(lively[i] && last[i].pixels.Overlaps(direct[part]))) continue;
            end = std::max(end, i + 1);
            for (size_t depth = 0, at = i; last[i].step == Step::Open && at < last.size(); at++) {
                depth += last[at].step == Step::Open ? 1 : 0;
                if (last[at].step != Step::Close || --depth > 0) continue;
                end = std::max(end, at + 1);
                break;
            }
        }
        directSteps[part] = StepsWithin(direct[part], 0, last.size());
        stepsUnder[part] = StepsWithin(direct[part], 0, first);
        stepsOver[part] = StepsWithin(direct[part], first, last.size());
        stepsLively[part] = StepsWithin(direct[part], first, end);
        stepsAbove[part] = StepsWithin(direct[part], end, last.size());
    }
}

void StillOverlays::Paint(const std::function<void(Painter&)>& draw, const std::vector<Rect>& parts,
                          const std::function<void()>& beforePainting, const std::vector<bool>& underPainted) {
    if (beforePainting) beforePainting();
    const Rect layerRect{0, 0, static_cast<float>(layer->Width()), static_cast<float>(layer->Height())};
    const std::vector<Rect> asked = parts.empty() ? std::vector<Rect>{layerRect} : parts;
    const std::vector<Rect> outside = direct.empty() ? asked : gpu::Union(Without(asked, direct));
    if (!outside.empty()) {
        gpu::GlPainter painter(*layer, false, direct.empty() ? std::span<const Rect>(parts) : outside);
        painter.Clear(Color::CLEAR);
        draw(painter);
        painter.Finish();
    }
    // Where the overlays are drawn directly, the layer holds what lies under the draws that change there.
    for (size_t part = 0; part < direct.size(); part++) {
        if (part >= underPainted.size() || !underPainted[part]) continue;
        std::vector<Rect> within;
        for (const Rect& area : asked) {
            const Rect cut = area.Intersection(direct[part]);
            if (!IsEmpty(cut)) within.push_back(cut);
        }
        if (within.empty()) continue;
        gpu::GlPainter painter(*layer, false, within);
        painter.Clear(Color::CLEAR);
        ChosenPainter chosen(painter, stepsUnder[part]);
        draw(chosen);
        painter.Finish();
    }
    layer->NoteChanged();
    paintings++;
    paintedWhole = paintedWhole || parts.empty();
    paintedNow.insert(paintedNow.end(), parts.begin(), parts.end());
    SortTiles(parts);
}

void StillOverlays::SortTiles(const std::vector<Rect>& parts) {
    const int width = layer->Width(), height = layer->Height();
    if (parts.empty()) {
        columns = (width + TILE - 1) / TILE;
        tiles.assign(static_cast<size_t>(columns) * static_cast<size_t>((height + TILE - 1) / TILE), Cover::Clear);
    }
    // The tiles that the parts reach into, whole.
    const Rect layerRect{0, 0, static_cast<float>(width), static_cast<float>(height)};
    std::vector<Rect> looked;
    for (const Rect& part : parts.empty() ? std::vector<Rect>{layerRect} : parts) {
        const Rect tiled =
            Rect::FromMinMax(glm::floor(part.Min() / static_cast<float>(TILE)) * static_cast<float>(TILE),
                             glm::ceil(part.Max() / static_cast<float>(TILE)) * static_cast<float>(TILE))
                .Intersection(layerRect);
        if (!IsEmpty(tiled)) looked.push_back(tiled);
    }
    if (looked.empty()) return;
    ReadTiles(*layer, looked, looked, [&](size_t, const Rect& tile, Cover cover) {
        tiles[static_cast<size_t>(tile.y) / TILE * static_cast<size_t>(columns) + static_cast<size_t>(tile.x) / TILE] =
            cover;
    });
    GatherTiles(width, height);
}

StillOverlays::Cover StillOverlays::CoverOf(const Color32* first, int stride, int width, int height) {
    bool clear = true, opaque = true;
    for (int row = 0; row < height; row++, first += stride) {
        for (const Color32& pixel : std::span(first, static_cast<size_t>(width))) {
            clear &= pixel.a == 0 && pixel.r == 0 && pixel.g == 0 && pixel.b == 0;
            opaque &= pixel.a == 255;
        }
    }
    if (clear) return Cover::Clear;
    return opaque ? Cover::Opaque : Cover::Partly;
}

void StillOverlays::ReadTiles(RenderTexture& texture, const std::vector<Rect>& read, const std::vector<Rect>& parts,
                              const std::function<void(size_t part, const Rect& tile, Cover cover)>& each) {
    Vec2 low(Math::INFINITE), high(-Math::INFINITE);
    for (const Rect& part : read) {
        low = glm::min(low, part.Min());
        high = glm::max(high, part.Max());
    }
    const Rect bounds = Rect::FromMinMax(low, high);
    gpu::TextureStore& textures = gpu::Device::Instance().textures;
    textures.SurfaceOf(texture).ReadInto(bounds, read, readBack);
    // Laid over the frame from a copy that is never drawn into, the layer does not make the rasteriser finish the
    // frame's first draws before its own.
    textures.WriteCopy(texture, bounds, read, readBack);
    const int stride = static_cast<int>(bounds.width);
    for (size_t at = 0; at < parts.size(); at++) {
        const Rect& part = parts[at];
        const int right = static_cast<int>(part.Max().x), top = static_cast<int>(part.Max().y);
        for (int y = static_cast<int>(part.y); y < top; y += TILE) {
            for (int x = static_cast<int>(part.x); x < right; x += TILE) {
                const int across = std::min(TILE, right - x), up = std::min(TILE, top - y);
                const size_t first = static_cast<size_t>(y - static_cast<int>(bounds.y)) * static_cast<size_t>(stride) +
                                     static_cast<size_t>(x - static_cast<int>(bounds.x));
                const Rect tile{static_cast<float>(x), static_cast<float>(y), static_cast<float>(across),
                                static_cast<float>(up)};
                each(at, tile, CoverOf(&readBack[first], stride, across, up));
            }
        }
    }
}

void StillOverlays::GatherTiles(int width, int height) {
    const Rect layerRect{0, 0, static_cast<float>(width), static_cast<float>(height)};
    // Runs of like tiles along each row, joined with the runs above them that are as wide. The last kind: tiles drawn
    // directly where the layer holds what lies under them, opaque.
    constexpr int UNDER = 3;
    std::vector<Rect> runs[4];
    const int rows = static_cast<int>(tiles.size()) / columns;
    // For each column, how many opaque tiles stand on one another up to this row: the largest box of them is the
    // widest run of columns at least so high, for each height found.
    std::vector<int> heights(static_cast<size_t>(columns), 0);
    box = {};
    for (int row = 0; row < rows; row++) {
        const Cover* line = &tiles[static_cast<size_t>(row) * static_cast<size_t>(columns)];
        // What is drawn directly lies in whole tiles: as clear ones, the layer leaves them out.
        const auto cover = [&](int column) {
            const Vec2 centre((static_cast<float>(column) + 0.5f) * TILE, (static_cast<float>(row) + 0.5f) * TILE);
            const auto part = std::ranges::find_if(direct, [&](const Rect& part) { return part.Contains(centre); });
            if (part == direct.end()) return static_cast<int>(line[column]);
            const auto index = static_cast<size_t>(part - direct.begin());
            const bool held = index < heldUnder.size() && !heldUnder[index].empty();
            return held && line[column] == Cover::Opaque ? UNDER : static_cast<int>(Cover::Clear);
        };
        for (int column = 0; column < columns;) {
            const int kind = cover(column);
            int end = column + 1;
            while (end < columns && cover(end) == kind)
                end++;
            const Rect run = Rect::FromMinMax(Vec2(column * TILE, row * TILE), Vec2(end * TILE, (row + 1) * TILE));
            runs[kind].push_back(run.Intersection(layerRect));
            for (int at = column; at < end; at++) {
                const bool solid = kind == static_cast<int>(Cover::Opaque) || kind == UNDER;
                heights[static_cast<size_t>(at)] = solid ? heights[static_cast<size_t>(at)] + 1 : 0;
            }
            column = end;
        }
        WidenBox(heights, row);
    }
    box = box.Intersection(layerRect);
    blended = gpu::Union(runs[static_cast<int>(Cover::Partly)]);
    opaque = gpu::Union(runs[static_cast<int>(Cover::Opaque)]);
    opaqueUnder = gpu::Union(runs[UNDER]);
}

void StillOverlays::Show(gpu::GlPainter& painter, const std::function<void(Painter&)>& draw) const {
    painter.DrawLayer(*layer, blended, opaque);
    ShowDirect(painter, draw);
}

void StillOverlays::ShowOver(gpu::GlPainter& painter, const std::function<void(Painter&)>& draw) const {
    for (size_t part = 0; part < direct.size(); part++) {
        if (part >= heldUnder.size() || heldUnder[part].empty()) continue;
        // Nor here is a part that the painter does not paint, as a button's that held still this frame, worth a pass.
        if (painter.Misses(Bounds::FromMinMax(Vec3(direct[part].Min(), 0), Vec3(direct[part].Max(), 0)))) continue;
        const bool kept = part < heldAbove.size() && !heldAbove[part].empty();
        painter.PushClip(direct[part], Mat4(1));
        ChosenPainter chosen(painter, kept ? stepsLively[part] : stepsOver[part]);
        draw(chosen);
        painter.PopAll();
        if (kept && (!aboveBlended[part].empty() || !aboveOpaque[part].empty()))
            painter.DrawLayer(*above, aboveBlended[part], aboveOpaque[part]);
    }
}

void StillOverlays::ShowDirect(gpu::GlPainter& painter, const std::function<void(Painter&)>& draw) const {
    // Where the layer leaves them out, what the overlays draw there. A part that the painter does not paint, as one
    // drawn over what the layer holds under it, would be a pass over all the overlays for nothing.
    for (size_t part = 0; part < direct.size(); part++) {
        if (painter.Misses(Bounds::FromMinMax(Vec3(direct[part].Min(), 0), Vec3(direct[part].Max(), 0)))) continue;
        painter.PushClip(direct[part], Mat4(1));
        ChosenPainter chosen(painter, directSteps[part]);
        draw(chosen);
        painter.PopAll();
    }
}

}
