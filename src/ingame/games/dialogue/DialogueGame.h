#pragma once

#include "engine/base/Color.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/trial/BaseItemBehaviour.h"

namespace WendraGame {

class Label;

/// Reading for meaning, without a clock: a dialog holds a text, a passage of a few paragraphs or a question, above
/// numbered answer rows, and the child picks the one that fits, such as the best title for the passage. Text and
/// answers come together and stay until the child has answered.
class DialogueGame : public BaseTrialGame {
public:
    static void Describe(Description<DialogueGame>& d);

    std::optional<TrialItems> GenerateTrial() override;
    Routine HideTrialItemsAfterDelay(bool showCorrect, float delay) override;

    // Set in the scene.
    Ref<SceneObject> dialogue;
    Ref<Label> dialogueText;

private:
    void SetUpGame() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;
};

/// Colours the picked row: green when it was right, red when it was wrong, as far as the level's feedback shows
/// answers at all.
class DialogueItemBehaviour : public BaseItemBehaviour {
public:
    static void Describe(Description<DialogueItemBehaviour>& d);

    Color correctColor{0, 1, 0, 1};
    Color wrongColor{1, 0, 0, 1};

protected:
    void CorrectItemClicked(Ref<SceneObject> gameItem) override;
    void WrongItemClicked(Ref<SceneObject> gameItem) override;

private:
    void Colour(Ref<SceneObject> gameItem, Color color);
};

}
