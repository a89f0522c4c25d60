#pragma once

#include "engine/scene/Component.h"

namespace WendraGame {

class AudioSource;

/// Melts away the graphic on its object.
class Dissolve : public Component {
public:
    static void Describe(Description<Dissolve>& d);

    void Reset();
    /// 0 is whole and 1 gone.
    void SetDissolveValue(float amount);

    bool dissolving = false;
    /// Seconds from whole to gone.
    float time = 1;

private:
    void OnUpdate() override;

    float value = 0;
};

/// A row of stars, of which the earned ones pop in turn and the rest melt away.
class StarsAnim : public Component {
public:
    static void Describe(Description<StarsAnim>& d);

    Routine GiveStars(int count, int max);

private:
    /// From left to right. The parent of each holds its animation.
    std::vector<Ref<Dissolve>> stars;
    Ref<AudioSource> audioSource;
};

}
