#pragma once

#include "data/RecordEnums.h"
#include "engine/base/Color.h"
#include "engine/scene/Event.h"

namespace WendraGame {

WENDRA_ENUM(HeadModel, int32_t, Head1, Head2, Head3, Head4, Head5, Head6);
WENDRA_ENUM(EarModel, int32_t, Ears1, Ears2, Ears3, Ears4, Ears5);
WENDRA_ENUM(EyeBrowModel, int32_t, EyeBrows1, EyeBrows2, EyeBrows3, EyeBrows4, EyeBrows5, EyeBrows6);

/// Where on the avatar an item is worn. A set of bits.
WENDRA_ENUM(AvatarSlot, int32_t, hair = 1, hat = 2, shirt = 4, hands = 8, pants = 16, feet = 32, leftHandItem = 64,
            rightHandItem = 128, facialHair = 256, faceItem = 512, shoes = 1024, gloves = 2048, head = 4096,
            belt = 8192, ears = 16384);
WENDRA_FLAGS(AvatarSlot);

/// A colour of the catalogue. Two are the same when their identifiers are.
struct ColorUnlock {
    int32_t prefabID = 0;
    Color color;

    bool operator==(const ColorUnlock& other) const { return prefabID == other.prefabID; }
};

/// The look that an avatar shows and watches: a player's saved one, or that of a figure in a scene.
class IAvatarCustomization {
public:
    virtual ~IAvatarCustomization() = default;

    /// Both pass whether the avatar must repaint itself.
    Event<bool> genderChangedListener;
    Event<bool> colorChangedListener;

    virtual WendraGame::Gender Gender() const = 0;
    virtual Color SkinColor() const = 0;
    /// The newer model's skin, from the colour catalogue; 0 when none has been chosen.
    virtual int32_t NewSkinColorPrefabID() const = 0;
    virtual Color EyeColor() const = 0;
    virtual Color HairColor() const = 0;
    virtual Color ClothesColor() const = 0;
    virtual Color PantsColor() const = 0;
    /// The list itself, in the order the items were put on: the avatar takes out those it cannot wear.
    virtual std::vector<int32_t>& GetEquippedItems() = 0;

    virtual WendraGame::HeadModel HeadModel() const = 0;
    virtual void SetHeadModel(WendraGame::HeadModel model) = 0;
    virtual EarModel EarsModel() const = 0;
    virtual void SetEarsModel(EarModel model) = 0;
    virtual EyeBrowModel EyeBrowsModel() const = 0;
    virtual void SetEyeBrowsModel(EyeBrowModel model) = 0;
};

}
