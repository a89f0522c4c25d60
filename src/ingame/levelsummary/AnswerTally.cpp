/*
 * Counts a number up on a bar, with a sound and a swelling icon for each step. Begin sets the goal
 * and the bar's full length, the owner then calls Advance each frame until IsDone, or Finish to
 * jump there, and OnUpdate shrinks the icon back.
 */
#include "ingame/levelsummary/AnswerTally.h"

#include "core/sound/SoundEngine.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"

namespace WendraGame {

WENDRA_COMPONENT(AnswerTally);

void AnswerTally::Describe(Description<AnswerTally>& d) {
    d.Field("slider", &AnswerTally::slider);
    d.Field("countText", &AnswerTally::countText);
    d.Field("icon", &AnswerTally::icon);
    d.Field("sound", &AnswerTally::sound);
    d.Field("volume", &AnswerTally::volume);
    d.Field("pitchFactor", &AnswerTally::pitchFactor);
}

void AnswerTally::Begin(int answers, int total) {
    count = answers;
    counted = 0;
    pitch = 1;
    slider->maxValue = static_cast<float>(total);
    Show();
}

void AnswerTally::Advance(float amount) {
    const int before = static_cast<int>(counted);
    counted = std::min(counted + amount, static_cast<float>(count));
    Show();
    // Ticks only when the whole number shown changes; a step over several answers at once still
    // makes one tick.
    if (static_cast<int>(counted) == before) return;

    // Raised before playing, so the first tick already sounds at pitchFactor.
    pitch *= pitchFactor;
    SoundEngine::Instance()->Play(sound, volume, pitch);
    iconScale = 1.1f;
    iconVelocity = 0;
}

void AnswerTally::Finish() {
    counted = static_cast<float>(count);
    Show();
}

float AnswerTally::Fullness() const {
    // A level without answers has an empty bar.
    return slider->maxValue > 0 ? counted / slider->maxValue : 0;
}

void AnswerTally::OnUpdate() {
    if (iconScale <= 1) return;
    iconScale = Math::SmoothDamp(iconScale, 1, iconVelocity, 0.15f, Time::deltaTime);
    icon->SetUniformScale(iconScale);
}

void AnswerTally::Show() {
    slider->SetValue(counted);
    countText->text = std::to_string(static_cast<int>(counted));
}

}
