/*
 * Prints saved vectors, rotations and scene objects as text, and copies vectors and rotations
 * field by field between their saved records and the engine's math types.
 */
#include "data/WorldRecords.h"

#include "core/util/CollectionExtensions.h"
#include "engine/base/Format.h"

namespace WendraGame {

std::string ProtoVector3::ToString() const {
    return Format::Composite("({0},{1},{2})", x, y, z);
}

std::string ProtoQuaternion::ToString() const {
    return Format::Composite("({0},{1},{2},{3})", x, y, z, w);
}

std::string ProtoGameObject::ToString() const {
    using CollectionExtensions::ItemToString;
    return fmt::format("{}, {}, {}, {}, {}", ItemToString(name), objectSceneID, ItemToString(position),
                       ItemToString(rotation), ItemToString(scale));
}

namespace ProtoConversion {

Vec3 ProtoToVec3(const ProtoVector3& record) {
    return {record.x, record.y, record.z};
}

ProtoVector3 Vec3ToProto(const Vec3& vector) {
    return {vector.x, vector.y, vector.z};
}

Quat ProtoToQuaternion(const ProtoQuaternion& record) {
    // Quat takes w first while the record keeps it last, so a saved (1,0,0,0) is passed on as {0,
    // 1, 0, 0}.
    return {record.w, record.x, record.y, record.z};
}

ProtoQuaternion QuaternionToProto(const Quat& rotation) {
    return {rotation.x, rotation.y, rotation.z, rotation.w};
}

}

}
