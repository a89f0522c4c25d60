// The saved forms of vectors, rotations and scene objects.
#pragma once

#include "engine/base/Bytes.h"
#include "engine/base/Math.h"
#include "engine/base/OrderedMap.h"

#include <optional>
#include <string>
#include <vector>

namespace WendraGame {

struct ProtoVector3 {
    static constexpr int TYPE_KEY = 3;

    std::string ToString() const;

    float x = 0;
    float y = 0;
    float z = 0;
};

struct ProtoQuaternion {
    static constexpr int TYPE_KEY = 4;

    std::string ToString() const;

    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;
};

/// What a ProtoGameObject has in addition when it stands for an instance of a template.
struct ProtoDynamicPrefab {
    static constexpr int TYPE_KEY = 0;

    std::optional<std::string> prefabAssetPath;
};

struct ProtoGameObject {
    static constexpr int TYPE_KEY = 1;

    std::string ToString() const;

    std::optional<ProtoDynamicPrefab> dynamicPrefab;
    std::optional<std::string> name;
    int32_t objectSceneID = 0;
    std::optional<ProtoVector3> position;
    std::optional<ProtoQuaternion> rotation;
    std::optional<ProtoVector3> scale = ProtoVector3{1, 1, 1}; ///< A component of 0 is not stored and reads back as 1.
    bool isActive = true;
    int32_t parentGameObjectSceneID = 0;
    OrderedMap<std::string, std::optional<std::string>> additionalDataStrings;
    std::optional<Bytes> additionalDataBytes;
};

struct ProtoWorldState {
    static constexpr int TYPE_KEY = 2;

    std::optional<std::string> sceneName;
    int32_t randomSeed = 0;
    std::optional<Bytes> gameObjectData;
    std::vector<std::string> additionalScenes;
};

namespace ProtoConversion {

Vec3 ProtoToVec3(const ProtoVector3& record);
ProtoVector3 Vec3ToProto(const Vec3& vector);
Quat ProtoToQuaternion(const ProtoQuaternion& record);
ProtoQuaternion QuaternionToProto(const Quat& rotation);

}

}
