#pragma once

#include "ingame/games/writing/BaseWritingGameParams.h"
#include "ingame/games/writing/Slot.h"
#include "ingame/games/writing/WordFormingItem.h"
#include "ingame/level/BaseTrialGame.h"

namespace WendraGame {

class Button;
struct WritingLayout;

/// The child hears a word and forms it by dragging, tapping or typing blocks into a row of slots.
///
/// Every block of a trial is either in one entry of `answer` or in `choiceObjects`.
class BaseWritingGame : public BaseTrialGame {
public:
    using ModuleParams = BaseWritingGameParams;
    using Block = Ref<WordFormingItem>;

    static void Describe(Description<BaseWritingGame>& d);

    std::optional<TrialItems> GenerateTrial() override;
    void CancelTrial() override;

    /// The slot must be empty. The child's placements pass both flags, the game's own neither.
    void MoveToAnswerSlot(Block block, int freeAnswerSlot, bool checkAnswer, bool logAnswer);
    /// The block falls unless the caller pulls it somewhere.
    void FreeSlot(Block block);
    /// For a placed block whose drag came to nothing.
    void ReturnToItsSlot(Block block);
    void IgnoreBlockCollisions(Block block, bool ignoreAnswers, bool ignoreChoices);
    /// These two give -1 when there is none.
    virtual int GetFreeAnswerSlot() const;
    int SlotAt(Vec2 worldPoint) const;
    /// Null when no order of the parts spells the word.
    TrialItemPtr PartForSlot(size_t slot) const;
    /// The first free block of an equal item.
    Block FindBlock(const TrialItemPtr& item) const;
    /// The block to move next: one that is misplaced, or the one that belongs in the first empty slot.
    Block GetTargetAnswerObject(bool target) const;

    std::string GetAnswer() const;
    bool IsAnswerCorrect() const;
    virtual void CheckAnswer(bool logAnswer);
    void ApplyButtonPressed();
    void SetApplyButtonPressable(bool value);

    /// Shows a picture on a slot or a block, and returns its renderer.
    static Ref<SpriteRenderer> AddIcon(Ref<SceneObject> card, const std::shared_ptr<Sprite>& icon);

    /// From left to right, without the slot of the picture.
    std::vector<Ref<Slot>> answerSlots;
    /// The block in each slot; empty for an empty slot.
    std::vector<Block> answer;
    std::vector<Block> choiceObjects;
    /// In reading order.
    std::optional<TrialItems> correctPartsOrder;
    Block lastChosenObject;
    /// The blocks that the child has placed, oldest first.
    std::vector<Block> lastChosenObjects;
    /// While false, no drag, tap or key reaches the game.
    bool AllowInteraction = false;
    /// A word to compare the formed one with after a right answer; may be null.
    TrialItemPtr Instruction;
    Ref<SceneObject> iconHolder;
    /// The sign behind the slots, which is made as wide as the word; optional.
    Ref<SpriteRenderer> board;
    /// What stands still of the game's own over the background scene's backdrop (the stage, the sign, the slots),
    /// with all below it: shown from the backdrop's picture while it draws the same.
    std::vector<Ref<SceneObject>> stillRoots;
    std::optional<RandomSound> correctInstruction;
    int trialItemsLayer = 0;

protected:
    void SetUpGame() override;
    void OnEnable() override;
    void OnDisable() override;
    void UpdateGame() override;
    void BackgroundSceneLoaded() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;
    void RecordItemMistake() override;

    virtual void HandleKeyboard();
    virtual void HandleBackSpace();
    virtual void HandleCharacter(const std::string& character);

private:
    void LoadFeedbackSounds();
    void FindPartsOrder(const TrialItems& parts);
    void SpeakWord(TrialItem& model);
    /// Returns the word's picture, if it has one.
    std::shared_ptr<Sprite> CreateBlocks();
    void InitBlockItem(Block block, const TrialItem& item);
    /// Returns the scale of the trial's slots and blocks. The width is logical.
    float LayOutSlots(int count, float width, const std::shared_ptr<Sprite>& icon);
    Ref<Slot> CreateSlot(Ref<SceneObject> parent, bool ignorePool);
    void InitSlot(Ref<Slot> slot);
    void ShowIcon(Ref<Slot> slot, const std::shared_ptr<Sprite>& icon);
    void PlacePreviewParts(float scale);
    void LayOutChoices(const WritingLayout& layout, float scale);
    static void PositionItem(Block block, float x, float y, float scale);
    void ResolutionChanged();

    std::string TargetWord() const;
    /// Where the slot comes in reading order.
    size_t ReadingIndex(size_t slot) const { return rightToLeft ? answer.size() - 1 - slot : slot; }
    void HandleAnswerChanging();

    void ReportAnswer(bool correct, bool logAnswer);
    /// Whether the trial of that number is still on; a time-out or a cancel may end it during any wait.
    bool IsAnswering(int trial) const;
    void AcceptAnswer();
    void RejectAnswer();
    void SpeakWrongWord();
    void LockAnswer();
    void EndTrialUnsolved(TrialResult outcome);
    Routine WrongAnswerEvent(float waitTime, bool allowInteraction, float delayBeforeInteractive);
    /// Unless the trial ends meanwhile.
    Routine AllowInteractionAfterDelay(bool allow, float delay);
    void SendWrongPartsHome();
    Routine HandleWrongFeedbackAndEndTrial(float delay);
    Routine ShowCorrectParts();

    // Set in the scene.
    Ref<Slot> slotTemplate;
    Ref<SceneObject> slotHolder;
    Ref<Button> applyButton;
    std::shared_ptr<Sprite> iconBackground;
    AudioClipPtr placeSound;
    Color previewBlockColor{0.5f, 0.5f, 0.5f, 1};
    bool playWrongWordSound = false;
    bool applyAnswerAutomatically = true;

    bool rightToLeft = false;
    bool lockCorrectWordParts = true;
    std::optional<RandomSound> wrongSoundInstructionPart1;
    std::optional<RandomSound> wrongSoundInstructionPart2;
    std::optional<RandomSound> wrongSoundCannotPlayWord;
    AudioClipPtr letsplaySound;
    std::vector<Ref<Slot>> slotPool;
    int slotItemsLayer = 0;
    float previousAspectRatio = 1;
    double trialStartTime = 0;
};

}
