#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace WendraGame {

struct DataNode;

/// The 32 layers that cameras, rays and collisions select objects by. The resource "Layers" names them.
namespace Layers {

inline constexpr int COUNT = 32;
inline constexpr int DEFAULT = 0;
inline constexpr int IGNORE_RAYCAST = 2;
inline constexpr int UI = 5;

/// Throws for a name that is not listed.
int Index(std::string_view name);
/// The same for a name in a file.
int Read(const DataNode& name);

}

/// A set of layers. In a file: `all`, a name, a list of names, or `{except: [names]}`.
struct LayerMask {
    uint32_t bits = ~0u;

    static LayerMask Of(std::initializer_list<std::string_view> names);
    static LayerMask Only(int layer) { return {1u << layer}; }

    bool Contains(int layer) const { return (bits >> layer) & 1; }
    bool operator==(const LayerMask&) const = default;
};

}
