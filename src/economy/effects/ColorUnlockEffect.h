#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class Image;

/// The pop of a newly unlocked colour: a panel in that colour grows on the screen, then shrinks and flies to the avatar
/// button, and the whole effect goes away after 1.21 s.
class ColorUnlockEffect : public Component {
public:
    static void Describe(Description<ColorUnlockEffect>& d);

    static constexpr float GROW_SECONDS = 0.75f;
    static constexpr float FLY_SECONDS = 0.5f;
    static constexpr float SHRINK_SECONDS = 0.46f;

    Color GetColor() const { return color; }
    /// Tints every image of `coloredImages`.
    void SetColor(Color value);

    std::vector<Ref<Image>> coloredImages;
    AudioClipPtr unlockSound;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void FlyAway();

    Color color;
    int tweenId1 = 0;
    int tweenId2 = 0;
    Vec3 zeroScale{};
    Vec3 fullScale{1};
    Ref<Transform> panel;
};

}
