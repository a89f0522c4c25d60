// Setting the game up, and building each trial.
#include "ingame/games/writing/BaseWritingGame.h"

#include "adaptation/Trial.h"
#include "core/LaunchConfig.h"
#include "core/ResourceList.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/physics/Joint2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/Layers.h"
#include "ingame/games/writing/WordFormifyTool.h"
#include "ingame/games/writing/WordRow.h"
#include "ingame/games/writing/WritingTestLevels.h"
#include "ingame/instructions/SoundInstructor.h"
#include "ingame/items/ItemTextResizer.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/items/factories/PositioningItemFactory.h"
#include "ingame/items/objects/BaseTrialObject.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ui/layout/ResolutionChange.h"
#include "ui/objects/GameObjectExtensions.h"
#include "ui/visuals/scenery/StillBackdrop.h"

namespace WendraGame {
namespace {

using namespace GameObjectExtensions;

// Logical heights of the slot row and of the first line of choices. Further lines of choices go
// down from 0.1 into the 0.5 between the two.
constexpr float SLOT_Y_POSITION = -0.4f;
constexpr float CHOICE_Y_POSITION = 0.1f;
constexpr const char* SLOT_HOLDER_NAME = "SlotHolder";
/// In world units.
constexpr float BOARD_MARGIN = 0.2f;

}

WENDRA_COMPONENT(BaseWritingGame);

void BaseWritingGame::Describe(Description<BaseWritingGame>& d) {
    d.Base<BaseTrialGame>();
    d.Field("slotTemplate", &BaseWritingGame::slotTemplate);
    d.Field("slotHolder", &BaseWritingGame::slotHolder);
    d.Field("board", &BaseWritingGame::board);
    d.Field("stillRoots", &BaseWritingGame::stillRoots);
    d.Field("applyButton", &BaseWritingGame::applyButton);
    d.Field("iconBackground", &BaseWritingGame::iconBackground);
    d.Field("placeSound", &BaseWritingGame::placeSound);
    d.Field("previewBlockColor", &BaseWritingGame::previewBlockColor);
    d.Field("playWrongWordSound", &BaseWritingGame::playWrongWordSound);
    d.Field("applyAnswerAutomatically", &BaseWritingGame::applyAnswerAutomatically);
    d.Operation("ApplyButtonPressed", &BaseWritingGame::ApplyButtonPressed);
}

void BaseWritingGame::SetUpGame() {
    if (!currentLevel()) return;
    trialItemsLayer = Layers::Index("Trial Items");
    slotItemsLayer = Layers::Index("Clipped");
    previousAspectRatio = Camera::Main()->Aspect();

    rightToLeft = GetModuleParam(ModuleParams::RightToLeft, false);
    lockCorrectWordParts = GetModuleParam(ModuleParams::lockCorrectWordParts, true);
    // The field's own value is passed as the default, so what the scene has set holds unless the
    // level says otherwise. The same goes for applyAnswerAutomatically.
    playWrongWordSound = GetModuleParam(ModuleParams::playWrongWordSound, playWrongWordSound);
    applyAnswerAutomatically = GetModuleParam(ModuleParams::applyAnswerAutomatically, applyAnswerAutomatically);
    applyButton->sceneObject->SetActive(!applyAnswerAutomatically);
    SetApplyButtonPressable(false);

    if (playWrongWordSound) LoadFeedbackSounds();
    const std::string letsPlay = GetModuleParam(ModuleParams::letsPlaySound, "");
    // Left unset when the level names no such sound; SpeakWord then goes straight to the
    // instruction.
    if (!letsPlay.empty()) letsplaySound = BaseSoundEngine::LoadClip(letsPlay);
}

void BaseWritingGame::BackgroundSceneLoaded() {
    // The stage and the sign stand on the background scene's backdrop, and are painted into its picture with it.
    if (const Ref<StillBackdrop> backdrop = FindComponent<StillBackdrop>())
        backdrop->roots.insert(backdrop->roots.end(), stillRoots.begin(), stillRoots.end());
    BaseTrialGame::BackgroundSceneLoaded();
}

void BaseWritingGame::LoadFeedbackSounds() {
    correctInstruction = SoundInstructor::CreateInstruction(InstructionSound::wordFormCorrect);
    wrongSoundInstructionPart1 = SoundInstructor::CreateInstruction(InstructionSound::WFButYouWrote);
    wrongSoundInstructionPart2 = SoundInstructor::CreateInstruction(InstructionSound::WFCorrectWordWas);
    wrongSoundCannotPlayWord = SoundInstructor::CreateInstruction(InstructionSound::WFNotQuite);
    // The second part also stands in when the instruction for an unplayable word could not be
    // made.
    if (!wrongSoundCannotPlayWord) wrongSoundCannotPlayWord = wrongSoundInstructionPart2;
}

void BaseWritingGame::OnEnable() {
    BaseTrialGame::OnEnable();
    ResolutionChange::Instance().AttachListener(this, &BaseWritingGame::ResolutionChanged, true);
}

void BaseWritingGame::OnDisable() {
    ResolutionChange::DetachListener(this, &BaseWritingGame::ResolutionChanged);
    BaseTrialGame::OnDisable();
}

// The steps depend on each other. The model becomes the target before the parts are ordered, the
// blocks exist before they are counted, and the slots give the scale that both the pre-placed
// parts and the choices are drawn at. Interaction is allowed last, when everything is in place.
std::optional<TrialItems> BaseWritingGame::GenerateTrial() {
    trialStartTime = Time::realTime;
    applyButton->sceneObject->SetActive(!applyAnswerAutomatically);
    SetApplyButtonPressable(false);
    // The tool gets the trial first, so the loop below reads the items as it leaves them.
    WordFormifyTool::WordFormifyTrial(activeTrial());

    TrialItemPtr model;
    TrialItems parts;
    for (const TrialItemPtr& item : activeTrial()->items) {
        if (item->itemType == ItemType::MODEL) model = item;
        if (item->itemType == ItemType::PREVIEW) item->canClick = false;
        // Parts are the blocks that make up the word, whether pre-placed or chosen by the child.
        // Other blocks on the board are extras and count only in the layout.
        if (item->itemType == ItemType::PREVIEW || item->itemType == ItemType::SELECTION) parts.push_back(item);
    }
    // The trial must contain a MODEL item. It has to be marked before FindPartsOrder, which reads
    // the word through firstTarget.
    model->SetTarget(true);
    FindPartsOrder(parts);
    SpeakWord(*model);

    const std::shared_ptr<Sprite> icon = CreateBlocks();
    // A copy of all the blocks, so that the counts and the common text size include the pre-placed
    // ones even if choiceObjects changes while they are put into slots.
    const std::vector<Block> blocks = choiceObjects;
    const int partCount = static_cast<int>(parts.size());
    const int slotCount = partCount + (icon ? 1 : 0);
    const int previews = static_cast<int>(std::ranges::count(parts, ItemType::PREVIEW, &TrialItem::itemType));
    // Take a word of three parts, one of them pre-placed, with an icon and five blocks in all:
    // four slots, two extra blocks and four blocks left to lay out as choices.
    const WritingLayout layout = WritingLayout::Fitting(slotCount, static_cast<int>(blocks.size()) - partCount,
                                                        static_cast<int>(blocks.size()) - previews);
    const float scale = LayOutSlots(slotCount, layout.width, icon);
    PlacePreviewParts(scale);
    LayOutChoices(layout, scale);
    ItemTextResizer::NormalizeTextSize(blocks);

    if (std::ranges::count(activeTrial()->items, ItemType::POSTVIEW, &TrialItem::itemType) > 0)
        throw NotSupportedException("postviewitems not implemented");
    AllowInteraction = true;
    return activeTrial()->items;
}

std::string BaseWritingGame::TargetWord() const {
    // Hyphens in the model's text are dropped, so "trac-tor" is matched against its parts as
    // "tractor".
    return Text::Replace(activeTrial()->firstTarget()->PlainText(), "-", "");
}

void BaseWritingGame::FindPartsOrder(const TrialItems& parts) {
    correctPartsOrder = WordFormifyTool::SortCorrectItemOrder(TargetWord(), parts, 0);
    // Without a full order the trial still goes on: the names of the parts are logged and
    // correctPartsOrder stays empty.
    if (!correctPartsOrder) {
        std::vector<std::string> names;
        for (const TrialItemPtr& part : parts)
            names.push_back(part->ToString());
        return Log::Warning("Didn't find correct order for items:{}", Text::Join(",", names));
    }

    // Of two equal letters, the pre-placed one must stand where the content put it.
    TrialItems& order = *correctPartsOrder;
    // For "anna" with the first letter pre-placed, the order found may have that item last. Its
    // originalIndex is 0, so it changes places with the item at the front, and the word still
    // reads the same. A place outside the order is left alone.
    for (TrialItemPtr& part : order) {
        const int place = part->originalIndex;
        if (part->itemType == ItemType::PREVIEW && place >= 0 && place < std::ssize(order))
            std::swap(part, order[place]);
    }
}

void BaseWritingGame::SpeakWord(TrialItem& model) {
    // The word's own sound becomes the instruction only if the content gave none. The folder is
    // set before InitItemSound so that it is known when the sound is looked up.
    if (!activeTrial()->HasInstructions()) {
        model.SetSoundFolder(levelSettings().trialSettings.soundFolder);
        model.InitItemSound(true);
        activeTrial()->AddSoundInstruction(model.itemSounds);
        if (!model.HasItemSound()) Log::Warning("Could not find sound for {}", model.PlainText());
    }
    if (!letsplaySound) return PlayTrialInstruction();
    const auto speak = [this] {
        // By the time the opening sound has played, the trial may be over, and then there is
        // nothing to instruct.
        if (activeTrial()) PlayTrialInstruction();
    };
    trialSoundEngine()->QueueSound(letsplaySound, {.playedListener = speak, .allowToQueueUpToCount = 0});
}

// Sorts the trial's items by use: INSTRUCTION is kept aside, MODEL gives only its picture, and the
// rest become blocks through a temporary trial. The result is null when the model has no image,
// and the row then gets no icon slot.
std::shared_ptr<Sprite> BaseWritingGame::CreateBlocks() {
    std::shared_ptr<Sprite> icon;
    Trial shown;
    // Cleared first, so that an instruction from an earlier trial does not stay on when this one
    // has none.
    Instruction = nullptr;
    for (const TrialItemPtr& item : activeTrial()->items) {
        if (item->itemType == ItemType::INSTRUCTION)
            Instruction = item;
        else if (item->itemType != ItemType::MODEL)
            shown.AddItem(item);
        else if (!item->image.empty())
            icon = ResourceList::Instance().GetSprite(item->image);
    }

    const Ref<SpriteItemFactory> factory = trialItemFactory().As<SpriteItemFactory>();
    if (!factory) throw InvalidCastException("The writing game needs a SpriteItemFactory");
    choiceObjects.clear();
    lastChosenObjects.clear();
    for (const Ref<BaseTrialObject>& object :
         factory->GenerateLineTrial(shown, 0, itemBehaviour()->ClickListener(), true)) {
        const Block block = object.As<WordFormingItem>();
        if (!block) throw InvalidCastException("The writing game's blocks must be WordFormingItems");
        InitBlockItem(block, *block->Item());
        // The list was emptied above, so its size numbers the blocks 0, 1, 2 and gives each its
        // own drawing order.
        block->SetDefaultSortingOrder(static_cast<int>(choiceObjects.size()));
        choiceObjects.push_back(block);
    }
    return icon;
}

// Sets the state that play can change, such as the slot flag, layer and colour, so that a block
// used before starts like a new one.
void BaseWritingGame::InitBlockItem(Block block, const TrialItem& item) {
    block->baseWritingGame = this;
    block->SetEnabled(true);
    block->partText = item.PlainText();
    block->inSlot = false;
    block->sceneObject->layer = trialItemsLayer;
    block->Drop();
    block->rb2D->drag = 1;
    block->SetBackSprite(block->baseSprite);
    block->SetBackSpriteColor(item.itemType == ItemType::PREVIEW ? previewBlockColor : Color::WHITE);
}

// Returns the scale that makes a slot as wide as the layout asks; the blocks get it too, so that
// they fit the slots. With a count of zero it stays 1.
float BaseWritingGame::LayOutSlots(int count, float width, const std::shared_ptr<Sprite>& icon) {
    if (!slotHolder) slotHolder = FindOrCreateGameObject(SLOT_HOLDER_NAME);
    SetLogicalPosition(slotHolder, 0, SLOT_Y_POSITION);
    answerSlots.clear();
    // ResolutionChanged scales relative to this value, so it must be the aspect the row is laid
    // out for.
    previousAspectRatio = Camera::Main()->Aspect();

    const WordRow row{count, width};
    float scale = 1;
    for (int index = 0; index < count; ++index) {
        // The icon takes the first place in the row but is no answer slot. With an icon and a
        // count of four, answerSlots holds three, and its index 0 is the second place.
        const bool showsIcon = icon && index == 0;
        const Ref<Slot> slot = CreateSlot(slotHolder, showsIcon);
        if (index == 0) {
            // The slot is measured at scale 1, because a pooled one still has the scale of its
            // last use. A slot 0.2 wide for a layout width of 0.1 gives 0.5.
            slot->transform->SetUniformScale(1);
            scale = width / GetLogicalWidth(slot->sceneObject);
        }
        slot->transform->SetUniformScale(scale);
        SetLogicalPosition(slot->sceneObject, row.X(index), 0);
        if (showsIcon)
            ShowIcon(slot, icon);
        else
            answerSlots.push_back(slot);
    }
    answer.assign(answerSlots.size(), nullptr);

    // The margin is added after the scaling; ResolutionChanged takes it off and puts it back in
    // the same way.
    if (board) board->size = Vec2(row.Length(), width) * previousAspectRatio + BOARD_MARGIN;
    return scale;
}

// An inactive slot in the pool counts as free. The icon's slot neither comes from the pool nor
// enters it, since ShowIcon changes its sprite and adds a child, which must not turn up in an
// answer slot.
Ref<Slot> BaseWritingGame::CreateSlot(Ref<SceneObject> parent, bool ignorePool) {
    const auto unused = std::ranges::find_if(slotPool, [](Ref<Slot> slot) { return !slot->sceneObject->ActiveSelf(); });
    const bool reuse = !ignorePool && unused != slotPool.end();
    const Ref<Slot> slot = reuse ? *unused : Clone(slotTemplate, parent);
    if (!reuse && !ignorePool) slotPool.push_back(slot);

    InitSlot(slot);
    return slot;
}

void BaseWritingGame::InitSlot(Ref<Slot> slot) {
    slot->sceneObject->SetActive(true);
    slot->SetAttachedBlock(nullptr);
    slot->SetShowBackground(true);
}

void BaseWritingGame::ShowIcon(Ref<Slot> slot, const std::shared_ptr<Sprite>& icon) {
    // The icon's slot is not in answerSlots, so it is remembered here for ResolutionChanged to
    // scale.
    iconHolder = slot->sceneObject;
    iconHolder->GetComponent<SpriteRenderer>()->sprite = iconBackground;
    AddIcon(iconHolder, icon);
}

Ref<SpriteRenderer> BaseWritingGame::AddIcon(Ref<SceneObject> card, const std::shared_ptr<Sprite>& icon) {
    constexpr float SHARE_OF_CARD = 0.75f;
    const Ref<SceneObject> object = SceneObject::Create("icon", card);
    // The layer and sorting layer are taken from the card so that the picture is drawn together
    // with it.
    object->layer = card->layer;
    const Ref<SpriteRenderer> picture = object->AddComponent<SpriteRenderer>();
    picture->sprite = icon;
    picture->sortingLayer = card->GetComponent<SpriteRenderer>()->sortingLayer;
    picture->sortingOrder = 4;
    // The longer side comes to 0.75 and the proportions stay: a picture of 3 by 1.5 gets a scale
    // of 0.25 and shows as 0.75 by 0.375.
    object->transform->SetUniformScale(SHARE_OF_CARD / std::max(picture->ShownSize().x, picture->ShownSize().y));
    return picture;
}

void BaseWritingGame::PlacePreviewParts(float scale) {
    for (size_t index = 0; index < answerSlots.size(); ++index) {
        const TrialItemPtr part = PartForSlot(index);
        // Slots without a known part, or with one the child has to find, stay empty.
        if (!part || part->itemType != ItemType::PREVIEW) continue;
        const Block block = FindBlock(part);
        const Ref<Slot> slot = answerSlots[index];
        // Goes before the move into the slot, so that the block has the slot's size and its home
        // is there, not among the choices.
        PositionItem(block, GetLogicalPositionX(slot->sceneObject), SLOT_Y_POSITION, scale);
        MoveToAnswerSlot(block, static_cast<int>(index), false, false);
        block->Lock();
        slot->SetEnabled(false);
        slot->SetShowBackground(false);
    }
}

void BaseWritingGame::LayOutChoices(const WritingLayout& layout, float scale) {
    // A block is as high as it is wide.
    const float lineHeight = layout.width * Camera::Main()->Aspect() + WordRow::GAP;
    // A width times the aspect gives the same length as a share of the height. For a width of 0.1
    // and an aspect of 1.5, the second line sits 0.15 plus the gap below the first.
    for (int index = 0; index < std::ssize(choiceObjects); ++index)
        PositionItem(choiceObjects[index], layout.X(index), CHOICE_Y_POSITION - layout.Line(index) * lineHeight, scale);
}

void BaseWritingGame::PositionItem(Block block, float x, float y, float scale) {
    block->transform->SetUniformScale(scale);
    SetLogicalPosition(block->sceneObject, x, y);
    // Read back after the move, since home is kept in world units while x and y are logical.
    block->home = Vec2(block->transform->Position());
}

void BaseWritingGame::ResolutionChanged() {
    const float aspect = Camera::Main()->Aspect();
    // Does nothing before the first slots exist or when the aspect is the same.
    if (answerSlots.empty() || aspect == previousAspectRatio) return;
    // Going from an aspect of 1.5 to 1.8 gives 1.2. Sizes and x positions follow this factor;
    // heights stay.
    const float change = aspect / std::exchange(previousAspectRatio, aspect);
    // Slots, icon slot and blocks were all laid out at one scale, so the first slot's value serves
    // for all of them.
    const Vec3 scale = answerSlots.front()->transform->LocalScale() * change;

    for (const Ref<Slot>& slot : answerSlots)
        slot->transform->SetLocalScale(scale);
    if (iconHolder) iconHolder->transform->SetLocalScale(scale);
    // A board 3.2 wide at a change of 1.2 becomes 3 * 1.2 + 0.2 = 3.8; the margin does not grow.
    if (board) board->size = (board->size - BOARD_MARGIN) * change + BOARD_MARGIN;

    for (const Ref<BaseTrialObject>& object : trialItemFactory()->activeTrialObjects) {
        // CreateBlocks has already thrown for any object of another type, so the result is used
        // unchecked.
        const Block block = object.As<WordFormingItem>();
        block->transform->SetLocalScale(scale);
        block->home.x *= change;
        // A block outside the slots gets only its new scale and home here; its body is not moved.
        if (!block->inSlot) continue;
        if (block->joint2D->IsActiveAndEnabled()) block->joint2D->connectedAnchor.x *= change;
        // The old speed is dropped so that it does not carry the block away from its new anchor.
        block->rb2D->velocity = Vec2(0);
        block->rb2D->MovePosition(block->joint2D->connectedAnchor);
    }
}

std::shared_ptr<GameLevel> BaseWritingGame::GetLevelForTesting() {
    const std::shared_ptr<GameLevel> level = WritingTestLevel(LaunchConfig::Instance().gameID);
    ApplyFeedbackTestSettings(*level);
    return level;
}

}
