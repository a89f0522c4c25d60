#pragma once

#include "engine/render/Rendering.h"
#include "engine/render/gpu/EdgeFilter.h"
#include "engine/render/gpu/MeshStore.h"
#include "engine/render/gpu/RasteriserCores.h"
#include "engine/render/gpu/Shaders.h"
#include "engine/render/gpu/ShadowMap.h"
#include "engine/render/gpu/TextureStore.h"

#include <chrono>

namespace WendraGame::gpu {

/// Everything that lives in the graphics context. It is made on first use, so a run that draws nothing needs none.
class Device {
public:
    static Device& Instance();
    static bool Exists();
    static void Destroy();

    /// Makes the program with those features current.
    Program& UseProgram(unsigned features);
    /// Draws from the bound vertex array.
    void DrawTriangles(int firstIndex, int indexCount);
    /// Something was drawn or wiped, which the rasteriser has not been started on.
    void NoteDrawn() { drawnUnstarted = true; }
    /// The rasteriser was started on all that was sent: a flush, a wait for it, a read-back.
    void NoteStarted() { drawnUnstarted = false; }
    /// A copy from one picture into another, which starts the rasteriser on what was drawn before it.
    void NoteCopy() { statistics.copiesAfterDrawing += std::exchange(drawnUnstarted, false); }
    /// Fills the buffer bound to `target`, which holds `held` bytes and is told how many it holds now, for the draws
    /// that follow. A software rasteriser has read what each draw needs before the draw returns, so the bytes go into
    /// the storage the buffer has, where they fit, sparing the driver a new buffer and its vertex arrays set up anew;
    /// a graphics card may still be reading the storage, and is given new storage each time.
    void Fill(GLenum target, GLsizeiptr& held, std::span<const std::byte> bytes) const;
    /// Fills the batch's buffers, which the batch layout, bound, reads.
    void SendBatch(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices);

    TextureStore textures;
    MeshStore meshes;
    ShadowMap shadowMap;
    /// Where batches of flat triangles are sent.
    VertexArray batchLayout;
    Buffer batchVertices;
    Buffer batchIndices;
    /// How much each of the batch's buffers holds.
    GLsizeiptr batchVertexBytes = 0;
    GLsizeiptr batchIndexBytes = 0;
    EdgeFilter edgeFilter;
    /// What the edge filter looks at, kept from frame to frame so that a frame allocates nothing for it.
    std::vector<Color32> edgePicture;

    /// Whether the pixels are drawn by the processor: a software rasteriser, which some waits cost differently.
    bool softwareRasteriser = false;
    /// Whether a textured draw that replaces what it covers goes through blending all the same, as the source over
    /// nothing: on a processor with 512-bit vector instructions the software rasteriser draws it wrongly with blending
    /// off, a laid picture coming out white.
    bool replacesByBlending = false;
    /// Placed where the rasteriser was last started on what had been sent.
    Fence started;
    RasteriserCores rasteriserCores;
    RasteriserWait rasteriserWait;
    DrawStatistics statistics;
    /// Counts the frames drawn. A frame drawn in several parts draws what all of them share, such as the shadow map,
    /// once.
    std::uint64_t frame = 0;
    std::chrono::steady_clock::duration driverTime{};
    /// For each view drawn, the box of what wanted its depth wiped when it was last drawn, in pixels: a view's meshes
    /// mostly reach in one frame where they reached in the last.
    std::unordered_map<const Camera*, Rect> depthWanted;

private:
    Device();

    std::unordered_map<unsigned, Program> programs;
    bool drawnUnstarted = false;
};

/// Counts a scope as time inside the graphics driver.
class DriverScope {
public:
    DriverScope() = default;
    DriverScope(const DriverScope&) = delete;
    ~DriverScope() { Device::Instance().driverTime += std::chrono::steady_clock::now() - start; }

private:
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

}
