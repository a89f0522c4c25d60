#pragma once

#include "engine/base/Math.h"

// Copies of a vector with the named coordinates replaced.
namespace WendraGame {

inline Vec3 WithX(Vec3 v, float x) {
    return {x, v.y, v.z};
}

inline Vec3 WithY(Vec3 v, float y) {
    return {v.x, y, v.z};
}

inline Vec3 WithZ(Vec3 v, float z) {
    return {v.x, v.y, z};
}

inline Vec3 WithXY(Vec3 v, float x, float y) {
    return {x, y, v.z};
}

inline Vec3 WithXZ(Vec3 v, float x, float z) {
    return {x, v.y, z};
}

inline Vec3 WithYZ(Vec3 v, float y, float z) {
    return {v.x, y, z};
}

inline Vec2 WithX(Vec2 v, float x) {
    return {x, v.y};
}

inline Vec2 WithY(Vec2 v, float y) {
    return {v.x, y};
}

}
