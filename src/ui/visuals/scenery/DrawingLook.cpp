/*
 * Records what a renderer would paint as plain numbers and ids, so that two frames can be compared
 * without painting either. AddDrawing notes how the renderer sorts, then has it trace itself into
 * a LookPainter, whose calls append brushes, matrices, vertices and materials to the same look.
 * Floats go into one list; addresses, revisions and bit sets go into the other as 64-bit ids. Both
 * equality and Hash depend on the order of the entries, so the same drawing has to be noted in the
 * same sequence each time.
 */
#include "ui/visuals/scenery/DrawingLook.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/mesh/Mesh.h"
#include "engine/scene/SceneObject.h"

#include <bit>
#include <cstring>

namespace WendraGame {

namespace {

using Look = DrawingLook;

// These forwards put the look's own methods and the compound overloads below under one name, so
// that LookPainter adds everything in the same way.
void Add(Look& look, std::initializer_list<float> values) {
    look.Add(values);
}

void Add(Look& look, const Color& color) {
    look.Add(color);
}

void Add(Look& look, const Mat4& matrix) {
    look.Add(matrix);
}

void AddId(Look& look, const void* pointer) {
    look.AddId(pointer);
}

void AddId(Look& look, std::uint64_t id) {
    look.AddId(id);
}

void Add(Look& look, const Texture* texture) {
    AddId(look, texture);
    // The address stays the same when a texture's contents change, so its revision is noted too.
    // For no texture, the null address alone is noted.
    if (texture) AddId(look, texture->Revision());
}

void Add(Look& look, const Brush& brush) {
    Add(look, brush.texture);
    Add(look, {static_cast<float>(brush.blend), brush.repeat ? 1.0f : 0.0f, brush.depthTest ? 1.0f : 0.0f,
               brush.greyscale ? 1.0f : 0.0f, brush.cutoff, brush.opaqueTexels ? 1.0f : 0.0f,
               brush.distanceField ? 1.0f : 0.0f, brush.edge, brush.outlineWidth, brush.softness});
    Add(look, brush.outlineColor);
}

void Add(Look& look, std::span<const Vertex> vertices) {
    // Has to match the count of values written for each vertex below: three for position, two for
    // uv and four for colour. A quad's four corners take 36 floats.
    constexpr size_t PER_VERTEX = 9;
    // Points into the look's own vector, so nothing else may be added to the look until the loop
    // has filled this room.
    float* into = look.Extend(PER_VERTEX * vertices.size());
    for (const Vertex& vertex : vertices) {
        for (const float value : {vertex.position.x, vertex.position.y, vertex.position.z, vertex.uv.x, vertex.uv.y,
                                  static_cast<float>(vertex.color.r), static_cast<float>(vertex.color.g),
                                  static_cast<float>(vertex.color.b), static_cast<float>(vertex.color.a)})
            *into++ = value;
    }
}

/// What the lit program reads of a material; its texture's offset only where `withOffset`.
void Add(Look& look, const Material& material, bool withOffset) {
    // Two materials with equal values still make different looks, because the address is part of
    // the look.
    AddId(look, &material);
    Add(look, material.texture.get());
    // A left out offset is noted as zeros rather than skipped, so each value keeps its place in
    // the row.
    Add(look, {static_cast<float>(material.shading), static_cast<float>(material.blend), material.gloss, material.rim,
               material.textureScale.x, material.textureScale.y, withOffset ? material.ShownTextureOffset().x : 0,
               withOffset ? material.ShownTextureOffset().y : 0, material.doubleSided ? 1.0f : 0.0f,
               material.lightPerVertex ? 1.0f : 0.0f, material.smoothEdges ? 1.0f : 0.0f,
               material.depthTest ? 1.0f : 0.0f, material.fog ? 1.0f : 0.0f, material.greyscale ? 1.0f : 0.0f,
               static_cast<float>(material.Queue()), material.GetFloat("_SliceAmount")});
    Add(look, material.ShownColor());
    Add(look, material.emission);
    for (const char* property : {"_ColorHilight", "_ColorShadow", "_Color1", "_Color2", "_Color3", "_Color4"}) {
        // The flag tells a material without the property from one that has it, and shows whether
        // four colour numbers follow.
        const bool has = material.HasProperty(property);
        Add(look, {has ? 1.0f : 0.0f});
        if (has) Add(look, material.GetColor(property));
    }
}

/// Notes all that a renderer paints, and how, without drawing it.
class LookPainter final : public Painter {
public:
    LookPainter(const Camera& camera, Look& look, bool textureOffsets)
        : camera(camera), look(look), textureOffsets(textureOffsets) {}

    const Camera* CurrentCamera() const override { return &camera; }
    Vec2 Size() const override { return camera.PixelRect().Size(); }

    void DrawTriangles(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> vertices,
                       std::span<const std::uint32_t> indices, Color tint) override {
        Add(look, brush);
        Add(look, toWorld);
        Add(look, vertices);
        for (const std::uint32_t index : indices)
            Add(look, {static_cast<float>(index)});
        Add(look, tint);
    }

    // The unnamed last argument is not noted, as the corners themselves are copied in full.
    void DrawQuads(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> corners, Color tint,
                   std::uint64_t) override {
        Add(look, brush);
        Add(look, toWorld);
        Add(look, corners);
        Add(look, tint);
    }

    void DrawMesh(const MeshDrawing& drawing) override {
        // The mesh is noted by address and revision, which spares copying its vertices on each
        // trace.
        AddId(look, &drawing.mesh);
        AddId(look, drawing.mesh.Revision());
        Add(look, {static_cast<float>(drawing.subMesh), static_cast<float>(drawing.layer),
                   drawing.receiveShadows ? 1.0f : 0.0f});
        Add(look, drawing.material, textureOffsets);
        Add(look, drawing.toWorld);
        Add(look, drawing.tint);
    }

    void PushClip(const Rect& rect, const Mat4& toWorld) override {
        Add(look, {rect.x, rect.y, rect.width, rect.height});
        Add(look, toWorld);
    }
    // Marks where the clip ends, so that something drawn inside it and the same thing drawn after
    // it give different looks. PopMask has a mark of its own for the same reason.
    void PopClip() override { Add(look, {-1}); }

    void PushMask(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> corners) override {
        Add(look, brush);
        Add(look, toWorld);
        Add(look, corners);
    }
    void PopMask() override { Add(look, {-2}); }

private:
    // Both references are borrowed, so the painter must not outlive the camera or the look.
    // AddDrawing keeps it for a single trace.
    const Camera& camera;
    Look& look;
    bool textureOffsets;
};

}

// Clearing a vector keeps its storage, so a look that is filled again need not allocate until it
// grows longer than before.
void DrawingLook::Clear() {
    numbers.clear();
    ids.clear();
}

bool DrawingLook::operator==(const DrawingLook& other) const {
    // The sizes come first, so that memcmp never reads past the shorter list. Empty lists are left
    // out of it, as their data pointer may be null.
    return numbers.size() == other.numbers.size() && ids == other.ids &&
           (numbers.empty() || std::memcmp(numbers.data(), other.numbers.data(), numbers.size() * sizeof(float)) == 0);
}

// The pointer holds only until the next addition, which may move the storage.
float* DrawingLook::Extend(size_t count) {
    const size_t at = numbers.size();
    numbers.resize(at + count);
    return numbers.data() + at;
}

void DrawingLook::Add(std::initializer_list<float> values) {
    // Looks are taken of every still thing on every frame that may be drawn: a plain copy costs less than the
    // vector's insertion of a range.
    std::memcpy(Extend(values.size()), values.begin(), values.size() * sizeof(float));
}

void DrawingLook::Add(const Color& color) {
    Add({color.r, color.g, color.b, color.a});
}

void DrawingLook::Add(const Mat4& matrix) {
    for (int column = 0; column < 4; column++)
        Add({matrix[column].x, matrix[column].y, matrix[column].z, matrix[column].w});
}

void DrawingLook::AddId(std::uint64_t id) {
    ids.push_back(id);
}

void DrawingLook::AddId(const void* pointer) {
    AddId(reinterpret_cast<std::uintptr_t>(pointer));
}

std::uint64_t DrawingLook::Hash() const {
    // Each word is mixed into the sum by a multiplication whose high half is folded into its low one, so that every
    // bit of every word reaches all of the sum.
    std::uint64_t sum = 0x9E3779B97F4A7C15ULL ^ (numbers.size() << 32 | ids.size());
    const auto mix = [&](std::uint64_t word) {
        const unsigned __int128 product = static_cast<unsigned __int128>(sum ^ word) * 0xD6E8FEB86659FD93ULL;
        sum = static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
    };
    size_t index = 0;
    // Takes two floats at a time as one 64-bit word. Of five numbers, the loop mixes the first
    // four as two words and leaves the fifth. Comparing index + 1 with the size also keeps an
    // empty list from wrapping below zero.
    for (; index + 1 < numbers.size(); index += 2) {
        std::uint64_t pair = 0;
        std::memcpy(&pair, &numbers[index], sizeof pair);
        mix(pair);
    }
    // On a little-endian machine, a lone 1 makes the same word here as the pair 1, 0 does above.
    // The counts in the starting sum are what tell the two lists apart.
    if (index < numbers.size()) mix(std::bit_cast<std::uint32_t>(numbers[index]));
    for (const std::uint64_t id : ids)
        mix(id);
    return sum;
}

void DrawingLook::AddDrawing(Renderer& renderer, const Camera& camera, bool textureOffsets) {
    Add({static_cast<float>(renderer.sortingLayer), static_cast<float>(renderer.sortingOrder),
         static_cast<float>(renderer.Queue()), static_cast<float>(renderer.maskInteraction),
         static_cast<float>(renderer.sceneObject->layer)});
    // Moving the object into another sorting group changes its place in the drawing order even
    // while its own sorting values stay the same.
    AddId(SortingGroup::Around(renderer.sceneObject.Get()));
    LookPainter painter(camera, *this, textureOffsets);
    renderer.Trace(painter);
}

}
