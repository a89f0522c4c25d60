/*
 * Sets up the figure and earth, turns each trial's items into answers laid over blocks, and times
 * how those answers leave. SetUpGame scales the figure to the grid, then StartGame places the
 * centre above the earth and digs into the first cell before any trial is asked for. GenerateTrial
 * reads that centre to find free blocks, so it has to run after the digger has arrived. The
 * digger's activity is the shared signal: hiding the answers and playing the ending both wait on
 * it.
 */
#include "ingame/games/digging/DiggingGame.h"

#include "adaptation/Trial.h"
#include "content/GameLevel.h"
#include "content/params/AdaptationParams.h"
#include "engine/base/Exceptions.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Label.h"
#include "ingame/games/digging/BlockDigger.h"
#include "ingame/games/digging/Blocks.h"
#include "ingame/games/digging/DiggingAvatar.h"
#include "ingame/games/digging/DiggingEnding.h"
#include "ingame/items/ItemTextResizer.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayedLevels.h"
#include "shell/settings/GameSettings.h"
#include "ui/input/EventDispatcher.h"

namespace WendraGame::digging {
namespace {

constexpr float OPENING_WAIT = 1, INSTRUCTIONS_DELAY = 0.2f;
/// Answers stand this far in front of their blocks.
constexpr Vec3 IN_FRONT{0, 0, -1};

}

WENDRA_COMPONENT(DiggingGame);

void DiggingGame::Describe(Description<DiggingGame>& d) {
    d.Base<BaseTrialGame>();
    d.Field("sounds", &DiggingGame::sounds);
    d.Field("avatarScript", &DiggingGame::avatarScript);
    d.Field("blocks", &DiggingGame::blocks);
    d.Field("digger", &DiggingGame::digger);
}

bool DiggingGame::levelAnimPlaying() const {
    return BaseTrialGame::levelAnimPlaying() || (digger && digger->IsActive());
}

// The figure's present scale and position are multiplied and shifted, not set, so a second run
// would enlarge and lift it again.
void DiggingGame::SetUpGame() {
    SelectTheme();
    if (avatarScript) {
        const Ref<Transform> figure = avatarScript->transform;
        figure->SetLocalScale(figure->LocalScale() * blocks->grid->BlockSize().x);
        // Lifts the figure half a block along its own up direction: with blocks 2 high it moves by
        // 1.
        figure->SetPosition(figure->Position() + figure->Up() * (blocks->grid->BlockSize().y * 0.5f));
        avatarScript->TrialItemFactory = trialItemFactory();
    }
    blocks->Avatar = avatarScript;
}

// Without a current player or a record of played levels the count is 0, which selects the first
// theme index.
void DiggingGame::SelectTheme() {
    const Player* child = PlayerHandler::CurrentPlayer().get();
    const int passes = child && child->playedLevels() ? child->playedLevels()->GetTimesPassed() : 0;
    blocks->SetSelectedThemeIndex(passes);
}

void DiggingGame::StartGame() {
    // One row above row 0, so that the opening step down lands in cell (0, 0).
    blocks->SetCenter({-1, 0});
    StartRoutine(WaitAtBeginning(OPENING_WAIT));
}

Routine DiggingGame::WaitAtBeginning(float seconds) {
    co_await Seconds(seconds);
    const Coordinate at = blocks->Center();
    const Ref<Transform> first = blocks->grid->AddOrGetBlockGroup(at.row + 1, at.column);
    blocks->CreateForegroundBlock(first);
    // The trial may start only after this step, because GenerateTrial looks for blocks around the
    // centre the digger leaves behind.
    co_await digger->MoveThrough(first, DigStep::Down, true);
    PlayLevelInstructionsAndStartTrial(INSTRUCTIONS_DELAY);
}

// Walks blockOffsets in order and skips places with no earth or with earth already dug. For three
// answers around an untouched centre it takes the cells below, left and right; if the left one is
// dug, it takes below, right and then below left. The table's 14 places are the upper limit.
std::vector<Ref<Transform>> DiggingGame::GetSurroundingBlockGroups(int count, Coordinate center) const {
    std::vector<Ref<Transform>> groups;
    for (const Coordinate& offset : blockOffsets) {
        if (static_cast<int>(groups.size()) >= count) break;
        const Ref<Transform> group = blocks->grid->GetBlockGroup(center + offset);
        const Ref<BackgroundBlock> earth = Blocks::GetBlock<BackgroundBlock>(group);
        if (earth && !earth->IsDigged()) groups.push_back(group);
    }
    // GenerateTrial indexes the result once per item, so a short list must not get through.
    if (static_cast<int>(groups.size()) < count)
        throw InvalidOperationException(
            fmt::format("Unable to fetch {0} blocks since only {1} are available!", count, groups.size()));
    return groups;
}

std::optional<TrialItems> DiggingGame::GenerateTrial() {
    // The last trial's blocks go back before new ones are made and before the list that remembers
    // them is emptied.
    for (const Ref<ItemBlock>& block : currentTrialBlocks)
        if (block) blocks->ReturnBlock(block->sceneObject);
    currentTrialBlocks.clear();
    targetObjects.clear();
    trialItemFactory()->ResetTrialItems();

    const TrialItems items = activeTrial()->items;
    SetTrialInstruction();
    // Groups pair with items by index, so the first item gets the nearest free place.
    const std::vector<Ref<Transform>> groups =
        GetSurroundingBlockGroups(static_cast<int>(items.size()), blocks->Center());
    std::vector<Ref<Label>> labels;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Ref<BlockTrialObject> answer = trialItemFactory()->CreateItem(items[i]).As<BlockTrialObject>();
        if (!answer) throw InvalidCastException("The digging game's answers must be BlockTrialObjects");
        // ItemClicked goes through this list to take the grey off the right answers once the last
        // one is found.
        if (items[i]->IsTarget()) targetObjects.push_back(answer);
        const Ref<ItemBlock> block = blocks->CreateItemBlock(groups[i]);
        currentTrialBlocks.push_back(block);
        // The link gives a tap its destination: ItemClicked reads the block's coordinate from it.
        answer->Block = block;
        if (const Ref<Label> label = answer->GetComponentInChildren<Label>()) labels.push_back(label);
        answer->transform->SetPosition(block->transform->Position() + IN_FRONT);
        answer->transform->SetLocalScale(block->transform->LocalScale());
        if (const Ref<Collider2D> collider = answer->GetComponent<Collider2D>()) collider->SetEnabled(true);
        // Removing first leaves a single registration even if the factory hands back an answer
        // that already has one; two would handle one tap twice.
        EventDispatcher::RemoveEventListener<MouseClickedEvent>(answer->sceneObject, itemBehaviour().Get(),
                                                                &BaseItemBehaviour::ItemClicked);
        EventDispatcher::AddEventListener<MouseClickedEvent>(answer->sceneObject, itemBehaviour().Get(),
                                                             &BaseItemBehaviour::ItemClicked);
    }
    // Waits until the loop is done, when every label is collected and every answer has its block's
    // scale.
    ItemTextResizer::NormalizeRichTextSize(labels, true);
    PlayTrialInstruction(0, {}, false);
    return items;
}

// Fades the answers in two groups: wrong ones at once, and right ones, if they are to be shown,
// only when the digging is nearly over. The wait is the shorter of the given delay and the digging
// time less 0.3 seconds, doubled after a trial not solved at first try when wrong answers get
// feedback. A digging time of 1 and a delay of 2 give 0.7, or 1.4 when doubled.
Routine DiggingGame::HideTrialItemsAfterDelay(bool showCorrect, float delay) {
    float wait = std::min(digger->DiggingDuration() - 0.3f, delay);
    if (trialResult() != TrialResult::CorrectOnFirst && trialBehaviour()->feedback.HasWrongTrialFeedback()) wait *= 2;
    if (!trialItemFactory()) {
        co_await Seconds(wait);
        co_return;
    }
    std::vector<Ref<BaseTrialObject>> heldBack;
    for (const Ref<BaseTrialObject>& object : ShownTrialObjects()) {
        // Items of this type are left on the screen by both groups.
        if (object->Item() && object->Item()->itemType == ItemType::POSTVIEW) continue;
        if (showCorrect && object->IsTarget())
            heldBack.push_back(object);
        else
            FadeAndResetTrialItem(object->sceneObject, false, BaseItemBehaviour::ITEM_FADE_TIME, 0);
    }
    if (!heldBack.empty()) {
        const Ref<DiggingGameItemBehaviour> answers = itemBehaviour().As<DiggingGameItemBehaviour>();
        // Ends early when the digger is in the clicked cell; if the behaviour is of another type,
        // it waits until the digger rests.
        while (digger->IsActive() && !(answers && answers->IsDiggingLastBlock()))
            co_await NextFrame();
        // Frames may have passed since the list was filled, so each reference is tested again.
        for (const Ref<BaseTrialObject>& object : heldBack)
            if (object) FadeAndResetTrialItem(object->sceneObject, false, 0.3f, wait);
    }
    co_await Seconds(wait);
}

// Lets the trial's animation and the digger come to rest first, since the ending moves the same
// figure. Without a cinematic component the level ends with no scene.
Routine DiggingGame::PlayEndingAnimationRoutine() {
    while (trialBehaviour()->trialAnimPlaying || levelAnimPlaying())
        co_await NextFrame();
    const Ref<DiggingGameCinematic> cinematic = GetComponent<DiggingGameCinematic>();
    if (!cinematic) co_return;
    co_await cinematic->EndCinematic(this);
}

// Six letters serve as content, and three answers a trial stay well within the places around the
// figure.
std::shared_ptr<GameLevel> DiggingGame::GetLevelForTesting() {
    const auto level = std::make_shared<GameLevel>("DiggingGame");
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    auto& items = level->adaptationSettings();
    items.adaptation = AdaptationType::PseudoRandomAdaptation;
    items.minItems = 3;
    items.AddAdaptationParam(PseudoRandomAdaptationParams::itemOccurs, 1);
    items.itemCountMultiplier = 2;
    items.trialCount = 6;
    for (const char* letter : {"a", "e", "i", "o", "u", "s"})
        level->AddContentRawData(letter);
    ApplyFeedbackTestSettings(*level);
    return level;
}

}
