/*
 * Converts vectors and quaternions between the engine's types and Bullet's, component by component
 * and without scaling.
 */
#pragma once

#include "engine/base/Math.h"

#include <LinearMath/btTransform.h>

namespace WendraGame {

inline btVector3 ToBullet(Vec3 vector) {
    return {vector.x, vector.y, vector.z};
}

inline btQuaternion ToBullet(Quat rotation) {
    return {rotation.x, rotation.y, rotation.z, rotation.w};
}

inline Vec3 FromBullet(const btVector3& vector) {
    return {vector.x(), vector.y(), vector.z()};
}

/* Quat takes w first, Bullet's constructor takes it last. */
inline Quat FromBullet(const btQuaternion& rotation) {
    return {rotation.w(), rotation.x(), rotation.y(), rotation.z()};
}

}
