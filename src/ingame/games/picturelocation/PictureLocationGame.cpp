/*
 * Runs a game in which objects lie in the cells of a grid and a trial names an object and the
 * place it belongs to. After Continue, LevelStart clones the cells, puts the objects into random
 * free ones and starts the first trial. An item handles its own pointer events and hands a drop to
 * LocateItem, which moves or swaps objects, judges the result, and then ends the trial or freezes
 * the board for a moment. Items point into the game's vector of cells, and an item's slot and that
 * cell's itemInSlot have to mirror each other.
 */
#include "ingame/games/picturelocation/PictureLocationGame.h"

#include "adaptation/Trial.h"
#include "avatar/BaseAvatar.h"
#include "avatar/PlayerAvatar.h"
#include "avatar/face/AvatarExpressions.h"
#include "avatar/face/EyeFollower.h"
#include "content/GameLevel.h"
#include "core/ResourceList.h"
#include "core/math/CurveFunctions.h"
#include "core/run/Game.h"
#include "core/sound/SoundEngine.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "ingame/trial/TrialEvents.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayedLevels.h"
#include "shell/settings/GameSettings.h"

#include <cmath>

namespace WendraGame {
namespace {

using Background = PictureLocationGame::PictureLocationGameBackground;

// The arrow's loop in seconds: 0.6 at rest on the object, 2 on the way and 1 at the place, so it
// starts anew about every 3.6 seconds.
constexpr float ARROW_REST = 0.6f;
constexpr float ARROW_MOVE = 2;
constexpr float ARROW_PAUSE = 1;
constexpr float CIRCLE_SECONDS = 1.5f;
constexpr float ENDING_SECONDS = 4;
// Compared with a greater-than, so it is the fourth mistake in a trial, not the third, that brings
// the arrow.
constexpr int MISTAKES_BEFORE_TUTORIAL = 3;
// Also compared with a greater-than: a player who has passed the level twice still gets the arrow
// at its start, one who has passed it three times does not.
constexpr int PASSES_WITHOUT_TUTORIAL = 2;

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Picks one of the names at random, so the same list may give another picture on the next call. An
// empty list gives null silently, while a name without a sprite gives null and a warning.
std::shared_ptr<Sprite> PictureOf(const std::vector<std::string>& pictures) {
    if (pictures.empty()) return nullptr;
    const std::string& name = pictures[Random::Index(pictures.size())];
    const std::shared_ptr<Sprite> sprite = ResourceList::Instance().GetSprite(name);
    if (!sprite) Log::Warning("The picture {} was not found", name);
    return sprite;
}

// A trial keeps its object and its place in the same list of items, so this one test by name
// serves for both. Null entries are skipped.
bool NamedBy(const TrialItems& targets, const std::string& name) {
    return std::ranges::any_of(targets, [&](const TrialItemPtr& item) { return item && item->name == name; });
}

}

WENDRA_COMPONENT(PictureLocationGame);
WENDRA_COMPONENT(PictureLocationContents);
WENDRA_COMPONENT(PictureLocationGameItem);

// The grid.

void PictureLocationContents::Describe(Description<PictureLocationContents>& d) {
    d.Field("grid", &PictureLocationContents::grid);
}

void PictureLocationContents::OnCreate() {
    GetComponent<RectTransform>()->sizeChanged.Add(this, &PictureLocationContents::SizeChanged);
}

// Finds the columns and rows that keep cells roughly square, rounding both up so that the grid
// holds at least count cells. For 10 elements on 800 by 600, the root of 600 * 10 / 800 is 2.74,
// so there are 3 rows, and 10 / 3 gives 4 columns: 12 cells. Without elements or without a size
// the answer is {0, 0}, which callers must expect.
glm::ivec2 PictureLocationContents::GuessGridCount(int count) const {
    const Vec2 size = GetComponent<RectTransform>()->Size();
    if (count <= 0 || size.x <= 0 || size.y <= 0) return {0, 0};
    const int rows = static_cast<int>(std::ceil(std::sqrt(size.y * static_cast<float>(count) / size.x)));
    const int columns = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(rows)));
    return {columns, rows};
}

void PictureLocationContents::Fit(int elementCount) {
    const glm::ivec2 cells = GuessGridCount(elementCount);
    if (cells.x <= 0 || cells.y <= 0 || !grid) return;
    const Vec2 size = GetComponent<RectTransform>()->Size();
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = cells.x;
    // The tighter direction decides the side, so square cells fit both ways. With 4 columns and 3
    // rows on 800 by 600 both give 200; on 800 by 450 the height would limit it to 150.
    const float side = std::min(size.y / static_cast<float>(cells.y), size.x / static_cast<float>(cells.x));
    grid->cellSize = Vec2(side);
    Layout::Rebuild(sceneObject);
}

// Fits the grid anew to the cells that are showing. Only direct children are counted, so objects
// lying inside the cells do not add to the number, and with nothing active Fit leaves the grid as
// it is.
void PictureLocationContents::SizeChanged() {
    if (!grid) return;
    int active = 0;
    for (const Ref<SceneObject>& child : sceneObject->Children())
        if (child->ActiveInHierarchy()) ++active;
    Fit(active);
}

// The game.

void PictureLocationGame::Describe(Description<PictureLocationGame>& d) {
    d.Base<BaseTrialGame>();
    d.Field("contentGrid", &PictureLocationGame::contentGrid);
    d.Field("contentFitter", &PictureLocationGame::contentFitter);
    d.Field("BackgroundElement", &PictureLocationGame::BackgroundElement);
    d.Field("ItemElement", &PictureLocationGame::ItemElement);
    d.Field("trialInstructionBack", &PictureLocationGame::trialInstructionBack);
    d.Field("levelCanvas", &PictureLocationGame::levelCanvas);
    d.Field("trialInstruction", &PictureLocationGame::trialInstruction);
    d.Field("SpeechBubble", &PictureLocationGame::SpeechBubble);
    d.Field("blueCircle", &PictureLocationGame::blueCircle);
    d.Field("tutorialArrow", &PictureLocationGame::tutorialArrow);
    d.Field("intro", &PictureLocationGame::intro);
    d.Field("introText", &PictureLocationGame::introText);
    d.Field("hostAvatar", &PictureLocationGame::hostAvatar);
    d.Field("hostEndPosition", &PictureLocationGame::hostEndPosition);
    d.Field("hostMargin", &PictureLocationGame::hostMargin);
    d.Field("correctAnimationTriggers", &PictureLocationGame::correctAnimationTriggers);
    d.Field("wrongAnimationTriggers", &PictureLocationGame::wrongAnimationTriggers);
    d.Field("pickUpSound", &PictureLocationGame::pickUpSound);
    d.Field("putDownSound", &PictureLocationGame::putDownSound);
    d.Field("swapSound", &PictureLocationGame::swapSound);
    d.Operation("ContinueClicked", &PictureLocationGame::ContinueClicked);
}

std::shared_ptr<GameLevel> PictureLocationGame::GetLevelForTesting() {
    auto level = std::make_shared<GameLevel>("PictureLocationGame");
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    level->contentRawData = {"backgrounds=levels/placement_task_backgrounds", "items=levels/placement_task_items"};
    return level;
}

void PictureLocationGame::StartGame() {
    if (hostAvatar) {
        expressions = hostAvatar->GetComponentInChildren<BaseAvatarExpressions>();
        eyes = hostAvatar->GetComponentInChildren<EyeFollower>();
    }
    // Null when the level runs with another adaptation. The intro then appears with an empty text,
    // and LevelStart ends the level once Continue is tapped.
    locationAdaptation = dynamic_cast<PictureLocationGameAdaptation*>(adaptation().get());
    PlaceHost();
    // The two elements are templates: they stay hidden, and LevelStart shows the clones it makes
    // of them.
    SetActive(BackgroundElement, false);
    SetActive(ItemElement, false);
    SetActive(trialInstructionBack, false);
    SetActive(tutorialArrow, false);
    if (introText) introText->text = locationAdaptation ? locationAdaptation->GetIntroText() : std::string();
    if (const Ref<SceneObject> next = intro ? intro->FindChild("Continue") : nullptr)
        if (const Ref<Button> button = next->GetComponent<Button>())
            button->onClick.Add(this, [this] { ContinueClicked(); });
    SetActive(intro, true);
}

/// The host keeps its distance from the screen's left edge, where the board leaves it room on any shape of screen.
void PictureLocationGame::PlaceHost() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera || !hostAvatar) return;
    // Half the view's width is its half height times the aspect. With the camera at 0, a size of 5
    // and an aspect of 1.6 the left edge is at -8, and a margin of 3 puts the host at -5.
    const float left = camera->transform->Position().x - camera->orthographicSize * camera->Aspect();
    for (const Ref<Transform>& part : {hostAvatar->transform, blueCircle ? blueCircle->transform : Ref<Transform>()}) {
        if (!part) continue;
        const Vec3 at = part->Position();
        part->SetPosition({left + hostMargin, at.y, at.z});
    }
}

// Can be reached both by the button listener added in StartGame and by the operation offered to
// the scene, so the flag is set first and makes a second call harmless. Without it the board would
// be built twice.
void PictureLocationGame::ContinueClicked() {
    if (LevelStarted) return;
    LevelStarted = true;
    LevelStart();
    SetActive(intro, false);
}

void PictureLocationGame::LevelStart() {
    if (!locationAdaptation || !contentGrid || !contentFitter || !BackgroundElement || !ItemElement) {
        Log::Error("The picture location game lacks its adaptation or its scene's parts");
        EndLevel();
        return;
    }
    // The backgrounds are copied, so padding and shuffling them here leaves the adaptation's own
    // list alone. The objects are taken by reference, and shuffling them further down reorders the
    // adaptation's list as well.
    std::vector<PictureLocationGameAdaptation::LocationBackgroundPtr> list = locationAdaptation->GetBackgrounds();
    std::vector<PictureLocationGameAdaptation::LocationItemPtr>& levelItems = locationAdaptation->GetLocationItems();
    const int count = static_cast<int>(list.size());
    // The larger of the two numbers sets the grid. With 6 backgrounds and 10 objects on an 800 by
    // 600 board there are 12 cells, and 6 more backgrounds are drawn to fill them.
    const glm::ivec2 cells = contentFitter->GuessGridCount(std::max(count, static_cast<int>(levelItems.size())));
    // Every object needs a place of its own, so the grid is padded to hold them all.
    while (static_cast<int>(list.size()) < cells.x * cells.y) {
        const auto extra = locationAdaptation->GetRandomBackground();
        // With no more backgrounds to draw, the board keeps fewer places than cells, and objects
        // that find none are left out below.
        if (!extra) break;
        list.push_back(extra);
    }
    Random::Shuffle(list);
    backs.reserve(list.size());
    for (const auto& model : list) {
        const Ref<SceneObject> cell = Clone(BackgroundElement, contentGrid->sceneObject);
        cell->name = model->name;
        if (cell->ChildCount() > 0)
            if (const Ref<Image> picture = cell->Children().front()->GetComponent<Image>())
                picture->sprite = PictureOf(model->pictures);
        cell->transform->SetLocalScale(Vec3(1));
        cell->SetActive(true);
        // Objects will hold raw pointers to these entries. All cells are therefore added before
        // the first object is placed, and nothing may be added to the vector or reorder it
        // afterwards.
        backs.push_back({model, cell, nullptr});
    }

    Random::Shuffle(levelItems);
    for (const auto& model : levelItems) {
        // Collected anew for each object, because the LocateItem call at the end of the previous
        // round has filled one more cell.
        std::vector<Background*> free;
        for (Background& back : backs)
            if (!back.itemInSlot) free.push_back(&back);
        if (free.empty()) {
            Log::Error("No place is left for the object {}", model->name);
            continue;
        }
        const Ref<SceneObject> object = Clone(ItemElement, contentGrid->sceneObject->Parent());
        object->name = model->name;
        const Ref<PictureLocationGameItem> item = object->GetComponent<PictureLocationGameItem>();
        // The model has to be set before LocateItem runs, which tells it the background it lies
        // on.
        item->gameModule = this;
        item->itemModel = model;
        const std::shared_ptr<Sprite> picture = PictureOf(model->pictures);
        if (item->itemImage) item->itemImage->sprite = picture;
        if (item->shadowImage) item->shadowImage->sprite = picture;
        items.push_back(item);
        // Placed without judging, and before the first trial is started, since LocateItem turns
        // objects away while a trial is starting or ending.
        LocateItem(free[Random::Index(free.size())], object, false);
    }
    contentFitter->Fit(static_cast<int>(backs.size()));
    PositionTrialInfo();
    PlayLevelInstructionsAndStartTrial(0.2f);
}

/// The hint stretches between the exit button and the score bar, which lie on other canvases: their corners are
/// carried over through the screen.
void PictureLocationGame::PositionTrialInfo() {
    if (!trialInstructionBack || !levelCanvas) return;
    const Ref<RectTransform> panel = trialInstructionBack->GetComponent<RectTransform>();
    const Ref<RectTransform> canvasRect = levelCanvas->GetComponent<RectTransform>();
    if (!panel || !canvasRect) return;
    const Rect area = canvasRect->LocalRect();
    const auto corners = [&](const Ref<RectTransform>& rect) {
        std::vector<Vec2> points;
        const Rect local = rect->LocalRect();
        for (const Vec2& corner :
             {local.Min(), local.Max(), Vec2(local.Min().x, local.Max().y), Vec2(local.Max().x, local.Min().y)})
            points.push_back(canvasRect->ScreenToLocal(rect->LocalToScreen(corner)));
        return points;
    };
    // The margins set in the scene stay in force on a side whose neighbour, exit button or score
    // bar, is not found.
    float left = panel->OffsetMin().x;
    float right = -panel->OffsetMax().x;
    if (const Ref<SceneObject> exit = SceneObject::Find("LevelExitButton"))
        if (const Ref<RectTransform> rect = exit->GetComponent<RectTransform>()) {
            // Starts from the canvas edge and grows to the button's farthest corner. On a canvas
            // from -400 to 400, a button that ends at -300 gives a left margin of 100. A button
            // wholly beyond the edge leaves it at 0.
            left = 0;
            for (const Vec2& corner : corners(rect))
                left = std::max(left, corner.x - area.Min().x);
        }
    if (scoreBarObj() && scoreBarObj()->ChildCount() > 0)
        if (const Ref<RectTransform> rect = scoreBarObj()->Children().front()->GetComponent<RectTransform>()) {
            right = 0;
            for (const Vec2& corner : corners(rect))
                right = std::max(right, area.Max().x - corner.x);
        }
    panel->SetOffsetMin({left, panel->OffsetMin().y});
    // The upper offset is counted inwards as a negative number, so a right margin of 150 is stored
    // as -150, just as it was read with its sign turned above.
    panel->SetOffsetMax({-right, panel->OffsetMax().y});
}

std::optional<TrialItems> PictureLocationGame::GenerateTrial() {
    if (trialInstruction) trialInstruction->text = activeTrial()->textInstruction;
    SetActive(trialInstructionBack, true);
    // Mistakes count for one trial. The reset has to come before ShowTutorial, which reads the
    // counter to decide on the arrow.
    mistakesCount = 0;
    HighlightActiveItems();
    ShowTutorial();
    return activeTrial()->items;
}

bool PictureLocationGame::AcceptsDrops() const {
    const TrialState state = trialBehaviour()->trialState();
    return state != TrialState::Starting && state != TrialState::Ending && state != TrialState::Finished;
}

namespace {

// Silent without a clip or a sound engine, so sounds left unset in the scene need no check by the
// callers.
void PlayEffect(const std::shared_ptr<AudioClip>& clip) {
    if (clip && SoundEngine::HasInstance()) SoundEngine::Instance()->Play(clip, 1, 1);
}

}

void PictureLocationGame::ItemPicked(Ref<PictureLocationGameItem> item) {
    movingItem = std::move(item);
    PlayEffect(pickUpSound);
}

// Puts an object into a cell, swapping it with a movable object that lies there. With checkCorrect
// false it is the first placement, centred at once and not judged; with true it is the child's
// drop, which may end the trial or count as a mistake.
void PictureLocationGame::LocateItem(Background* back, Ref<SceneObject> itemObject, bool checkCorrect) {
    if (!back || !itemObject) return;
    const Ref<PictureLocationGameItem> item = itemObject->GetComponent<PictureLocationGameItem>();
    // A drop that cannot be judged now still puts the item back where it lay, rather than leaving it in the air.
    if (!AcceptsDrops() || (checkCorrect && !activeTrial())) {
        RevertBackToOwnSlot(itemObject);
        return;
    }
    SetActive(tutorialArrow, false);
    // The arrow's path was read when its routine started and no longer fits once objects move, so
    // it is stopped here and started afresh after the drop if it is still wanted.
    TutorialRoutine.Stop();
    TutorialRoutine = {};

    Background* oldSlot = item->slot;
    // This is the dragged object itself when it is dropped on its own cell, hence the repeated
    // comparison with item below.
    const Ref<PictureLocationGameItem> occupant = back->itemInSlot;
    // An object that has found its place is no longer movable and keeps its cell, so the dragged
    // one has to go home.
    if (occupant && !occupant->movable) {
        RevertBackToOwnSlot(itemObject);
        return;
    }

    itemObject->SetParent(back->o, Keep::WorldPose);
    if (!checkCorrect) itemObject->transform->SetLocalPosition(Vec3(0));
    itemObject->transform->SetLocalScale(Vec3(1));
    const Ref<RectTransform> rect = itemObject->GetComponent<RectTransform>();
    // The changes to offsets, anchors and pivot shift the object, so its local position is noted
    // before them and put back for a judged drop.
    const Vec3 at = itemObject->transform->LocalPosition();
    rect->SetOffsetMin(Vec2(0));
    rect->SetOffsetMax(Vec2(0));
    // Anchors from 0 to 1 with zero offsets stretch the object over its whole cell, so it follows
    // when Fit gives the cells another size.
    rect->SetAnchors(Vec2(0), Vec2(1));
    rect->SetPivot(Vec2(0.5f));
    // Judged where it was let go, it glides from there into the middle of its cell.
    if (checkCorrect) itemObject->transform->SetLocalPosition(at);
    itemObject->SetActive(true);

    PlayEffect(occupant && occupant != item ? swapSound : putDownSound);
    // From here to the end of the swap both directions of the link are renewed, item to cell and
    // cell to item. Leaving one out would make a cell seem free or let two objects claim it.
    item->slot = back;
    if (item->itemModel) item->itemModel->SetCurrentlyOnBackground(back->model.get());
    back->itemInSlot = item;
    // The first placement picks empty cells, so a swap comes from a drop. It relies on the dragged
    // object already owning a cell, because the occupant moves into that one.
    if (occupant && occupant != item) {
        occupant->sceneObject->SetParent(oldSlot->o, Keep::WorldPose);
        occupant->transform->SetLocalPosition(Vec3(0));
        occupant->slot = oldSlot;
        // Both places keep their objects: the occupant's model is moved after the dragged one's, so it must not
        // clear the place that the dragged one has just taken.
        if (occupant->itemModel) occupant->itemModel->SetCurrentlyOnBackground(oldSlot->model.get());
        if (item->itemModel) back->model->itemOnSlot = item->itemModel.get();
        oldSlot->itemInSlot = occupant;
    } else if (oldSlot && oldSlot != back) {
        oldSlot->itemInSlot = nullptr;
    }
    if (!checkCorrect) return;

    const TrialItems& targets = activeTrial()->items;
    bool placeOk = NamedBy(targets, back->model->name);
    bool itemOk = item->itemModel && NamedBy(targets, item->itemModel->name);
    const bool fromTarget = oldSlot && NamedBy(targets, oldSlot->model->name);
    Ref<PictureLocationGameItem> placed = item;
    // Covers a swap that solves the trial backwards. Say the apple belongs on the table, but a
    // pear lies there and the apple is on the chair: dragging the pear to the chair sends the
    // apple to the table. The apple then counts as the placed object, and the pear stays free to
    // move.
    if (fromTarget && occupant && occupant != item && occupant->itemModel &&
        NamedBy(targets, occupant->itemModel->name)) {
        placed = occupant;
        itemOk = placeOk = true;
        item->movable = true;
    }

    // Tested before the case of an object dropped on its own cell, so an object that chance has
    // already put on its place is accepted when it is picked up and dropped there again.
    if (itemOk && placeOk) {
        if (expressions) expressions->SetRandomHappyExpression(EXPRESSION_SECONDS);
        PlayAvatarReaction(true);
        back->model->usedUp = true;
        UpdateTrialResult(true);
        CorrectClicked(placed->sceneObject, 1, {.highlight = true, .changeExpression = true});
        trialBehaviour()->EndTrial();
        placed->movable = false;
        // Has to be set before CorrectClick frees the board again, because SetMovable passes over
        // objects that are done. Otherwise the placed object could be dragged away in a later
        // trial.
        placed->done = true;
        placed->SetSelectable(false);
        if (const Ref<AnimationPlayer> player = placed->GetComponent<AnimationPlayer>()) player->Play("correct");
        StartRoutine(CorrectClick(placed));
        return;
    }
    // Neither of these is a mistake: putting an object back where it lay, or clearing the
    // asked-for place of whatever lies on it. The board is not frozen, and the trial goes on.
    if (back == oldSlot || fromTarget) {
        HighlightActiveItems();
    } else {
        // A wrongly placed object is not sent back but stays in the cell where it was dropped.
        ++mistakesCount;
        if (expressions) expressions->SetRandomSadExpression(EXPRESSION_SECONDS);
        PlayAvatarReaction(false);
        UpdateTrialResult(false);
        WrongClicked(itemObject, {.highlight = true, .changeExpression = true});
        if (const Ref<AnimationPlayer> player = item->GetComponent<AnimationPlayer>()) player->Play("wrong");
        StartRoutine(AfterWrong());
        // Object and place are joined by a bar, so an apple dropped on the chair is reported as
        // "apple|chair".
        itemEvents().TrialSelectedEvent.Raise(
            (item->itemModel ? item->itemModel->name : std::string()) + "|" + back->model->name, false);
        // The freeze is lifted by the AfterWrong routine started above, which first waits out its
        // time.
        SetMovable(false, true, Color(WRONG_TINT, WRONG_TINT, WRONG_TINT, 1));
    }
    ShowTutorial();
}

// Passes over objects that are done, so they stay fixed through each freeze and release. The glow
// is not touched here, and callers that free the board follow up with HighlightActiveItems.
void PictureLocationGame::SetMovable(bool movable, bool tint, Color color) {
    for (const Ref<PictureLocationGameItem>& item : items) {
        if (!item || item->done) continue;
        if (tint) item->Tint(color);
        item->movable = movable;
    }
}

// Returns an object to the cell it still owns. This works because dragging changes its parent but
// not its slot. An object without a cell stays where it is, and the glows are refreshed in either
// case.
void PictureLocationGame::RevertBackToOwnSlot(Ref<SceneObject> itemObject) {
    if (!itemObject) return;
    const Ref<PictureLocationGameItem> item = itemObject->GetComponent<PictureLocationGameItem>();
    if (item && item->slot && item->slot->o) {
        itemObject->SetParent(item->slot->o, Keep::WorldPose);
        itemObject->transform->SetLocalPosition(Vec3(0));
        PlayEffect(putDownSound);
    }
    HighlightActiveItems();
}

Routine PictureLocationGame::CorrectClick(Ref<PictureLocationGameItem> item) {
    // The place is read from the object's own slot and not from the drop, so it is also right
    // after a swap that brought the object home from the other side.
    itemEvents().TrialSelectedEvent.Raise((item->itemModel ? item->itemModel->name : std::string()) + "|" +
                                              (item->slot ? item->slot->model->name : ""),
                                          true);
    for (const Ref<PictureLocationGameItem>& each : items)
        if (each) each->movable = false;
    co_await Seconds(RIGHT_FREEZE_SECONDS);
    if (item && item->shadowImage) item->shadowImage->sceneObject->SetActive(false);
    // The tint is left alone, since a right answer did not darken the objects.
    SetMovable(true, false, Color::WHITE);
    HighlightActiveItems();
}

Routine PictureLocationGame::AfterWrong() {
    co_await Seconds(WRONG_FREEZE_SECONDS);
    SetMovable(true, true, Color::WHITE);
    HighlightActiveItems();
}

void PictureLocationGame::HighlightActiveItems() {
    for (const Ref<PictureLocationGameItem>& item : items)
        if (item) item->SetSelectable(item->movable);
}

void PictureLocationGame::StopHighlightingItems() {
    for (const Ref<PictureLocationGameItem>& item : items)
        if (item) item->SetSelectable(false);
}

Ref<Animator> PictureLocationGame::HostAnimator() {
    // Looked up on first use and then kept. While none is found, the search is repeated at the
    // next call.
    if (!avatarAnimator && hostAvatar) avatarAnimator = hostAvatar->GetComponentInChildren<Animator>();
    return avatarAnimator;
}

void PictureLocationGame::PlayAvatarReaction(bool answerCorrect) {
    const Ref<Animator> animator = HostAnimator();
    const std::vector<std::string>& triggers = answerCorrect ? correctAnimationTriggers : wrongAnimationTriggers;
    if (!animator || triggers.empty()) return;
    const std::string& trigger = triggers[Random::Index(triggers.size())];
    animator->ResetTrigger(trigger);
    animator->SetTrigger(trigger);
}

// Finds the trial's object by name, or null without a trial or a match. What it returns has a
// model, so callers read its name without a check.
Ref<PictureLocationGameItem> PictureLocationGame::TargetItem() const {
    if (!activeTrial()) return nullptr;
    for (const Ref<PictureLocationGameItem>& item : items)
        if (item && item->itemModel && NamedBy(activeTrial()->items, item->itemModel->name)) return item;
    return nullptr;
}

// If several cells bear the name, the last one is returned, so the arrow points there, whereas
// LocateItem accepts a drop on any of them.
Background* PictureLocationGame::TargetBack() {
    if (!activeTrial()) return nullptr;
    Background* found = nullptr;
    for (Background& back : backs)
        if (NamedBy(activeTrial()->items, back.model->name)) found = &back;
    return found;
}

void PictureLocationGame::ShowTutorial() {
    TutorialRoutine.Stop();
    TutorialRoutine = {};
    const int passed = PlayerHandler::CurrentPlayer()
                           ? PlayerHandler::CurrentPlayer()->playedLevels()->GetTimesPassed(currentLevel())
                           : 0;
    // With up to three mistakes the arrow is for beginners: it shows while the level has been
    // passed at most twice and no trial of this run was right. After a first right answer it stays
    // away until the fourth mistake in a trial, which brings it for everyone.
    if (mistakesCount <= MISTAKES_BEFORE_TUTORIAL && (passed > PASSES_WITHOUT_TUTORIAL || correctTrialsInLevel() > 0))
        return;
    const Ref<PictureLocationGameItem> targetItem = TargetItem();
    const Background* targetBack = TargetBack();
    if (!targetItem || !targetBack || !tutorialArrow) return;
    Log::Info("Tutorial: {} -> {}", targetItem->itemModel->name, targetBack->model->name);
    TutorialRoutine = StartRoutine(MoveArrow(targetItem, targetBack->o));
}

// Moves the arrow from object to place over and over until its handle is stopped. Both ends are
// read once, at the start, so the routine has to be started again after objects have moved.
Routine PictureLocationGame::MoveArrow(Ref<PictureLocationGameItem> targetItem, Ref<SceneObject> targetBack) {
    const Vec3 from = targetItem->transform->Position();
    const Vec3 to = targetBack->transform->Position();
    const Vec3 middle(0);
    // The handles lie a tenth of the way towards the world's origin, which bends the path slightly
    // inwards. From an x of -5 the handle is at -4.5.
    const Vec3 fromHandle = from * 0.9f + middle * 0.1f;
    const Vec3 toHandle = to * 0.9f + middle * 0.1f;
    tutorialArrow->transform->SetPosition(from);
    tutorialArrow->SetActive(true);
    while (true) {
        tutorialArrow->transform->SetPosition(from);
        co_await Seconds(ARROW_REST);
        // Advances by unscaled time, so the glide keeps its pace when the game's time scale
        // changes.
        for (float elapsed = 0; elapsed < ARROW_MOVE; elapsed += Time::unscaledDeltaTime) {
            tutorialArrow->transform->SetPosition(
                BezierUtil::GetBezierPoint(from, fromHandle, toHandle, to, elapsed / ARROW_MOVE));
            co_await NextFrame();
        }
        co_await Seconds(ARROW_PAUSE);
    }
}

Routine PictureLocationGame::PlayEndingAnimationRoutine() {
    // A skipped level ends without the dance and without the four seconds of waiting.
    if (levelWasSkipped()) co_return;
    SetActive(tutorialArrow, false);
    TutorialRoutine.Stop();
    if (const Ref<Animator> animator = HostAnimator()) animator->SetTrigger("Dance");
    if (eyes && Camera::Main()) eyes->lookAt = Camera::Main()->transform;
    SetActive(SpeechBubble, false);
    // Runs alongside and is not awaited. It takes 1.5 seconds, well within the wait at the end of
    // this routine.
    StartRoutine(MoveBlueCircle());
    PlayVictorySequence(true, nullptr, "Dance", true);
    co_await Seconds(ENDING_SECONDS);
}

Routine PictureLocationGame::MoveBlueCircle() {
    if (!blueCircle || !hostAvatar) co_return;
    const Vec3 circleAt = blueCircle->transform->Position();
    // The circle and the host each keep their own depth, so their order in front of one another
    // does not change when they meet at the same spot.
    TweenPosition(blueCircle->transform, {hostEndPosition.x, hostEndPosition.y, circleAt.z}, CIRCLE_SECONDS)
        .Ease(Ease::QuadInOut);
    const Vec3 hostAt = hostAvatar->transform->Position();
    TweenPosition(hostAvatar->transform, {hostEndPosition.x, hostEndPosition.y, hostAt.z}, CIRCLE_SECONDS)
        .Ease(Ease::QuadInOut);
    // Taken once from the size at the start: a circle of 3 by 3 flattens to 6 by 1.8. Read inside
    // the loop, the target would run away from the growing size.
    const Vec2 target = blueCircle->size * Vec2(2, 0.6f);
    Vec2 velocity(0);
    for (float remaining = CIRCLE_SECONDS; remaining > 0; remaining -= Time::deltaTime) {
        // The time left serves as the smoothing time, so the change speeds up towards the end and
        // closes in on its target as the two moves finish. The loop's condition keeps that time
        // above zero.
        blueCircle->size = Math::SmoothDamp(blueCircle->size, target, velocity, remaining, Time::deltaTime, 1000);
        co_await NextFrame();
    }
}

void PictureLocationGame::UpdateGame() {}

void PictureLocationGame::OnPauseInternal(bool paused, PauseCause) {
    if (trialInstruction) trialInstruction->SetEnabled(!paused);
}

// Gives a line such as "apple -> table". A half that is not found is left out, and without a trial
// the text is empty.
std::string PictureLocationGame::GetTrialInfoString() {
    const Ref<PictureLocationGameItem> item = TargetItem();
    const Background* back = TargetBack();
    std::string info;
    if (item) info = item->itemModel->name + " -> ";
    if (back) info += back->model->name;
    return info;
}

// Measures in the plane, with squared distances, which order the cells just as true ones would.
// There is no limit to the distance, so a drop far outside the board still lands in the nearest
// cell. Null comes back only when there are no cells.
Background* PictureLocationGame::NearestSlot(Vec3 worldPoint) {
    Background* nearest = nullptr;
    float best = 0;
    for (Background& back : backs) {
        const Ref<RectTransform> rect = back.o->GetComponent<RectTransform>();
        const Vec3 middle = PictureLocationGameItem::GetWorldMiddle(*rect);
        const float distance = glm::dot(Vec2(middle - worldPoint), Vec2(middle - worldPoint));
        if (!nearest || distance < best) {
            nearest = &back;
            best = distance;
        }
    }
    return nearest;
}

// The items.

void PictureLocationGameItem::Describe(Description<PictureLocationGameItem>& d) {
    d.Field("itemImage", &PictureLocationGameItem::itemImage);
    d.Field("shadowImage", &PictureLocationGameItem::shadowImage);
    d.Field("selectedItemHighlight", &PictureLocationGameItem::selectedItemHighlight);
}

void PictureLocationGameItem::OnStart() {
    movable = true;
    canvas = GetComponentInParent<Canvas>();
    // Without this layer an object cannot follow the pointer, as MoveToCursorPosition stops before
    // moving it.
    if (const Ref<SceneObject> layer = SceneObject::Find("DraggingLayer"))
        draggingLayer = layer->GetComponent<RectTransform>();
}

// Remembers which pointer pressed the object and where on it. The handlers below compare the
// pointer, so a second finger cannot take over a drag that is under way.
void PictureLocationGameItem::OnPointerDown(PointerEvent& event) {
    if (dragging || !movable) return;
    dragPointerID = event.pointerId;
    const Ref<RectTransform> rect = GetComponent<RectTransform>();
    dragOffset = rect->ScreenToLocal(event.position);
}

void PictureLocationGameItem::OnBeginDrag(PointerEvent& event) {
    // Whether it may move is asked again, since the board can be frozen between the press and the
    // start of the drag.
    if (event.pointerId != dragPointerID || !movable) return;
    dragging = true;
    if (gameModule) gameModule->ItemPicked(this);
}

void PictureLocationGameItem::OnDrag(PointerEvent& event) {
    if (!dragging) return;
    // A real drag takes over from carrying by click, so the release is handled by OnEndDrag and
    // not by OnUpdate as well.
    draggingByClicking = false;
    if (event.pointerId == dragPointerID && event.dragging && movable) MoveToCursorPosition(event.position);
}

void PictureLocationGameItem::OnEndDrag(PointerEvent& event) {
    if (dragging && event.pointerId == dragPointerID) DropDown(event.position);
}

void PictureLocationGameItem::OnPointerUp(PointerEvent& event) {
    if (event.pointerId == dragPointerID && !event.dragging && gameModule) gameModule->HighlightActiveItems();
}

// Starts the second way of moving an object: a click picks it up, and a later release of the
// button, seen in OnUpdate, puts it down.
void PictureLocationGameItem::OnPointerClick(PointerEvent& event) {
    if (event.pointerId != dragPointerID || event.dragging || !movable || !gameModule) return;
    // The release that puts an object down can also arrive as a click on it. The frame check keeps
    // that click from picking the object up again at once.
    if (gameModule->GetPickedItem() || draggingByClicking || droppedOnFrame >= Time::frameCount) return;
    pickedOnFrame = Time::frameCount;
    draggingByClicking = true;
    // Carried by click, the object hangs on the pointer by its pivot and not by the point that was
    // pressed.
    dragOffset = Vec2(0);
    gameModule->ItemPicked(this);
}

void PictureLocationGameItem::OnUpdate() {
    // A pause breaks off either kind of carrying and sends the object home unjudged, so it costs
    // no mistake. ItemDropped comes last and tells the game that nothing is held any more.
    if (Game::Paused()) {
        if (dragging || draggingByClicking) {
            draggingByClicking = dragging = false;
            if (gameModule) {
                gameModule->RevertBackToOwnSlot(sceneObject);
                gameModule->ItemDropped();
            }
        }
        return;
    }
    // Draws the object to the middle of its parent, which gives the glide after a drop. It is left
    // out while dragging, when the pointer sets the position, and at a zero frame time, which
    // would also make the smoothing time zero.
    if (!dragging && Time::deltaTime > 0)
        transform->SetLocalPosition(
            Math::SmoothDamp(transform->LocalPosition(), Vec3(0), velocity, Time::deltaTime * 2, Time::deltaTime));
    // The frame check keeps the release that belongs to the picking click from dropping the object
    // in that same frame.
    if (pickedOnFrame < Time::frameCount && draggingByClicking &&
        (Input::GetMouseButtonUp(0) || Input::GetMouseButtonUp(1))) {
        draggingByClicking = false;
        DropDown(Input::MousePosition());
    }
    const bool mobile = Platform::IsMobile();
    // On a mobile device a tapped object stays in its cell with a highlight, and the next tap says
    // where it goes. Elsewhere it follows the mouse until the next release.
    if (selectedItemHighlight) selectedItemHighlight->SetActive(mobile && draggingByClicking);
    if (!mobile && draggingByClicking) MoveToCursorPosition(Input::MousePosition());
}

void PictureLocationGameItem::MoveToCursorPosition(Vec2 pointer) {
    if (gameModule && gameModule->eyes) gameModule->eyes->lookAtPosition = transform->Position();
    if (!draggingLayer) return;
    const Ref<RectTransform> rect = GetComponent<RectTransform>();
    if (sceneObject->Parent() != draggingLayer->sceneObject) {
        // Out of its cell it keeps the cell's size, which its stretched anchors would otherwise trade for the layer's.
        const Vec2 size = rect->Size();
        sceneObject->SetParent(draggingLayer->sceneObject, Keep::WorldPose);
        // Changing anchors and size shifts the object, so its position is noted and restored, or
        // it would jump as it leaves the cell.
        const Vec3 at = transform->LocalPosition();
        rect->SetAnchors(Vec2(0.5f), Vec2(0.5f));
        rect->SetSize(size);
        transform->SetLocalPosition(at);
    }
    // The point that was pressed stays under the pointer.
    const Vec3 offset = transform->TransformVector(Vec3(dragOffset, 0));
    transform->SetPosition(draggingLayer->ScreenToWorld(pointer) - offset);
}

// Ends either kind of carrying. The object is moved to the pointer first, because the cell is
// chosen by the object's middle at its final spot. Glows go out before LocateItem, which may light
// them again, and ItemDropped follows when the move has been settled.
void PictureLocationGameItem::DropDown(Vec2 pointer) {
    MoveToCursorPosition(pointer);
    droppedOnFrame = Time::frameCount;
    dragging = false;
    if (!gameModule) return;
    gameModule->StopHighlightingItems();
    PictureLocationGame::PictureLocationGameBackground* back =
        gameModule->NearestSlot(GetWorldMiddle(*GetComponent<RectTransform>()));
    gameModule->LocateItem(back, sceneObject, true);
    gameModule->ItemDropped();
}

// The average of the four corners, which does not depend on the pivot: corners at x 1, 1, 3 and 3
// give 2. Depth is set to 0.
Vec3 PictureLocationGameItem::GetWorldMiddle(const RectTransform& rect) {
    Vec3 sum(0);
    for (const Vec3& corner : rect.WorldCorners())
        sum += corner;
    return Vec3(sum.x / 4, sum.y / 4, 0);
}

void PictureLocationGameItem::Tint(Color color) {
    if (itemImage) itemImage->color = color;
}

// Switches the glow alone and leaves movable as it is, so whether an object can be picked up does
// not depend on this call. An object without a child named "Glow" is passed over.
void PictureLocationGameItem::SetSelectable(bool selectable) {
    if (const Ref<SceneObject> glow = sceneObject->FindChild("Glow")) glow->SetActive(selectable);
}

}
