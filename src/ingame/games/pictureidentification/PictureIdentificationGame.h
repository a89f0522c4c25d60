#pragma once

#include "ingame/items/objects/BaseTrialObject.h"
#include "ingame/level/BaseTrialGame.h"

namespace WendraGame {

class AnimationPlayer;
class Image;
class LayoutGroup;
class RectTransform;
class UIItemFactory;
class UITrialObject;

/// A picture is shown and the child taps, in a row of answer buttons, the word or picture that goes with it. When the
/// target has a sound of its own, the trial speaks it. Answered buttons leave gaps rather than letting the others move.
class PictureIdentificationGame : public BaseTrialGame {
public:
    static void Describe(Description<PictureIdentificationGame>& d);

    std::optional<TrialItems> GenerateTrial() override;
    void CancelTrial() override;

    /// The click action of every answer button.
    void ItemClicked(Ref<UITrialObject> trialObject);
    /// Hides the picture once a trial is over, until the next one's items are built.
    void OnTrialFinished();
    /// Shows or hides the answers as a whole, as a pause asks.
    void OnSetTrialItemsVisible(const TrialObjects& items, bool visible);

    /// Whether the answer row still places its buttons.
    bool AnswerLayoutEnabled() const;

    // Set in the scene.
    Ref<SceneObject> picturePanel;
    Ref<Image> picture;
    Ref<RectTransform> answerPanel;
    /// The robin on the frame: it hops at a right answer and ducks at a wrong one, then looks on again.
    Ref<AnimationPlayer> robin;

private:
    void SetUpGame() override;
    void StartGame() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;

    Ref<UITrialObject> MakeAnswer(const TrialItemPtr& item);
    void ShowPicture(const TrialItem& model);
    void SetAnswerLayoutEnabled(bool enabled);
    void SetItemsCanvasEnabled(bool enabled);
    void ReactToAnswer(Ref<BaseTrialObject> answer, bool correct);

    Ref<UIItemFactory> itemFactory;
    /// The layout group under `answerPanel`, found before the first frame.
    Ref<LayoutGroup> answerLayout;
};

}
