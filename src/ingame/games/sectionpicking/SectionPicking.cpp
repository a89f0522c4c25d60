/*
 * Runs trials in which the child crosses out words of a sentence and then applies the choice.
 * GenerateTrial strips the asterisks that mark the right words and keeps their positions in
 * correctIndices. OnClick toggles words in selectedIndices and keeps the word colours and
 * crossImages in step with it, and ApplySentence compares the two index lists. After a right
 * answer the trial ends, and HideTrialItemsAfterDelay removes the crosses, shows the corrected
 * sentence and waits for ContinueFinishingTrial. The indices count words in the label's current
 * layout, so they hold only as long as its text stays.
 */
#include "ingame/games/sectionpicking/SectionPicking.h"

#include "adaptation/Trial.h"
#include "content/GameLevel.h"
#include "content/params/AdaptationParams.h"
#include "core/LaunchConfig.h"
#include "core/run/Game.h"
#include "core/sound/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "ingame/trial/SentenceItemBehaviour.h"
#include "ingame/trial/TrialEvents.h"
#include "ingame/wisp/WispTarget.h"
#include "shell/settings/GameSettings.h"

#include <algorithm>

namespace WendraGame {

namespace {

/// After the curtain has lifted, in seconds, as after the instructions of other games.
constexpr float FIRST_TRIAL_DELAY = 0.5f;
constexpr float CROSSES_STAY = 0.7f;
constexpr float CORRECTED_AFTER = 0.6f;
constexpr int PUFFS_PER_CROSS = 4;
/// In world units, which are half the screen's height.
constexpr Vec2 PUFF_SPREAD{0.175f, 0.075f};
constexpr float PUFF_SIZE = 0.2f;
// WithoutMarkedParts keeps one of these marks when the word before it is removed.
constexpr std::string_view ENDING_MARKS = ",.!?:;";

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void ShowButton(const Ref<Button>& button, bool shown) {
    if (button) button->sceneObject->SetActive(shown);
}

}

WENDRA_COMPONENT(SectionPickHandler);
WENDRA_COMPONENT(SectionPicking);

void SectionPickHandler::Describe(Description<SectionPickHandler>& d) {
    d.Field("clickEvent", &SectionPickHandler::clickEvent);
}

// This test makes SetEnabled the lock on picking, which SectionPicking closes while instructions
// are spoken and after a trial is over.
void SectionPickHandler::OnPointerClick(PointerEvent& event) {
    if (Enabled()) clickEvent.Raise(event.position);
}

void SectionPicking::Describe(Description<SectionPicking>& d) {
    d.Base<BaseTrialGame>();
    d.Field("trialText", &SectionPicking::trialText);
    d.Field("sectionPickHandler", &SectionPicking::sectionPickHandler);
    d.Field("applyButton", &SectionPicking::applyButton);
    d.Field("continueFinishingButton", &SectionPicking::continueFinishingButton);
    d.Field("smoke", &SectionPicking::smoke);
    d.Field("crossTemplate", &SectionPicking::crossTemplate);
    d.Field("levelCanvas", &SectionPicking::levelCanvas);
    d.Field("pickSound", &SectionPicking::pickSound);
    d.Field("selectedColor", &SectionPicking::selectedColor);
    d.Operation("ApplySentence", &SectionPicking::ApplySentence);
    d.Operation("ContinueFinishingTrial", &SectionPicking::ContinueFinishingTrial);
}

std::shared_ptr<GameLevel> SectionPicking::GetLevelForTesting() {
    auto level = std::make_shared<GameLevel>("SectionPicking");
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    level->settings->instructionSettings.instructionSounds = "sound/instructions/pickword";
    level->adaptationSettings().adaptation = AdaptationType::SentenceAdaptation;
    level->adaptationSettings().AddAdaptationParam(SentenceAdaptationParams::fixedOrder, true);
    level->adaptationSettings().AddAdaptationParam(SentenceAdaptationParams::playItemSounds, false);
    if (LaunchConfig::Instance().Locale == LanguageCode::FI) {
        level->contentRawData = {
            "Virhe* korjaa lause oikeaksi.",
            "Merkitse kolmas* sana!",
            "Merkitse kaikki sanat*, jotka ovat ennen välimerkkejä*. Oikein*: ehkä*?",
        };
        ApplyFeedbackTestSettings(*level);
        return level;
    }
    level->contentRawData = {
        "Mistake* make the sentence correct.",
        "Mark the third* word!",
        "Mark all the words*, that are before punctuation marks*. Correct*: maybe*?",
    };
    ApplyFeedbackTestSettings(*level);
    return level;
}

// The text's colour is read before any word is coloured, because taking back a pick paints the
// word in this colour. Picking and the canvas stay off until GenerateTrial has a sentence to show.
void SectionPicking::SetUpGame() {
    trialBehaviour()->defaultTrialDelay = 0.5f;
    if (trialText) defaultColor = trialText->color;
    trialEvents().TrialEndingEvent.AddUnique(this, &SectionPicking::OnTrialEnding);
    if (sectionPickHandler) {
        sectionPickHandler->clickEvent.AddUnique(this, &SectionPicking::OnClick);
        sectionPickHandler->SetEnabled(false);
    }
    SetActive(levelCanvas, false);
}

// Goes straight to the first trial and leaves a flag, so that GenerateTrial speaks the
// instructions once the sentence can be seen.
void SectionPicking::BackgroundSceneLoaded() {
    instructionsPending = true;
    trialBehaviour()->BeginNextTrialSequence(FIRST_TRIAL_DELAY);
}

// Has to run after GenerateTrial has enabled picking, since it locks picking again until the
// instructions are over.
void SectionPicking::SpeakInstructionsOverTrial() {
    if (sectionPickHandler) sectionPickHandler->SetEnabled(false);
    SetLevelAnimPlaying(true);
    PlayLevelInstructionsThen(0, Bind(this, [this] {
                                  SetLevelAnimPlaying(false);
                                  // The level may have ended while the instructions were being
                                  // spoken, and then picking stays locked.
                                  if (!levelEnded() && sectionPickHandler) sectionPickHandler->SetEnabled(true);
                              }));
}

void SectionPicking::TearDownGame() {
    trialEvents().TrialEndingEvent.Remove(this, &SectionPicking::OnTrialEnding);
    if (sectionPickHandler) sectionPickHandler->clickEvent.Remove(this, &SectionPicking::OnClick);
}

Ref<SentenceItemBehaviour> SectionPicking::Answers() const {
    return itemBehaviour().As<SentenceItemBehaviour>();
}

// Only the first item is used, as the sentence of the trial. Without one no trial comes about, and
// a pending instruction stays pending for the next.
std::optional<TrialItems> SectionPicking::GenerateTrial() {
    const TrialItems& items = activeTrial()->items;
    if (items.empty() || !items.front()) {
        Log::Error("A section picking trial has no sentence");
        return std::nullopt;
    }
    SetActive(levelCanvas, true);
    ShowButton(applyButton, true);
    ShowButton(continueFinishingButton, false);
    if (applyButton) applyButton->SetInteractable(false);
    if (sectionPickHandler) sectionPickHandler->SetEnabled(true);
    // Whatever the last trial left picked, by a time-out or a cancel, is no pick of this one.
    ClearPicks();
    correctIndices.clear();

    modelText = items.front()->RichText();
    // The positions found by splitting at spaces are later used as indices into the label's words,
    // so both have to divide the sentence alike. In "Mark the third* word!" the parts are numbered
    // from 0 and correctIndices becomes {2}.
    const std::vector<std::string> parts = Text::Split(modelText, ' ');
    for (int i = 0; i < static_cast<int>(parts.size()); ++i)
        if (Text::Contains(parts[i], "*")) correctIndices.push_back(i);
    trialText->text = Text::Replace(modelText, "*", "");
    trialText->color = defaultColor;
    // Laid out at once, so that the word boxes read from here on belong to the new sentence and
    // not to the previous one.
    trialText->ForceLayout();
    // Reading the flag also clears it, so the instructions are spoken over the first sentence
    // alone.
    if (std::exchange(instructionsPending, false)) SpeakInstructionsOverTrial();
    return items;
}

// Picked means chosen by the child, while marked, as in IsMarked, means carrying an asterisk in
// the content.
bool SectionPicking::IsPicked(int wordIndex) const {
    return std::ranges::find(selectedIndices, wordIndex) != selectedIndices.end();
}

bool SectionPicking::IsMarked(int wordIndex) const {
    return std::ranges::find(correctIndices, wordIndex) != correctIndices.end();
}

// Each click toggles one word, so selectedIndices holds no word twice; ApplySentence relies on
// that when it compares sizes.
void SectionPicking::OnClick(Vec2 screenPoint) {
    if (!trialText || !sectionPickHandler || !sectionPickHandler->Enabled()) return;
    // The nearest word is taken, so a click beside or between words still counts for one.
    const int word = trialText->NearestWord(screenPoint);
    // With no word laid out there is nothing to pick.
    if (word < 0 || word >= static_cast<int>(trialText->GetLayout().words.size())) return;
    if (IsPicked(word)) {
        std::erase(selectedIndices, word);
        SetWordColor(word, defaultColor);
        RemoveCross(word);
    } else {
        selectedIndices.push_back(word);
        SetWordColor(word, selectedColor);
        PutCrossOn(word);
    }
    if (pickSound) SoundEngine::Instance()->PlayIndependent(pickSound, 1, 1);
    // The button can be pressed only while at least one word is picked, which matches the test at
    // the top of ApplySentence.
    if (applyButton) applyButton->SetInteractable(!selectedIndices.empty());
    UpdateWisp();
}

// The width comes from the word's first and last characters but the height from its line, so
// crosses on one line are equally tall whatever the letters. With lines of characters 0 to 19 and
// 20 to 41, a word at 23 to 27 takes the second line. A word that no single line holds, such as 17
// to 22, falls back to the last line. The box is in the label's local space.
Rect SectionPicking::WordBox(int wordIndex) const {
    const TextLayout& layout = trialText->GetLayout();
    const TextWord& word = layout.words.at(wordIndex);
    const TextLine* line = layout.lines.empty() ? nullptr : &layout.lines.back();
    for (const TextLine& each : layout.lines)
        if (each.firstCharacterIndex <= word.firstCharacterIndex &&
            each.lastCharacterIndex >= word.lastCharacterIndex) {
            line = &each;
            break;
        }
    const float bottom = line ? line->descender : 0;
    const float top = line ? line->ascender : 0;
    return Rect::FromMinMax({layout.characters.at(word.firstCharacterIndex).BottomLeft().x, bottom},
                            {layout.characters.at(word.lastCharacterIndex).TopRight().x, top});
}

Vec3 SectionPicking::GetWordWorldCenter(int wordIndex) const {
    return trialText->transform->TransformPoint(Vec3(WordBox(wordIndex).Center(), 0));
}

Vec2 SectionPicking::WorldToScreen(Vec3 world) const {
    return trialText->GetComponent<RectTransform>()->LocalToScreen(
        Vec2(trialText->transform->InverseTransformPoint(world)));
}

// An index past the last word is passed over. This can happen when a trial ran out of time: its
// picks are cleared by the next GenerateTrial, after the shorter corrected sentence has already
// replaced the text.
void SectionPicking::SetWordColor(int wordIndex, Color color) {
    const TextLayout& layout = trialText->GetLayout();
    if (wordIndex < 0 || wordIndex >= static_cast<int>(layout.words.size())) return;
    const TextWord& word = layout.words[wordIndex];
    for (int i = word.firstCharacterIndex; i <= word.lastCharacterIndex; ++i)
        if (layout.characters.at(i).isVisible) trialText->SetCharacterColor(i, color);
}

// Reuses a hidden cross if there is one. If the pooled object has gone away, its entry is dropped
// and a new cross is cloned under the label, whose local space the word boxes use.
Ref<SceneObject> SectionPicking::TakeCross() {
    if (!crossPool.empty()) {
        const Ref<SceneObject> cross = crossPool.back();
        crossPool.pop_back();
        if (cross) {
            cross->SetActive(true);
            return cross;
        }
    }
    const Ref<SceneObject> cross = Clone(crossTemplate, trialText->sceneObject);
    cross->name = "Cross";
    cross->SetActive(true);
    return cross;
}

// The caller also has to drop its entry in crossImages; otherwise the same cross would be on a
// word and in the pool at once, and could be handed out for a second word.
void SectionPicking::ReleaseCross(const Ref<SceneObject>& cross) {
    if (!cross) return;
    cross->SetActive(false);
    crossPool.push_back(cross);
}

// Without a template the pick still counts and shows by its colour alone.
void SectionPicking::PutCrossOn(int wordIndex) {
    if (!crossTemplate) return;
    const Ref<SceneObject> cross = TakeCross();
    const Rect box = WordBox(wordIndex);
    const Ref<RectTransform> rect = cross->GetComponent<RectTransform>();
    // Anchors and pivot are centred so that the size and the centre of the word box can be used
    // directly, whatever the template was set to.
    rect->SetAnchors(Vec2(0.5f), Vec2(0.5f));
    rect->SetPivot(Vec2(0.5f));
    rect->SetSize(box.Size());
    cross->transform->SetLocalPosition(Vec3(box.Center(), 0));
    crossImages.push_back({wordIndex, cross});
}

// A word has at most one cross, so the search ends at the first match. Returning right after the
// erase also matters because the iterator is no longer valid.
void SectionPicking::RemoveCross(int wordIndex) {
    for (auto cross = crossImages.begin(); cross != crossImages.end(); ++cross)
        if (cross->word == wordIndex) {
            ReleaseCross(cross->image);
            crossImages.erase(cross);
            return;
        }
}

// The colours are reset through indices into the text now on the label, so GenerateTrial calls
// this before it sets the next sentence.
void SectionPicking::ClearPicks() {
    for (const int word : selectedIndices)
        SetWordColor(word, defaultColor);
    selectedIndices.clear();
    for (const CrossImage& cross : crossImages)
        ReleaseCross(cross.image);
    crossImages.clear();
}

// Does nothing outside an active trial or without a pick, so a second press after a right answer
// has no effect.
void SectionPicking::ApplySentence() {
    if (!activeTrial() || trialBehaviour()->trialState() != TrialState::Active || selectedIndices.empty()) return;
    if (applyButton) applyButton->SetInteractable(false);
    const TextLayout& layout = trialText->GetLayout();
    // The words are joined in the order they were picked, not in their order in the sentence.
    std::vector<std::string> picked;
    for (const int word : selectedIndices)
        picked.push_back(layout.WordText(word));
    const std::string answer = Text::Join("|", picked);
    // With no word picked twice, equal sizes and only marked picks mean the same set in any order.
    // If 3 and 8 are marked, the picks 8, 3 are right, 3 alone fails on the size, and 3, 5 fails
    // because 5 is not marked.
    const bool correct = selectedIndices.size() == correctIndices.size() &&
                         std::ranges::all_of(selectedIndices, [&](int word) { return IsMarked(word); });
    UpdateTrialResult(correct);
    if (correct) {
        // The crosses stay in crossImages after a right answer, because HideTrialItemsAfterDelay
        // still needs their places for the smoke.
        for (const int word : selectedIndices)
            Highlight(GetWordWorldCenter(word), true);
        CorrectClicked(nullptr, 1, {.highlight = false});
    } else {
        // Each pick is judged by itself, so the child sees which words of a wrong answer were
        // right. Then colours and crosses go, and the next attempt starts from nothing.
        for (const int word : selectedIndices) {
            Highlight(GetWordWorldCenter(word), IsMarked(word));
            SetWordColor(word, defaultColor);
        }
        for (const CrossImage& cross : crossImages)
            ReleaseCross(cross.image);
        crossImages.clear();
        WrongClicked(nullptr, {.highlight = false});
    }
    if (const Ref<SentenceItemBehaviour> answers = Answers()) answers->SentenceFormed(answer, correct);
    selectedIndices.clear();
    // The trial ends only after the answer has been reported. Locking the handler matters as well:
    // with correctIndices empty, the crosses still on screen would look like wrong picks to
    // GetRobotClickPosition.
    if (correct) {
        correctIndices.clear();
        if (sectionPickHandler) sectionPickHandler->SetEnabled(false);
        trialBehaviour()->EndTrial();
    }
    UpdateWisp();
}

void SectionPicking::Highlight(Vec3 worldPoint, bool correct) {
    HighlightPoint(nullptr, false, !correct, worldPoint);
}

// A size of 0 leaves the size of the puff unset. The point is turned into the particle system's
// own space before it is emitted.
void SectionPicking::SmokeAt(Vec3 worldPoint, float size) {
    if (!smoke) return;
    EmitParams puff{.position = smoke->transform->InverseTransformPoint(worldPoint)};
    if (size > 0) puff.size = size;
    smoke->Emit(puff);
}

// Drops each part that contains an asterisk but keeps a closing mark at its end, attached to the
// word before. "the words*, that" becomes "the, that". "Mistake* make the sentence correct."
// becomes "Make the sentence correct." with capitalize, and starts with a small "make" without it.
std::string SectionPicking::WithoutMarkedParts(std::string_view modelText, bool capitalize) {
    std::string sentence;
    for (const std::string& part : Text::Split(modelText, ' ')) {
        if (!Text::Contains(part, "*")) {
            const bool first = sentence.empty();
            if (!first) sentence += ' ';
            sentence += part;
            if (first && capitalize && !sentence.empty())
                sentence = Text::FromUnit(Text::ToUpper(Text::At(sentence, 0))) + Text::Substring(sentence, 1);
            continue;
        }
        if (!part.empty() && ENDING_MARKS.find(part.back()) != std::string_view::npos) sentence += part.back();
    }
    return sentence;
}

// Ignores both arguments and keeps its own timing: the crosses stay for 0.7 seconds, then turn to
// smoke, and the corrected sentence follows 0.6 seconds later. It also serves trials that ended
// without a right answer, so it locks picking itself.
Routine SectionPicking::HideTrialItemsAfterDelay(bool, float) {
    ShowButton(applyButton, false);
    if (sectionPickHandler) sectionPickHandler->SetEnabled(false);
    co_await Seconds(CROSSES_STAY);
    for (const CrossImage& cross : crossImages) {
        if (!cross.image) continue;
        const Vec3 at = cross.image->transform->Position();
        // Each cross gives five puffs: one at its centre without a set size, and four smaller or
        // larger ones of PUFF_SIZE scattered around it by up to 0.175 across and 0.075 up or down.
        SmokeAt(at, 0);
        for (int puff = 0; puff < PUFFS_PER_CROSS; ++puff)
            SmokeAt(at +
                        Vec3(Random::Range(-1.0f, 1.0f) * PUFF_SPREAD.x, Random::Range(-1.0f, 1.0f) * PUFF_SPREAD.y, 0),
                    PUFF_SIZE);
        ReleaseCross(cross.image);
    }
    crossImages.clear();
    co_await Seconds(CORRECTED_AFTER);
    trialText->text = WithoutMarkedParts(modelText, levelSettings().itemSettings.allowChangeItemCase);
    trialText->color = defaultColor;
    if (continueFinishingButton) {
        ShowButton(continueFinishingButton, true);
        continueFinishingButton->SetInteractable(true);
    }
    // The flag doubles as the signal to wait: the routine stays here until ContinueFinishingTrial
    // lowers it, so the child can read the corrected sentence for as long as needed.
    SetLevelAnimPlaying(true);
    co_await While([this] { return levelAnimPlaying(); });
}

// Lowering the flag releases HideTrialItemsAfterDelay. The canvas then stays hidden until the next
// GenerateTrial shows it.
void SectionPicking::ContinueFinishingTrial() {
    ShowButton(continueFinishingButton, false);
    SetLevelAnimPlaying(false);
    SetActive(levelCanvas, false);
}

// A cancelled trial has not gone through ApplySentence, which locks picking after a right answer,
// so the lock is set here.
void SectionPicking::OnTrialEnding() {
    if (trialResult() == TrialResult::Canceled && sectionPickHandler) sectionPickHandler->SetEnabled(false);
}

// A practice trial counts no mistake while its tryCount is below 2, and a trial whose earlier
// result was already wrong is not counted again. The mistake is recorded under the sentence with
// its asterisks.
void SectionPicking::RecordItemMistake() {
    const Shared<Trial>& trial = activeTrial();
    if (trial && trial->practiceTrial && trial->tryCount < 2) return;
    if (trialResultBefore() == TrialResult::Wrong) return;
    CountItemMistake(modelText);
}

// Gives the right words one to a line, or nothing once ApplySentence has cleared correctIndices
// after a right answer.
std::string SectionPicking::GetTrialInfoString() {
    if (!trialText) return {};
    const TextLayout& layout = trialText->GetLayout();
    if (layout.words.empty() || layout.characters.empty() || correctIndices.empty()) return {};
    std::vector<std::string> marked;
    for (const int word : correctIndices)
        if (word < static_cast<int>(layout.words.size())) marked.push_back(layout.WordText(word));
    return Text::Join("\n", marked);
}

// Wrong crosses are clicked away first, then missing words are picked. With 3 and 8 marked and 5
// picked, successive calls lead to 5, 3 and 8, and then to no position, which means the picks are
// complete. A locked handler gives no position either.
std::optional<ITextClickingModule::RobotClick> SectionPicking::GetRobotClickPosition() {
    if (!sectionPickHandler || !sectionPickHandler->Enabled() || !trialText) return std::nullopt;
    for (const CrossImage& cross : crossImages)
        if (cross.image && !IsMarked(cross.word))
            return RobotClick{trialText->sceneObject, WorldToScreen(cross.image->transform->Position())};
    const int words = static_cast<int>(trialText->GetLayout().words.size());
    for (const int word : correctIndices)
        if (word < words && !IsPicked(word))
            return RobotClick{trialText->sceneObject, WorldToScreen(GetWordWorldCenter(word))};
    return std::nullopt;
}

// The target is created on first use and moved afterwards. It follows the next click a robot would
// make, and when there is none it rests on the apply button.
Ref<WispTarget> SectionPicking::GetWispTarget() {
    if (!wispTarget) {
        wispTarget = SceneObject::Create("WispTarget");
        wispTarget->AddComponent<WispTarget>();
    }
    if (const auto click = GetRobotClickPosition())
        wispTarget->transform->SetPosition(trialText->GetComponent<RectTransform>()->ScreenToWorld(click->position));
    else if (applyButton)
        wispTarget->transform->SetPosition(applyButton->transform->Position());
    return wispTarget->GetComponent<WispTarget>();
}

}
