#pragma once

#include "content/params/ModuleParams.h"
#include "ingame/items/objects/UITrialObject.h"

namespace WendraGame {

class Label;
class RectTransform;
class UIItemFactory;

/// One answer row of a reading task's dialog. The rows number themselves 1, 2, 3 from the top, in whatever order the
/// factory placed them, so that a child can be told "the second one".
class DialogueTrialObject : public UITrialObject {
public:
    static void Describe(Description<DialogueTrialObject>& d);

    /// Bound to the row's button: the current game's item behaviour judges the answer.
    void Answered();

    Ref<Label> answerText;
    Ref<Label> answerNumberText;
    int answerNumber = 0;

private:
    void OnEnable() override { Renumber(); }
    void OnLateUpdate() override { Renumber(); }
    void Renumber();
};

/// One answer picture of a reading task.
class ImageTrialObject : public UITrialObject {
public:
    static void Describe(Description<ImageTrialObject>& d);

    /// Bound to the picture's button.
    void Answered();
};

/// The two panels in which the reading tasks ask about a text they have shown: numbered rows, or pictures.
namespace TextAnswerPanels {

/// Switches on the factory of the trial type, and off the other; the chosen one, which may be empty.
Ref<UIItemFactory> ChooseFactory(FlashlightTrialType type, const Ref<UIItemFactory>& dialog,
                                 const Ref<UIItemFactory>& images);
/// Either may be empty.
void Hide(const Ref<SceneObject>& dialog, const Ref<SceneObject>& images);

}

}
