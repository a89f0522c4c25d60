#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

#include <memory>

namespace WendraGame {

class AudioSource;
class Label;
class LevelInstructions;

/// Plays a random letter sound every frame, for hearing how the letters run into each other.
class SoundTest : public Component {
private:
    void OnUpdate() override;
};

/// Tries the ways of playing sound clips one after another: joined into one clip beforehand, queued on the sound
/// engine with a gap, and started on sources of their own with delays.
class SoundAssemblyTest : public Component {
public:
    static void Describe(Description<SoundAssemblyTest>& d);

    /// The seconds after the start at which PlayDelayed starts each part.
    static std::vector<float> DelaysOf(const std::vector<AudioClipPtr>& parts, float gapSeconds);

    /// 0 to 2: joined with no gap, 0.1 s and 0.5 s.
    void PlayJoinedClip(int index);
    void PlaySequentially(int gapMilliseconds);
    void PlayDelayed(int gapMilliseconds);
    void StopSounds();

    std::vector<AudioClipPtr> audioParts;
    Ref<SceneObject> audioSourcesHolder;
    std::vector<AudioClipPtr> joinedClips;
    std::vector<Ref<AudioSource>> sources;

protected:
    void OnStart() override;
    void OnDestroy() override;
};

/// Shows the level instructions with a text, with sounds or with both.
class InstructionsTest : public Component {
public:
    static void Describe(Description<InstructionsTest>& d);

    void TestText();
    void TestSound();
    void TestBoth();

    Ref<LevelInstructions> levelInstructions;
    std::vector<AudioClipPtr> testSounds;

private:
    void Show(const std::string& text, std::vector<AudioClipPtr> sounds);
};

/// Chains of dialogs, each opened from the previous one's answer.
class DialogListenerTests : public Component {
public:
    static void Describe(Description<DialogListenerTests>& d);

    /// Five message dialogs, one after another.
    void TestMessageDialog();
    /// Confirm dialogs until the first no.
    void TestConfirmDialog();

    int count = 0;

private:
    void MessageStep();
    void ConfirmStep(bool yes);
};

/// A list of the scene's objects and their children, each with a box that switches it on and off, and the frame rate.
class ObjectDisableTester : public Component {
public:
    static void Describe(Description<ObjectDisableTester>& d);

    /// Shows or hides the list.
    void ToggleTree();
    /// The rows as they stand: each root of the active scene, then its own children, one level deep.
    struct Row {
        Ref<SceneObject> object;
        int depth = 0;
    };
    std::vector<Row> Rows() const;

    float scale = 3;
    bool ShowTree = true;
    Ref<SceneObject> rowTemplate;
    Ref<SceneObject> rowsHolder;
    Ref<SceneObject> treePanel;
    Ref<Label> fpsLabel;
    float fps = 0;
    float timer = 0;

private:
    void OnEnable() override;
    void OnUpdate() override;
    void Refresh();

    std::vector<Ref<SceneObject>> toplevel;
};

/// One row of the object switcher.
class ObjectRow : public Component {
public:
    static void Describe(Description<ObjectRow>& d);

    void Toggle();
    void Show(Ref<SceneObject> shown, int depth);

    Ref<SceneObject> object;
    Ref<Label> mark;
    Ref<Label> text;
};

/// Plays a hundred levels in a flash, answering right by a chance, and logs which targets each level brought.
class LevelsTest : public Component {
public:
    static void Describe(Description<LevelsTest>& d);

    /// The chance from 0 to 1 of a right answer. Gives the targets of the whole run.
    std::vector<std::string> StartTest(float correctPercentage);
    void StartTestHalf() { StartTest(0.5f); }
    void StartTestRight() { StartTest(1); }
    void StartTestMostlyRight() { StartTest(0.8f); }

    /// Right answers and all answers of the last run.
    int rightAnswers = 0;
    int answers = 0;
};

/// Runs the level cheat of the scene's level selector.
class LevelListToggle : public Component {
public:
    static void Describe(Description<LevelListToggle>& d);

    void OnClick();
};

/// Opens the view of what the player knows; hidden where the edition has no dimensions.
class DimensionVisualizerButton : public Component {
public:
    static void Describe(Description<DimensionVisualizerButton>& d);

    void OnClick();

private:
    void OnCreate() override;
};

/// Makes the test player current.
class InitTestPlayer : public Component {
private:
    void OnCreate() override;
};

}
