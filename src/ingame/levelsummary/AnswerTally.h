#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class Label;
class Slider;

/// A bar and a number that count up the right or the wrong answers of a level, with a tick for each.
class AnswerTally : public Component {
public:
    static void Describe(Description<AnswerTally>& d);

    /// `total` is the number of all answers, which would fill the bar.
    void Begin(int answers, int total);
    void Advance(float amount);
    /// Shows the whole count at once, silently.
    void Finish();

    int Count() const { return count; }
    /// How far the counting has come, in answers.
    float Counted() const { return counted; }
    bool IsDone() const { return counted >= static_cast<float>(count); }
    /// How much of the bar is filled, from 0 to 1.
    float Fullness() const;

private:
    void OnUpdate() override;
    void Show();

    Ref<Slider> slider;
    Ref<Label> countText;
    /// Swells with each tick.
    Ref<Transform> icon;
    AudioClipPtr sound;
    float volume = 0.2f;
    /// Each tick's pitch over that of the one before.
    float pitchFactor = 1;

    int count = 0;
    float counted = 0;
    float pitch = 1;
    float iconScale = 1;
    float iconVelocity = 0;
};

}
