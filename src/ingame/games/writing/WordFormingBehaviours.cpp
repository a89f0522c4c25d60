/*
 * Raises the events for clicked items and judged words, and plays the show at the end of a trial.
 * The show hides the unused blocks and the slots, draws the formed blocks together into a word and
 * waits for the sounds. After a success on the first try it can spell a second word and voice the
 * two in turn. `MoveLetters` runs beside it and stops when the shared `running` goes false. The
 * game's lists are cleared last, since the show reads them until then.
 */
#include "ingame/games/writing/WordFormingBehaviours.h"

#include "core/ResourceList.h"
#include "engine/base/Text.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ingame/games/writing/BaseWritingGame.h"
#include "ingame/games/writing/WordRow.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/items/factories/ItemFactory.h"
#include "ingame/items/objects/BaseTrialObject.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "ui/input/EventDispatcher.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {
namespace {

constexpr float WORD_SHOWN_SECONDS = 1.5f;
// An upper limit for the movement, which also stops when the show is over.
constexpr float LINE_UP_SECONDS = 3;
/// In world units.
constexpr float LETTER_SPACING = 0.02f;
constexpr float INSTRUCTION_ROW_SPACE = 1.6f;
constexpr float INSTRUCTION_Y = 0.1f;
constexpr Color HIGHLIGHT{1, 252 / 255.0f, 143 / 255.0f, 1};
/// Round the spelled word, and between its card and the sign above, in world units.
constexpr float FACE_MARGIN = 0.24f;
constexpr float FACE_GAP = 0.03f;

// Scales the text's own width to world units and adds one gap: a text 10 wide at scale 0.05 takes
// 0.52.
float SpacedTextWidth(Ref<WordFormingItem> block) {
    return block->text->TextBounds().size.x * block->text->transform->WorldScale().x + LETTER_SPACING;
}

}

WENDRA_COMPONENT(WordFormingItemBehaviour);

void WordFormingItemBehaviour::ItemClicked(const BaseEvent& e) {
    itemEvents.ItemSelectedEvent.Raise(e.sender->GetComponent<BaseTrialObject>(), false);
}

void WordFormingItemBehaviour::WordFormed(const std::string& slotString, bool correct) {
    itemEvents.TrialSelectedEvent.Raise(slotString, correct);
}

WENDRA_COMPONENT(WordFormingTrialBehaviour);

void WordFormingTrialBehaviour::Describe(Description<WordFormingTrialBehaviour>& d) {
    d.Base<BaseTrialBehaviour>();
    d.Field("whiteBackSprite", &WordFormingTrialBehaviour::whiteBackSprite);
    d.Field("instructionFace", &WordFormingTrialBehaviour::instructionFace);
}

BaseWritingGame& WordFormingTrialBehaviour::WritingGame() const {
    return *baseModule.As<BaseWritingGame>();
}

Ref<BaseTrialObject> WordFormingTrialBehaviour::GetTargetAnswerObject(bool target, bool) {
    return WritingGame().GetTargetAnswerObject(target);
}

Routine WordFormingTrialBehaviour::PlayTrialEndAnimationRoutine() {
    BaseWritingGame& game = WritingGame();
    running = true;
    game.AllowInteraction = false;
    for (const Ref<WordFormingItem>& block : game.choiceObjects)
        block->sceneObject->SetActive(false);

    // Stays empty without feedback for right answers, and also when an unsolved trial has cleared
    // `answer`. Then no word is lined up and no second word follows.
    const Blocks formed = feedback.HasCorrectTrialFeedback() ? TakeFormedPieces() : Blocks();
    for (const Ref<Slot>& slot : game.answerSlots)
        slot->sceneObject->SetActive(false);
    // Started without waiting for it, so the letters move while the sounds play.
    if (!formed.empty()) StartRoutine(MoveLetters(formed, game.answerSlots.back()->transform->Position().y));

    if (!game.correctInstruction) co_await Seconds(WORD_SHOWN_SECONDS);
    co_await While([&] { return game.trialSoundEngine()->IsPlaying(); });
    if (!formed.empty() && game.Instruction && game.trialResult() == TrialResult::CorrectOnFirst)
        co_await CreateInstruction(game.Instruction, formed);

    game.trialItemFactory().As<ItemFactory>()->ResetActiveTrialItems();
    if (game.iconHolder) Destroy(game.iconHolder);
    game.answerSlots.clear();
    game.answer.clear();
    game.choiceObjects.clear();
    // Ends a `MoveLetters` loop that is still going, so it does not move blocks beyond this
    // trial's show.
    running = false;
}

// Works on a copy, so the game's `answer` keeps its empty entries. The colliders go off because
// the letters are about to close up and must not push each other apart.
WordFormingTrialBehaviour::Blocks WordFormingTrialBehaviour::TakeFormedPieces() {
    Blocks formed = WritingGame().answer;
    std::erase(formed, nullptr);
    for (const Ref<WordFormingItem>& block : formed) {
        block->coll2D->SetEnabled(false);
        block->rb2D->drag = 100;
        block->SetBackSprite(whiteBackSprite);
        block->SetBackSpriteColor(Color::WHITE);
    }
    return formed;
}

Routine WordFormingTrialBehaviour::MoveLetters(Blocks answer, float targetY) {
    float x = 0;
    for (const Ref<WordFormingItem>& block : answer)
        x -= SpacedTextWidth(block) / 2;
    for (const Ref<WordFormingItem>& block : answer) {
        const float width = SpacedTextWidth(block);
        // From here the anchor only stores the target for the loop below. The joint is switched
        // off so that it does not pull on the block as well.
        block->joint2D->connectedAnchor = {x + width / 2, targetY};
        block->joint2D->SetEnabled(false);
        x += width;
    }

    for (float elapsed = 0; elapsed < LINE_UP_SECONDS && running; elapsed += Time::deltaTime) {
        for (const Ref<WordFormingItem>& block : answer) {
            // A block may be destroyed during the wait for the next frame, as the copies are when
            // their holder goes.
            if (!block) continue;
            const Vec3 position = block->transform->LocalPosition();
            const Vec3 target(block->joint2D->connectedAnchor, position.z);
            const Vec3 nudged = Math::MoveTowards(position, target, 0.025f * Time::deltaTime);
            // The blend covers a share of the remaining way, a fifth of it in a frame of 0.02
            // seconds, so the block slows down as it arrives. The small constant step before it
            // closes the last bit.
            block->transform->SetLocalPosition(Math::Lerp(nudged, target, 10 * Time::deltaTime));
        }
        co_await NextFrame();
    }
}

// The new word is heard first with nothing highlighted, then the formed word and the new one take
// turns twice. With an item sound the pauses are 1, 1.25, 1.25, 1.25 and 2.75 seconds; without
// one, 1, 0.5, 0.5, 0.5 and 2.
Routine WordFormingTrialBehaviour::CreateInstruction(TrialItemPtr trialItem, Blocks formed) {
    const Ref<SceneObject> holder = SceneObject::Create("instruction");
    const Blocks letters = SpellOut(*trialItem, formed.front(), holder);
    co_await NextFrame();
    StartRoutine(MoveLetters(letters, -INSTRUCTION_Y));

    const float extraWait = trialItem->HasItemSound() ? 0.75f : 0;
    co_await Speak({}, trialItem, 1);
    co_await Speak(formed, nullptr, extraWait + 0.5f);
    trialItem->InitItemSound(true);
    co_await Speak(letters, trialItem, extraWait + 0.5f);
    co_await Speak(formed, nullptr, extraWait + 0.5f);
    co_await Speak(letters, trialItem, extraWait + 2);
    // The copies were made under the holder and go with it.
    Destroy(holder);
}

// Gives each letter a cell of the row, with one more in front for a picture: "cat" with a picture
// takes four cells. Only the three letters are returned, so the picture is neither lined up nor
// highlighted later.
WordFormingTrialBehaviour::Blocks
WordFormingTrialBehaviour::SpellOut(const TrialItem& item, Ref<WordFormingItem> original, Ref<SceneObject> holder) {
    const auto icon = item.image.empty() ? nullptr : ResourceList::Instance().GetSprite(item.image);
    std::vector<std::string> texts = Text::Units(item.PlainText());
    if (icon) texts.insert(texts.begin(), "");
    const WordRow row = WordRow::Fitting(static_cast<int>(texts.size()), INSTRUCTION_ROW_SPACE);

    Blocks letters;
    Ref<SpriteRenderer> picture;
    for (int index = 0; index < row.count; ++index) {
        const Ref<WordFormingItem> copy = Clone(original, holder);
        // The width must be measured at scale 1 for the next line to work: a cell of 0.2 and a
        // plain width of 0.4 give a scale of 0.5.
        copy->transform->SetUniformScale(1);
        copy->transform->SetUniformScale(row.width / GameObjectExtensions::GetLogicalWidth(copy->sceneObject));
        GameObjectExtensions::SetLogicalPosition(copy->sceneObject, row.X(index), INSTRUCTION_Y);
        copy->text->text = texts[index];
        if (icon && index == 0)
            picture = BaseWritingGame::AddIcon(copy->sceneObject, icon);
        else
            letters.push_back(copy);
    }
    // `SetOnCard` reads the first letter, so it must not be called with none.
    if (!letters.empty()) SetOnCard(holder, letters, picture);
    return letters;
}

void WordFormingTrialBehaviour::SetOnCard(Ref<SceneObject> holder, const Blocks& letters, Ref<SpriteRenderer> picture) {
    float length = 0;
    // Starts from a real letter, so that the bounds do not take in an unrelated point.
    Bounds shown = letters.front()->text->WorldTextBounds();
    for (const Ref<WordFormingItem>& letter : letters) {
        length += SpacedTextWidth(letter);
        shown.Encapsulate(letter->text->WorldTextBounds());
    }
    // Where `MoveLetters` will leave the letters, in the middle of the holder, with the picture just before them.
    Bounds card = Bounds::FromMinMax(Vec3(-length / 2, shown.Min().y, shown.Min().z),
                                     Vec3(length / 2, shown.Max().y, shown.Max().z));
    if (picture) {
        const Ref<Transform> copy = picture->transform->Parent();
        // Unlike the letters, nothing moves the picture, so its body must not pull it back to the slot.
        const Ref<WordFormingItem> block = copy->GetComponent<WordFormingItem>();
        block->joint2D->SetEnabled(false);
        block->rb2D->simulated = false;
        const float width = picture->WorldBounds().size.x;
        // Puts the picture one letter gap to the left of the word, and divides by the aspect ratio
        // to get a logical x. A length of 2, a width of 0.5 and an aspect of 2 give (-1 - 0.02 -
        // 0.25) / 2 = -0.635.
        const float x = (-length / 2 - LETTER_SPACING - width / 2) / Camera::Main()->Aspect();
        GameObjectExtensions::SetLogicalPosition(block->sceneObject, x, INSTRUCTION_Y);
        card.Encapsulate(picture->WorldBounds());
    }
    card.Expand(FACE_MARGIN);

    // The word and its picture stand in the middle, and low enough to stay clear of the sign of the formed word.
    const Ref<SpriteRenderer> sign = WritingGame().board;
    // Moves the card down, never up. With the sign's lower edge at 0.3 and the card's top at 0.5,
    // the shift is 0.3 - 0.03 - 0.5 = -0.23; with the edge at 1 it is 0.
    const float lower = sign ? std::min(0.0f, sign->WorldBounds().Min().y - FACE_GAP - card.Max().y) : 0;
    holder->transform->SetPosition(Vec3(-card.center.x, lower, 0));
    if (!instructionFace) return;
    const Ref<SpriteRenderer> face = Clone(instructionFace, holder);
    // The card was measured before the holder moved, so its centre serves as a position within the
    // holder.
    face->transform->SetLocalPosition(Vec3(card.center.x, card.center.y, face->transform->LocalPosition().z));
    face->size = Vec2(card.size);
}

// The blocks stay highlighted for as long as the sound engine plays. Without an item the trial's
// own instruction is heard; an item without a sound queues nothing, and if the engine is silent
// the pause follows at once.
Routine WordFormingTrialBehaviour::Speak(Blocks blocks, TrialItemPtr item, float pauseAfter) {
    HighlightObjects(blocks, true);
    if (!item)
        baseModule->PlayTrialInstruction();
    else if (item->HasItemSound())
        baseModule->trialSoundEngine()->LoadAndQueueSounds(item->itemSounds);
    co_await While([this] { return baseModule->trialSoundEngine()->IsPlaying(); });
    HighlightObjects(blocks, false);
    co_await Seconds(pauseAfter);
}

void WordFormingTrialBehaviour::HighlightObjects(const Blocks& blocks, bool highlight) {
    for (const Ref<WordFormingItem>& block : blocks)
        block->SetBackSpriteColor(highlight ? HIGHLIGHT : Color::WHITE);
}

}
