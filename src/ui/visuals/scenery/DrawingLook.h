#pragma once

#include "engine/base/Math.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace WendraGame {

class Camera;
class Renderer;
struct Color;

/// What renderers draw, or a view is drawn with, compared from frame to frame: its numbers, and the addresses,
/// revisions and bit sets that say what else it draws with. Two looks are equal only where the pictures would be.
struct DrawingLook {
    /// Compared bit for bit: a number that is the same to the eye but for its sign or its kind of NaN makes another
    /// look, which costs a painting at most, and the comparison of a long look a fraction of its time.
    bool operator==(const DrawingLook& other) const;

    void Clear();
    void Add(std::initializer_list<float> values);
    /// Makes room for so many numbers more, and returns where they go.
    float* Extend(size_t count);
    void Add(const Color& color);
    void Add(const Mat4& matrix);
    void AddId(std::uint64_t id);
    void AddId(const void* pointer);
    /// All that the renderer paints for the camera, and how, found by tracing it without drawing it; with where it
    /// sorts. Without `textureOffsets`, where its meshes' textures lie on them is left out.
    void AddDrawing(Renderer& renderer, const Camera& camera, bool textureOffsets = true);
    /// Its numbers and ids summed up in 64 bits, to keep and compare in place of the look: two different looks have
    /// the same sum about once in 2^64.
    std::uint64_t Hash() const;

    std::vector<float> numbers;
    std::vector<std::uint64_t> ids;
};

}
