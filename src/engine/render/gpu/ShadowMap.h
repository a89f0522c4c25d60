#pragma once

#include "engine/base/Math.h"
#include "engine/render/gpu/Handle.h"

#include <optional>

namespace WendraGame {
class Camera;
class Light;
}

namespace WendraGame::gpu {

/// How to look shadows up in the map that was drawn last.
struct Shadows {
    const Light* light = nullptr;
    /// To the map's texture coordinates and depth.
    Mat4 worldToMap{1};
    /// The side of a texel in the world, and its length in depth.
    float worldTexel = 0;
    float depthTexel = 0;
};

/// The depth of meshes as a directional light sees them.
class ShadowMap {
public:
    /// Draws the shadows that the camera can see and binds the map. Nothing when there are none. It leaves its own
    /// framebuffer bound.
    std::optional<Shadows> Draw(const Camera& camera);
    void Free() {
        storage.reset();
        drawn.reset();
    }

private:
    struct Storage {
        explicit Storage(int size);

        int size;
        TextureHandle texture;
        Framebuffer framebuffer;
    };

    std::optional<Storage> storage;
    /// What the map holds: for which camera and frame of the device.
    struct Drawn {
        const Camera* camera = nullptr;
        std::uint64_t frame = 0;
        Shadows shadows;
    };
    std::optional<Drawn> drawn;
};

}
