#pragma once

#include "core/sound/RandomSound.h"
#include "engine/audio/AudioClip.h"
#include "engine/canvas/widgets/Selectable.h"
#include "ingame/games/phonologytask/PhonologyTaskUIParams.h"
#include "ingame/level/BaseTrialGame.h"

#include <map>

namespace WendraGame {

class Button;
class Label;
class RectTransform;
class UIItemFactory;
class UITrialObject;
struct Sprite;

/// A listening task on buttons: the stimuli, one on each preview button, are heard one after another, each button lit
/// while it sounds, and then the child answers. In SameOrDifferent the child says with an answer button whether the
/// stimuli were the same; in SelectOddOneOut the child taps the preview that differs, which is framed and heard again,
/// and confirms with the done button. An item name sounds the same every time within the scene.
class PhonologyTaskUI : public BaseTrialGame {
public:
    using ModuleParams = PhonologyTaskUIParams;
    using TaskType = PhonologyTaskType;

    static void Describe(Description<PhonologyTaskUI>& d);

    std::optional<TrialItems> GenerateTrial() override;
    void CancelTrial() override;

    /// Every button's action.
    void ItemClicked(Ref<UITrialObject> button);
    /// The done button's action: answers with the selected preview.
    void DoneButtonClicked();

    /// Plays the item's clips, the same ones for the same name, and ends when the last has played.
    Routine PlaySounds(std::string item, std::vector<RandomSound> sounds);
    const std::vector<AudioClipPtr>* GetCachedSounds(const std::string& item) const;

    TaskType taskType = TaskType::SameOrDifferent;
    bool clickablePreviews = true;
    /// True from the building of a trial until its stimuli have been heard.
    bool trialSequencePlaying = false;
    std::vector<Ref<UITrialObject>> soundItems;
    std::vector<Ref<UITrialObject>> itemObjects;
    Ref<UITrialObject> selectedItem;

    // Set in the scene.
    Ref<RectTransform> itemPanel;
    Ref<RectTransform> answerPanel;
    Ref<Button> doneButton;
    Ref<RectTransform> selectionRect;
    StateColors previewButtonColors;
    std::shared_ptr<Sprite> correctSprite;
    std::shared_ptr<Sprite> wrongSprite;

protected:
    std::shared_ptr<GameLevel> GetLevelForTesting() override;
    void OnPauseInternal(bool value, PauseCause cause) override { OnSetTrialItemsVisible(!value); }

private:
    void StartGame() override;
    void TearDownGame() override;
    void ShowPicture(UITrialObject& button, const std::string& picture);
    void MakeButton(const TrialItemPtr& item, std::vector<Ref<Label>>& answerTexts,
                    std::vector<Ref<Label>>& previewTexts);
    void HandleItemClick(Ref<UITrialObject> button);
    void SelectPreview(Ref<UITrialObject> button);
    void HideSelection();
    void OnTrialFinished();
    void OnSetTrialItemsVisible(bool visible);
    void TrialInstructionPlayed();
    Routine PlayItemSequence();
    Routine PlayItem(TrialItemPtr item);

    Ref<UIItemFactory> factory;
    StateColors defaultButtonColors;
    std::map<std::string, std::shared_ptr<Sprite>> spriteMap;
    std::map<std::string, std::vector<AudioClipPtr>> audioClipMap;
};

}
