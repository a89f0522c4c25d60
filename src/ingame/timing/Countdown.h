#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class Image;
class Label;

/// Counts three, two, one before something is shown for only a moment, and then hides.
class Countdown : public Component {
public:
    static constexpr int COUNTDOWN_NUM = 3;

    static void Describe(Description<Countdown>& d);

    /// `playSound` decides only whether the first number ticks.
    void Activate(bool playSound);
    void PlayCountdownTick();

    /// Seconds for all the numbers.
    float countdownTime = 1.5f;

private:
    void OnUpdate() override;
    void Show();

    Ref<Image> countdownImage;
    Ref<Label> countdownText;
    AudioClipPtr countdownTickSound;

    float countdownTimer = 0;
    int countdownPreviousNumber = 0;
};

}
