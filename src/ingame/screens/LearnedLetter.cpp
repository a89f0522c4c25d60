/*
 * Runs one letter tile. init must come first: it creates the item that Letter and PlaySound use
 * and stores the screen that is told of clicks. Most other calls only set targets for scale,
 * colour and highlight, and OnUpdate eases the tile towards them.
 */
#include "ingame/screens/LearnedLetter.h"

#include "core/sound/SoundEngine.h"
#include "engine/canvas/Image.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ingame/screens/LearnedLettersScreen.h"

namespace WendraGame {

WENDRA_COMPONENT(LearnedLetter);

namespace {

constexpr Color KNOWN_COLOR{1, 1, 1, 1};
constexpr Color UNKNOWN_COLOR{1, 1, 1, 0.5f};
constexpr Color UNCONFUSED_COLOR{0.8f, 0.8f, 0.8f, 0.9f};
constexpr Color CONFUSED_COLOR{1, 0.2f, 0.2f, 1};

}

void LearnedLetter::Describe(Description<LearnedLetter>& d) {
    d.Field("label", &LearnedLetter::label);
    d.Field("background", &LearnedLetter::background);
    d.Field("knownHighlight", &LearnedLetter::knownHighlight);
    d.Field("warningSign", &LearnedLetter::warningSign);
    d.Field("potion", &LearnedLetter::potion);
    d.Field("ChangeSpeed", &LearnedLetter::ChangeSpeed);
    d.Operation("PlaySound", &LearnedLetter::PlaySound);
}

void LearnedLetter::init(const std::string& letter, const std::string& soundFolder,
                         const std::string& fallbackSoundFolder, Ref<LearnedLettersScreen> screen) {
    module = screen;
    label->text = letter;
    item = TrialItem::FromText(letter);
    item->SetSoundFolder(soundFolder);
    // The folder has to be set before each search; the fallback is tried only when this one fails.
    if (item->InitItemSound(false)) return;
    item->SetSoundFolder(fallbackSoundFolder);
    item->InitItemSound(true);
}

void LearnedLetter::PlaySound() {
    if (item->HasItemSound()) SoundEngine::Instance()->LoadAndPlay(item->itemSounds.front());
    // The screen hears of the click even when the letter has no sound.
    module->LetterClicked(this);
}

void LearnedLetter::Highlight() {
    targetScale = 1.2f;
    highlightAlpha = 1;
    targetColor = KNOWN_COLOR;
}

void LearnedLetter::ReturnToNormal() {
    // Setting both scales at once makes the tile snap back. OnUpdate then sees no difference to
    // ease, so the transform is set here directly.
    targetScale = currentScale = 1;
    highlightAlpha = 1;
    transform->SetLocalScale(originalScale);
}

void LearnedLetter::SetDistractorMode(float strength) {
    // A strength of 0 gives light grey and 1 gives red; 0.5 lies halfway, at 0.9, 0.5, 0.5 with an
    // alpha of 0.95.
    targetColor = Color::Lerp(UNCONFUSED_COLOR, CONFUSED_COLOR, strength);
    highlightAlpha = 0.2f;
}

void LearnedLetter::ResumeDistractor() {
    highlightAlpha = 1;
    targetColor = highlightedColor;
}

void LearnedLetter::MarkAsKnown(bool known) {
    knownHighlight->sceneObject->SetActive(known);
    // highlightedColor keeps this colour so that ResumeDistractor can restore it after a tint.
    targetColor = highlightedColor = known ? KNOWN_COLOR : UNKNOWN_COLOR;
}

void LearnedLetter::MarkAsProblematic(float amount) {
    const bool shown = amount >= 0.1f;
    warningSign->SetActive(shown);
    // The added 0.3 keeps small amounts visible: 0.1 gives a scale of 0.32, and 1 gives 1.04.
    warningSign->transform->SetUniformScale(shown ? (amount + 0.3f) * 0.8f : 0);
}

void LearnedLetter::ShowPotion() {
    if (potion) potion->SetActive(true);
}

void LearnedLetter::OnUpdate() {
    // The step is a share of the remaining distance, so changes slow down as they near the target.
    // At 60 frames a second and a speed of 4 it is about 0.067.
    const float step = Time::deltaTime * ChangeSpeed;
    // Within 0.01 of the target the transform is left alone.
    if (std::abs(targetScale - currentScale) > 0.01f) {
        currentScale = Math::Lerp(currentScale, targetScale, step);
        transform->SetLocalScale(originalScale * currentScale);
    }
    background->color = Color::Lerp(background->color, targetColor, step);
    knownHighlight->color.a = Math::Lerp(knownHighlight->color.a, highlightAlpha, step);
}

}
