#pragma once

#include "adaptation/Trial.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class AudioSource;
class BaseSoundEngine;
class Canvas;
class Image;
class Label;

/// Shows how a word is built: its parts stand apart and are sounded one by one, slide together, are sounded faster, and
/// become the word. It is on the root of the template "TrialDemoShower".
class TrialDemoShower : public Component {
public:
    static void Describe(Description<TrialDemoShower>& d);

    /// The demo trial's target is the word, and its other items are the parts in order. Ends when the child has
    /// pressed Continue and the demonstration has closed; the caller then destroys the object.
    Routine RunDemo(TrialPtr demo);

    void ContinueButtonPressed();
    void ReplayButtonPressed();

    /// The parts as rich text, that far apart, with the one being sounded in colour.
    std::string SpaceText(float spacing, const TrialItems& parts) const;

private:
    // A presentation's routines write to its own label, and end when that is gone.
    Routine RunDemoInternal();
    Routine PlayLetterSounds(Ref<Label> label, TrialItems parts, float timeInBetweenSounds);
    Routine QueueLetterSounds(Ref<Label> label, TrialItems parts);
    Routine MoveLetters(Ref<Label> label, TrialItems parts);
    Routine SayWord(Ref<Label> label, TrialItemPtr word);

    /// Replaces the word box, and returns the new one's label.
    Ref<Label> Create();
    void Highlight(Ref<Label> label, const TrialItems& parts, int index);

    Ref<Image> backGround;
    /// The word box. The text that its label has in the template decides its width.
    Ref<SceneObject> trialDemoItem;
    Ref<Canvas> canvas;
    Ref<SceneObject> continueButton;
    Ref<SceneObject> replayButton;
    Ref<AudioSource> DemoEndSoundEffect;

    TrialPtr trialDemo;
    Ref<BaseSoundEngine> soundEngine;
    Ref<SceneObject> target;
    Ref<Label> text;
    RoutineHandle RunningDemo;
    bool DemoRunning = false;
    /// How many times this presentation has sounded all the parts.
    int LetterSoundsPlayed = 0;
    float spacingOriginal = 0;
    int highlightedIndex = -1;
};

}
