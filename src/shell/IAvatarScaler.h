#pragma once

#include "data/RecordEnums.h"
#include "engine/base/Math.h"

namespace WendraGame {

/// Has a say when a card changes the size of the player's avatar.
class IAvatarScaler {
public:
    virtual ~IAvatarScaler() = default;

    /// Returns whether the change is allowed here. It may limit the factors.
    virtual bool OnAvatarScale(Vec3& scaleMul, AvatarBodyPart bodyPart) = 0;
    virtual void OnAvatarScaleFinished() = 0;
};

}
