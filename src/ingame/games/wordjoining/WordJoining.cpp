/*
 * Runs a game in which words in two columns are joined in pairs. GenerateTrial builds the board
 * from neighbouring items and keeps it for later trials while its words are active. A tap goes
 * through the word to PairClicked, which holds the first word in PairClickFirst and sends the
 * second to Matched or Mismatched. A match disables both buttons, draws the line and ends the
 * trial; a mismatch locks the canvas until EnableItems frees it. The trial behaviour reads the
 * same PairClickFirst to pick the next word to tap.
 */
#include "ingame/games/wordjoining/WordJoining.h"

#include "core/LaunchConfig.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "ingame/items/factories/UIItemFactory.h"
#include "ingame/items/objects/UITrialObject.h"

#include <cmath>

namespace WendraGame {

namespace {

constexpr float WRONG_SHOWN_SECONDS = 1;
constexpr float INSTRUCTIONS_AFTER_WRONG = 1;
constexpr float WORDS_LEAVE_AFTER = 1;

Ref<WordJoiningItem> WordOf(const Ref<BaseTrialObject>& object) {
    return object ? object->GetComponent<WordJoiningItem>() : nullptr;
}

// Matched switches off the buttons of a joined pair, so this test is also what tells free words
// from joined ones.
bool Joinable(const WordJoiningItem& word) {
    return word.button && word.button->IsInteractable() && word.sceneObject->ActiveInHierarchy();
}

}

WENDRA_COMPONENT(WordJoiningItem);
WENDRA_COMPONENT(WordJoining);
WENDRA_COMPONENT(WordJoiningTrialBehaviour);

void WordJoiningItem::Describe(Description<WordJoiningItem>& d) {
    d.Field("textBackground", &WordJoiningItem::textBackground);
    d.Field("leftDot", &WordJoiningItem::leftDot);
    d.Field("rightDot", &WordJoiningItem::rightDot);
    d.Field("button", &WordJoiningItem::button);
    d.Field("line", &WordJoiningItem::line);
    d.Operation("Clicked", &WordJoiningItem::Clicked);
}

void WordJoiningItem::Clicked() {
    // GenerateTrial sets both fields; a tap before that does nothing.
    if (game && item) game->PairClicked(*this);
}

Ref<RectTransform> WordJoiningItem::VisibleDot() const {
    // GenerateTrial shows the left dot in the right column and the right dot in the left one, so
    // one test is enough. The result is null if the chosen dot is not set.
    const Ref<SceneObject> dot = leftDot && leftDot->ActiveSelf() ? leftDot : rightDot;
    return dot ? dot->GetComponent<RectTransform>() : nullptr;
}

void WordJoining::Describe(Description<WordJoining>& d) {
    d.Base<BaseTrialGame>();
    d.Field("leftItems", &WordJoining::leftItems);
    d.Field("rightItems", &WordJoining::rightItems);
    d.Field("itemsCanvas", &WordJoining::itemsCanvas);
    d.Field("selectedColor", &WordJoining::selectedColor);
    d.Field("joinedColor", &WordJoining::joinedColor);
    d.Field("wrongColor", &WordJoining::wrongColor);
    d.Field("idleColor", &WordJoining::idleColor);
    d.Field("lineWidth", &WordJoining::lineWidth);
}

void WordJoining::SetUpGame() {
    LevelTimeOutEvent().AddUnique(this, &WordJoining::LevelTimedOut);
}

void WordJoining::LevelTimedOut() {
    Log::Info("TIMEOUT!");
}

std::vector<Ref<WordJoiningItem>> WordJoining::Words() const {
    std::vector<Ref<WordJoiningItem>> words;
    for (const Ref<BaseTrialObject>& object : trialItemFactory()->activeTrialObjects)
        if (const Ref<WordJoiningItem> word = WordOf(object)) words.push_back(word);
    return words;
}

std::optional<TrialItems> WordJoining::GenerateTrial() {
    // The words of the earlier trial are still up, with their joined pairs and lines, so the board
    // is not built again.
    if (!trialItemFactory()->activeTrialObjects.empty()) return activeTrial()->items;

    // A copy, so leaving out a last word does not change the trial's own list. The even count
    // reached below keeps index + 1 inside the list.
    TrialItems items = activeTrial()->items;
    // Items come two by two; a last one without a partner cannot be joined.
    if (items.size() % 2 != 0) {
        Log::Error("The word {} has no partner to join; it is left out", items.back()->name);
        items.pop_back();
    }
    std::vector<Ref<SceneObject>> left, right;
    for (size_t index = 0; index < items.size(); ++index) {
        Log::Info("{}", items[index]->name);
        const Ref<BaseTrialObject> object = trialItemFactory()->CreateItem(items[index]);
        const Ref<WordJoiningItem> word = WordOf(object);
        if (!word) throw InvalidOperationException("A word of the joining game needs a WordJoiningItem");
        // Of big, large, small, little, the left column gets big and small and the right one large
        // and little; index 2 has its pair at 3, and index 3 at 2.
        const bool onRight = index % 2 == 1;
        word->game = GetComponent<WordJoining>();
        word->item = items[index];
        word->pair = items[onRight ? index - 1 : index + 1];
        if (word->leftDot) word->leftDot->SetActive(onRight);
        if (word->rightDot) word->rightDot->SetActive(!onRight);
        // Line, colour and button are the things a join changes. They are set back here so that a
        // word object joined before starts out free.
        if (word->line) word->line->sceneObject->SetActive(false);
        if (word->textBackground) word->textBackground->color = idleColor;
        if (word->button) word->button->SetInteractable(true);
        (onRight ? right : left).push_back(object->sceneObject);
    }
    // Each column is shuffled by itself, so partners need not end up side by side. The pairing is
    // kept in the items and does not depend on position.
    Random::Shuffle(left);
    Random::Shuffle(right);
    for (const Ref<SceneObject>& word : left)
        word->SetParent(leftItems, Keep::LocalPose);
    for (const Ref<SceneObject>& word : right)
        word->SetParent(rightItems, Keep::LocalPose);
    PairClickFirst = nullptr;
    return items;
}

void WordJoining::PairClicked(WordJoiningItem& clicked) {
    // Returning before the exchange keeps a waiting word when a tap comes outside an active trial.
    if (!activeTrial() || trialBehaviour()->trialState() != TrialState::Active) return;
    // Taking the waiting word out at once means that a second tap leaves nothing waiting, whether
    // it matches, cancels or fails.
    const Ref<WordJoiningItem> waiting = std::exchange(PairClickFirst, nullptr);
    if (!waiting) {
        PairClickFirst = clicked.GetComponent<WordJoiningItem>();
        if (clicked.textBackground) clicked.textBackground->color = selectedColor;
        Log::Info("Clicked {}", clicked.item->name);
        return;
    }
    if (waiting->item == clicked.pair) return Matched(*waiting, clicked);
    // A second tap on the same word cancels the choice and does not count as a mistake. Two
    // different words of one column fall through to Mismatched.
    if (waiting->item == clicked.item) {
        if (waiting->textBackground) waiting->textBackground->color = idleColor;
        return;
    }
    Mismatched(*waiting, clicked);
}

// Called with the word tapped first as first, whose line is the one drawn. The result is recorded
// before EndTrial closes the trial.
void WordJoining::Matched(WordJoiningItem& first, WordJoiningItem& second) {
    for (WordJoiningItem* word : {&first, &second}) {
        if (word->button) word->button->SetInteractable(false);
        if (word->textBackground) word->textBackground->color = joinedColor;
    }
    CreateLine(first, second);
    UpdateTrialResult(true);
    CorrectClicked(second.sceneObject, 1, {.highlight = true, .changeExpression = true});
    trialBehaviour()->EndTrial();
}

// The trial stays active, so the child can try again. Locking the canvas keeps new taps out while
// both words are red; without it, EnableItems could paint over a newly selected word.
void WordJoining::Mismatched(WordJoiningItem& first, WordJoiningItem& second) {
    if (itemsCanvas) itemsCanvas->interactable = false;
    for (WordJoiningItem* word : {&first, &second})
        if (word->textBackground) word->textBackground->color = wrongColor;
    StartRoutine(EnableItems(WRONG_SHOWN_SECONDS));
    UpdateTrialResult(false);
    WrongClicked(second.sceneObject, {.highlight = true, .changeExpression = true});
    StartRoutine(PlayLevelInstructionsDelayed(INSTRUCTIONS_AFTER_WRONG));
}

void WordJoining::CreateLine(WordJoiningItem& first, WordJoiningItem& second) {
    const Ref<RectTransform> from = first.VisibleDot(), to = second.VisibleDot();
    // Without a line image or a dot no thread is drawn, but the pair still counts as joined.
    if (!first.line || !from || !to) return;
    const Ref<RectTransform> owner = first.GetComponent<RectTransform>();
    // Both dots go through screen space into the first word's local space, since they belong to
    // different words and can only be subtracted in a common one.
    const Vec2 start = owner->ScreenToLocal(from->LocalToScreen(Vec2(0)));
    const Vec2 end = owner->ScreenToLocal(to->LocalToScreen(Vec2(0)));
    const Vec2 along = end - start;
    RectTransform& thread = *first.line->GetComponent<RectTransform>();
    // With the pivot in the middle of the left edge, the thread grows and turns around the first
    // dot.
    thread.SetPivot(Vec2(0, 0.5f));
    thread.SetAnchors(Vec2(0.5f), Vec2(0.5f));
    thread.SetSizeDelta(Vec2(glm::length(along), lineWidth));
    // The anchors sit at the parent's middle, so the position is counted from the centre of the
    // word's rectangle. This needs the line to be a direct child of the word.
    thread.SetAnchoredPosition(start - owner->LocalRect().Center());
    // An offset of (300, 400) gives a thread 500 long turned by about 53 degrees. When the first
    // word is in the right column, along.x is negative and atan2 turns the thread past 90 degrees.
    thread.sceneObject->transform->SetLocalEulerAngles(Vec3(0, 0, glm::degrees(std::atan2(along.y, along.x))));
    first.line->sceneObject->SetActive(true);
}

Routine WordJoining::EnableItems(float waitTime) {
    co_await RealSeconds(waitTime);
    if (itemsCanvas) itemsCanvas->interactable = true;
    // Joined words are not Joinable, so they keep joinedColor.
    for (const Ref<WordJoiningItem>& word : Words())
        if (Joinable(*word) && word->textBackground) word->textBackground->color = idleColor;
}

Routine WordJoining::PlayLevelInstructionsDelayed(float delay) {
    co_await Seconds(delay);
    PlayLevelInstructions([] {});
}

// Ignores both arguments and hides nothing: GenerateTrial needs the words to be still active in
// the next trial.
Routine WordJoining::HideTrialItemsAfterDelay(bool, float) {
    co_await NextFrame();
}

Routine WordJoining::PlayEndingAnimationRoutine() {
    co_await Seconds(WORDS_LEAVE_AFTER);
    trialItemFactory()->ResetTrialItems();
}

std::shared_ptr<GameLevel> WordJoining::GetLevelForTesting() {
    auto level = std::make_shared<GameLevel>("TolvaniSynonyms");
    if (LaunchConfig::Instance().Locale == LanguageCode::FI)
        level->contentRawData = {"iso, suuri", "pieni, pikku", "nopea, vikkelä"};
    else
        level->contentRawData = {"big, large", "small, little", "fast, quick"};
    ApplyFeedbackTestSettings(*level);
    return level;
}

void WordJoiningTrialBehaviour::Describe(Description<WordJoiningTrialBehaviour>& d) {
    d.Base<BaseTrialBehaviour>();
}

// The first tap cannot be wrong, so with no word waiting the first free word serves for either
// value of target. Joined words are skipped whatever testClickability says.
Ref<BaseTrialObject> WordJoiningTrialBehaviour::GetTargetAnswerObject(bool target, bool testClickability) {
    const Ref<WordJoining> game = baseModule.As<WordJoining>();
    if (!game) return nullptr;
    const Ref<WordJoiningItem> waiting = game->PairClickFirst;
    for (const Ref<BaseTrialObject>& object : game->trialItemFactory()->activeTrialObjects) {
        const Ref<WordJoiningItem> word = WordOf(object);
        // The waiting word shares its own column, so without this check it could be returned as
        // the wrong answer, and tapping it would only cancel the choice.
        if (!word || !Joinable(*word) || word == waiting) continue;
        if (!waiting) return object;
        // A wrong partner is a word of the waiting word's own column, which is never its partner.
        const bool partner = word->item == waiting->pair;
        const bool sameColumn = word->sceneObject->Parent() == waiting->sceneObject->Parent();
        if (target ? partner : sameColumn) return object;
    }
    // Reached for a wrong answer when the waiting word is the last free one in its column.
    return nullptr;
}

}
