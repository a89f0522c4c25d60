#pragma once

#include "ingame/items/objects/UITrialObject.h"

namespace WendraGame {

class Label;
class RectTransform;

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

}
