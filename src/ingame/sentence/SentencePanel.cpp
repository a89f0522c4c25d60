/*
 * Runs the sentence row: moves words between the bank and the positions, reads out the sentence,
 * and animates the bubbles and the marking of wrong words. A tap goes from DraggableText::Clicked
 * to SentencePanel::ToggleObject, which ends in WordPosition::SetCurrentText, where the word, its
 * holder, its parent and the status change together. The list wordHolders decides which position
 * is filled next, while the sentence is read from the row's children, so SetupWordHolders has to
 * run again after positions are added or removed.
 */
#include "ingame/sentence/SentencePanel.h"

#include "core/sound/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Description.h"
#include "engine/tween/Tween.h"

namespace WendraGame {

namespace {

constexpr float BUBBLE_FADE_SECONDS = 0.5f;
// Each bubble starts this much after the one before. With three bubbles the delays are 0, 0.25 and
// 0.5 seconds, and the row follows at 0.75.
constexpr float BUBBLE_INTERVAL = 0.25f;
constexpr float WRONG_SHOWN_SECONDS = 1;
constexpr float TINT_SECONDS = 0.5f;
constexpr float SHAKE_DEGREES = 6;
constexpr float SHAKE_SECONDS = 0.08f;

}

WENDRA_COMPONENT(SentenceTrialObject);
WENDRA_COMPONENT(DraggableText);
WENDRA_COMPONENT(WordPosition);
WENDRA_COMPONENT(SentencePanel);

void SentenceTrialObject::Describe(Description<SentenceTrialObject>& d) {
    d.Base<UITrialObject>();
    d.Field("draggable", &SentenceTrialObject::draggable);
}

void DraggableText::Describe(Description<DraggableText>& d) {
    d.Field("trialObject", &DraggableText::trialObject);
    d.Field("button", &DraggableText::button);
    d.Field("normalSprite", &DraggableText::normalSprite);
    d.Field("placedSprite", &DraggableText::placedSprite);
    d.Operation("Clicked", &DraggableText::Clicked);
}

// The flag is set even without a button, because ToggleObject reads it to choose the direction of
// a move.
void DraggableText::SetInPlace(bool value) {
    inPlace = value;
    if (!button) return;
    // With equal sprites, for instance when neither is set, the graphic keeps the one it has.
    if (normalSprite != placedSprite)
        if (const Ref<Image> image = button->targetGraphic.As<Image>())
            image->sprite = inPlace ? placedSprite : normalSprite;
    const float alpha = inPlace ? 0.0f : 1.0f;
    button->colors.normal.a = alpha;
    // A disabled card in the bank is half faded, and one in the row stays invisible.
    button->colors.disabled.a = alpha / 2;
}

// Only an empty holder moves the object; for a real one, SetCurrentText has already made the
// position its parent. The inPlace flag is left as it is, which is why SetCurrentText calls
// ResetPos as well.
void DraggableText::SetHolder(Ref<WordPosition> value) {
    holder = std::move(value);
    if (!holder && itemsHolder) sceneObject->SetParent(itemsHolder, Keep::LocalPose);
}

void DraggableText::ResetPos() {
    if (itemsHolder) sceneObject->SetParent(itemsHolder, Keep::LocalPose);
    SetInPlace(false);
}

void DraggableText::Clicked() {
    if (!button || !button->IsInteractable() || !sentencePanelScript) return;
    if (SoundEngine::HasInstance()) SoundEngine::Instance()->PlayClickEffect();
    sentencePanelScript->ToggleObject(trialObject);
}

void WordPosition::Describe(Description<WordPosition>& d) {
    d.Field("status", &WordPosition::status);
    d.Field("tempHolderImage", &WordPosition::tempHolderImage);
}

void WordPosition::OnCreate() {
    // Remembers whether the image was active at the start, so that emptying the position brings
    // back that state and does not show an image that was switched off.
    showImage = tempHolderImage && tempHolderImage->sceneObject->ActiveSelf();
}

// Only this position's old word is released, so a word that stands in another position has to be
// taken out there first. Giving the word that is already here sends it to the bank and straight
// back.
void WordPosition::SetCurrentText(Ref<SentenceTrialObject> word) {
    if (currentText && currentText->draggable) {
        currentText->draggable->SetHolder(nullptr);
        currentText->draggable->ResetPos();
    }
    currentText = nullptr;
    if (!word) {
        // This also ends Predetermined, so an emptied position can be filled by a tap again.
        status = WordPositionStatus::Free;
        if (tempHolderImage) tempHolderImage->sceneObject->SetActive(showImage);
        return;
    }
    word->sceneObject->SetParent(sceneObject, Keep::LocalPose);
    status = WordPositionStatus::Used;
    if (tempHolderImage) tempHolderImage->sceneObject->SetActive(false);
    if (word->draggable) {
        word->draggable->SetHolder(GetComponent<WordPosition>());
        word->draggable->SetInPlace(true);
    }
    currentText = std::move(word);
}

void SentencePanel::Describe(Description<SentencePanel>& d) {
    d.Field("thoughtBubbles", &SentencePanel::thoughtBubbles);
    d.Field("sentenceLayout", &SentencePanel::sentenceLayout);
    d.Field("itemsHolder", &SentencePanel::itemsHolder);
    d.Field("layoutImage", &SentencePanel::layoutImage);
    d.Field("wrongColor", &SentencePanel::wrongColor);
}

void SentencePanel::OnStart() {
    // The direction is applied only here, so rightToLeft has to be set before the panel starts.
    if (!rightToLeft || !sentenceLayout) return;
    sentenceLayout->alignment = ChildAlignment::Right;
    sentenceLayout->rightToLeft = true;
}

void SentencePanel::ToggleObject(Ref<SentenceTrialObject> word) {
    if (!word || !word->draggable) return;
    DraggableText& text = *word->draggable;
    if (text.InPlace()) {
        // A copy, because SetCurrentText clears the word's own reference to the holder while it
        // runs.
        if (const Ref<WordPosition> holder = text.Holder()) {
            // In freestyle the emptied position moves to the end of both the row and the list, so
            // the remaining words close up. Taking B out of A, B, C leaves A, C and a free place.
            // Both orders have to change together, since filling follows the list and reading
            // follows the row.
            if (freestyle) {
                holder->sceneObject->SetAsLastSibling();
                std::erase(wordHolders, holder);
                wordHolders.push_back(holder);
            }
            holder->SetCurrentText(nullptr);
        }
    } else {
        const Ref<WordPosition> free = GetFirstFreePos();
        if (!free) {
            Log::Warning("No free positions!");
            // Nothing has moved, so the update event is not raised.
            return;
        }
        free->SetCurrentText(word);
    }
    sentenceUpdatedEvent.Raise();
}

Ref<WordPosition> SentencePanel::GetFirstFreePos() const {
    const int index = GetFirstFreePosIndex();
    return index < 0 ? nullptr : wordHolders[index];
}

int SentencePanel::GetFirstFreePosIndex() const {
    // Goes by the order of wordHolders. Used and Predetermined positions are both passed over.
    for (size_t index = 0; index < wordHolders.size(); ++index)
        if (wordHolders[index] && wordHolders[index]->status == WordPositionStatus::Free)
            return static_cast<int>(index);
    return -1;
}

bool SentencePanel::SentenceReady() const {
    if (wordHolders.empty()) return false;
    const int free = GetFirstFreePosIndex();
    // A full row is ready in either mode. Freestyle also accepts a first free index of 2 or more,
    // which means that positions 0 and 1 are filled.
    return free < 0 || (freestyle && free >= 2);
}

// Gives one entry for each child of the row, null where there is no word, so that an index here is
// also the child's index. RemoveIncorrect relies on this.
std::vector<Ref<SentenceTrialObject>> SentencePanel::RowWords() const {
    std::vector<Ref<SentenceTrialObject>> words;
    if (!sentenceLayout) return words;
    for (const Ref<SceneObject>& child : sentenceLayout->sceneObject->Children()) {
        const Ref<WordPosition> position = child->GetComponent<WordPosition>();
        words.push_back(position ? position->CurrentText() : nullptr);
    }
    return words;
}

std::string SentencePanel::GetCurrentSentence(bool& allTargets) const {
    std::vector<std::string> texts;
    allTargets = true;
    for (const Ref<SentenceTrialObject>& word : RowWords()) {
        // Tells only that each place holds a word with an item, not whether it is the right one.
        // The words "the", none and "dog" give "the||dog" and false, while a row without children
        // gives "" and true.
        allTargets = allTargets && word && word->Item();
        texts.push_back(word && word->Item() ? word->Item()->PlainText() : "");
    }
    return Text::Join("|", texts);
}

std::string SentencePanel::GetCurrentLoggingSentence() const {
    std::vector<std::string> names;
    for (const Ref<SentenceTrialObject>& word : RowWords())
        names.push_back(word && word->Item() ? word->Item()->loggingName() : "");
    return Text::Join("|", names);
}

void SentencePanel::SetupWordHolders() {
    wordHolders.clear();
    if (!sentenceLayout) return;
    // Children without a WordPosition are left out here, though RowWords keeps an entry for them.
    for (const Ref<SceneObject>& child : sentenceLayout->sceneObject->Children())
        if (const Ref<WordPosition> position = child->GetComponent<WordPosition>()) wordHolders.push_back(position);
}

void SentencePanel::ShowThoughtBubbles(std::function<void()> onComplete) {
    for (size_t index = 0; index < thoughtBubbles.size(); ++index) {
        const Ref<SceneObject>& bubble = thoughtBubbles[index];
        if (!bubble) continue;
        bubble->SetActive(true);
        if (const Ref<Image> image = bubble->GetComponent<Image>()) {
            // Made transparent at once, or the bubble would be visible during its delay before
            // fading in.
            image->color = Color(1, 1, 1, 0);
            TweenColor(image, Color(1, 1, 1, 1), BUBBLE_FADE_SECONDS).Delay(BUBBLE_INTERVAL * float(index));
        }
    }
    if (!sentenceLayout) {
        // Without a row there is no fade to wait for, so the caller is told right away.
        if (onComplete) onComplete();
        return;
    }
    sentenceLayout->sceneObject->SetActive(true);
    Ref<CanvasGroup> group = sentenceLayout->GetComponent<CanvasGroup>();
    if (!group) group = sentenceLayout->sceneObject->AddComponent<CanvasGroup>();
    group->alpha = 0;
    // The callback hangs on this last fade: with three bubbles it comes after 0.75 + 0.5 = 1.25
    // seconds.
    TweenAlpha(group, 1.0f, BUBBLE_FADE_SECONDS)
        .Delay(BUBBLE_INTERVAL * float(thoughtBubbles.size()))
        .OnComplete(std::move(onComplete));
}

void SentencePanel::HideSpeechBubbles() {
    for (const Ref<SceneObject>& bubble : thoughtBubbles)
        if (bubble) bubble->SetActive(false);
    if (sentenceLayout) sentenceLayout->sceneObject->SetActive(false);
}

void SentencePanel::Shake(Ref<SceneObject> word) {
    // The callback runs after this method has returned, so it holds its own reference to the word.
    // It ends the shake at exactly zero degrees.
    TweenLocalRotation(word->transform, Vec3(0, 0, SHAKE_DEGREES), SHAKE_SECONDS).PingPong(4).OnComplete([word] {
        if (word) word->transform->SetLocalEulerAngles(Vec3(0));
    });
}

// The model has one text for each child of the row, so "the|dog|runs" needs three children. Both
// parameters are taken by value, since the routine goes on after its caller has moved on.
Routine SentencePanel::RemoveIncorrect(std::string modelSentence, std::function<void()> onComplete) {
    const std::vector<std::string> model = Text::Split(modelSentence, '|');
    std::vector<Ref<SentenceTrialObject>> words = RowWords();
    if (model.size() != words.size())
        throw InvalidOperationException("Model word count does not match transform child count");

    // Compares texts, so either of two equal words fits in either place. It refers to the variable
    // `words` itself and so sees the row that is read again after the wait. The entry must have an
    // item, which both loops check first.
    const auto fits = [&](size_t index) { return words[index]->Item()->PlainText() == model[index]; };
    // Counts from the last index down to 0 and does not run at all for an empty row.
    for (size_t index = words.size(); index-- > 0;) {
        if (!words[index] || !words[index]->draggable || !words[index]->Item()) continue;
        Button& button = *words[index]->draggable->button;
        // Placed words have a disabled alpha of 0, so this full colour is what makes their cards
        // visible for the marking.
        button.colors.disabled = fits(index) ? Color(1, 1, 1, 1) : wrongColor;
        if (!fits(index)) Shake(words[index]->sceneObject);
    }
    co_await Seconds(WRONG_SHOWN_SECONDS);

    // Read again, as words may have moved during the wait.
    words = RowWords();
    const std::vector<Ref<SceneObject>> positions = sentenceLayout->sceneObject->Children();
    for (size_t index = words.size(); index-- > 0;) {
        const Ref<WordPosition> position = positions[index]->GetComponent<WordPosition>();
        if (!position) continue;
        if (!words[index] || !words[index]->Item()) {
            // Sets the position to Free and restores its placeholder image.
            position->SetCurrentText(nullptr);
        } else if (!fits(index)) {
            const Ref<DraggableText> text = words[index]->draggable;
            position->SetCurrentText(nullptr);
            // Back in the bank, with the bank's faded look while the words wait.
            text->button->colors.disabled = Color(1, 1, 1, 1);
            // Has to come after the white above, whose alpha is 1; this brings the disabled alpha
            // back to 0.5.
            text->SetInPlace(false);
        }
    }
    // No sentenceUpdatedEvent is raised here, so this callback is the only notice that the words
    // have gone back.
    if (onComplete) onComplete();
}

Routine SentencePanel::RemoveAll(Color highlight, std::function<void()> onComplete) {
    if (layoutImage) {
        layoutImage->color = highlight;
        TweenColor(layoutImage, Color(1, 1, 1, 1), TINT_SECONDS);
    }
    co_await Seconds(TINT_SECONDS);
    // Only words the child placed are Used; those given in advance stay where they are.
    for (const Ref<WordPosition>& position : wordHolders)
        if (position && position->status == WordPositionStatus::Used) position->SetCurrentText(nullptr);
    // Raised once, after the last position is emptied, so listeners do not see a half-cleared row.
    sentenceUpdatedEvent.Raise();
    if (onComplete) onComplete();
}

}
