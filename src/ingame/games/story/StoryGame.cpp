/*
 * Reads a sentence word by word with sound, highlight and pictures, and lets single words or the
 * whole sentence be heard again. StartGame reads the settings; GenerateTrial then fills the row
 * through AddWord and FitRow and starts PlaySoundsRoutine, which awaits HighlightAndPlayText for
 * each item in turn. canSkip turns true once that reading is through and opens the way for taps,
 * replays and a test robot's skip. clickCount numbers the playbacks, so that one overtaken by
 * another, by a skip or by the ending leaves the row alone when it wakes.
 */
#include "ingame/games/story/StoryGame.h"

#include "adaptation/Trial.h"
#include "content/GameLevels.h"
#include "core/ResourceList.h"
#include "core/sound/BaseSoundEngine.h"
#include "core/sound/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ingame/items/factories/ItemFactory.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

namespace {

constexpr float INSTRUCTIONS_DELAY = 0.5f;
constexpr float SILENT_WORD_SECONDS = 0.5f;
constexpr float UNLOADED_WORD_SECONDS = 1;
constexpr float SENTENCE_END_PAUSE = 1.3f;
constexpr float PAUSE_PER_UNIT = 0.06f;
constexpr float PAUSE_AFTER_WORD = 0.6f;
constexpr float HIGHLIGHT_MARGIN = 25;
constexpr float ROW_SHARE = 0.95f;
constexpr float INK_ROOM = 12;
constexpr const char* BLACK = "<#000000>";
constexpr const char* WHITE = "<#FFFFFF>";

bool RobotPlays() {
    return Tolvani::TolvaniInstance() && Tolvani::TolvaniInstance()->testRobotActive();
}

std::string ColorTag(Color color) {
    // Clamping keeps each channel to two hex digits: (1, 0.2, 0) gives FF3300.
    const auto channel = [](float value) { return Math::RoundToInt(std::clamp(value, 0.0f, 1.0f) * 255); };
    return fmt::format("<#{:02X}{:02X}{:02X}>", channel(color.r), channel(color.g), channel(color.b));
}

std::string WithoutPictureExtension(std::string name) {
    for (const std::string_view extension : {".png", ".jpg"})
        if (name.ends_with(extension)) name.resize(name.size() - extension.size());
    return name;
}

}

WENDRA_COMPONENT(StoryGame);
WENDRA_COMPONENT(StoryItemObject);

void StoryGame::Describe(Description<StoryGame>& d) {
    d.Base<BaseTrialGame>();
    d.Field("wordTemplate", &StoryGame::wordTemplate);
    d.Field("itemTextPanel", &StoryGame::itemTextPanel);
    d.Field("highlightPanel", &StoryGame::highlightPanel);
    d.Field("image", &StoryGame::image);
    d.Field("skipButton", &StoryGame::skipButton);
    d.Field("wordColors", &StoryGame::wordColors);
}

void StoryGame::StartGame() {
    UseTemplateBackground();
    // The scene's own spacing is kept aside because FitRow overwrites it for long sentences.
    if (const Ref<HorizontalLayoutGroup> row = itemTextPanel->GetComponent<HorizontalLayoutGroup>())
        wordSpacing = row->spacing;
    textItems.clear();
    fontSize = GetModuleParam(ModuleParams::fontSize, fontSize);
    highlightItems = GetModuleParam(ModuleParams::highlightItems, highlightItems);
    wordWrapItems = GetModuleParam(ModuleParams::wordWrapItems, wordWrapItems);
    if (wordWrapItems && skipButton)
        if (const Ref<RectTransform> rect = skipButton->GetComponent<RectTransform>())
            rect->SetAnchors({1, 0.6f}, {1, 0.6f});
    if (skipButton) skipButton->SetActive(false);
    if (image) image->SetEnabled(false);
    PlayLevelInstructionsAndStartTrial(INSTRUCTIONS_DELAY);
}

std::optional<TrialItems> StoryGame::GenerateTrial() {
    if (replayButton()) replayButton()->SetActive(false);
    ClearRow();
    textItems.clear();
    itemTextPanel->sceneObject->SetActive(true);

    const TrialItems& items = activeTrial()->items;
    float totalWidth = 0;
    for (size_t index = 0; index < items.size(); ++index) {
        // Each item gets a holder, even one without text, so that its picture and sound still take
        // their turn in the reading. The reference lasts only until the next emplace_back, which
        // may move the list.
        StoryItemHolder& holder = textItems.emplace_back(StoryItemHolder{.item = items[index]});
        const ItemType type = items[index]->itemType;
        if (type != ItemType::MODEL && type != ItemType::POSTVIEW)
            AddWord(holder, totalWidth, index + 1 == items.size());
    }
    if (const Ref<Image> background = itemTextPanel->GetComponent<Image>())
        background->SetEnabled(itemTextPanel->sceneObject->ChildCount() > 1);
    FitRow(totalWidth);

    reading = StartRoutine(PlaySoundsRoutine());
    if (GetModuleParam(ModuleParams::alwaysShowSkipButton, false) && skipButton) skipButton->SetActive(true);
    return items;
}

void StoryGame::AddWord(StoryItemHolder& holder, float& totalWidth, bool last) {
    const Ref<SceneObject> word = Clone(wordTemplate, itemTextPanel->sceneObject);
    word->SetActive(true);
    const Ref<Label> label = word->GetComponent<Label>();
    ItemFactory::SetOverrideFont(label, activeTrial()->overrideFont);

    PlayerProgress& progress = *PlayerHandler::CurrentPlayer()->progress();
    const std::string& rich = holder.item->RichText();
    holder.shownText = GetModuleParam(ModuleParams::coloredHyphenation, true) && progress.SyllableMarksOn()
                           ? ColorHyphenate(rich)
                           : BLACK + Text::Replace(rich, "-", "");
    if (progress.GetLetterCase() == ItemCase::UpperCase) holder.shownText = Text::ToUpper(holder.shownText);
    // Measuring comes after text, wrapping and font size are set, since the result depends on all
    // of them.
    label->text = holder.shownText;
    label->wordWrapping = wordWrapItems;
    label->autoSize = false;
    label->fontSize = fontSize;

    // A little room on either side keeps the overhang of a letter such as "j" inside the word's own box.
    const float width = label->Measure(HORIZONTAL).preferred + INK_ROOM;
    const float height = label->Measure(VERTICAL).preferred;
    const Ref<LayoutElement> size = word->GetOrAddComponent<LayoutElement>();
    size->preferredWidth = width;
    if (!wordWrapItems) size->preferredHeight = height;
    holder.text = label;
    // The holder's place in the list is worked out from its address, which holds as long as
    // AddWord gets an element of textItems.
    word->GetOrAddComponent<StoryItemObject>()->Setup(static_cast<int>(&holder - textItems.data()),
                                                      GetComponent<StoryGame>());
    totalWidth += width + (last ? 0 : wordSpacing);
}

/// A sentence wider than the row is made smaller to fit.
void StoryGame::FitRow(float totalWidth) {
    const Ref<HorizontalLayoutGroup> row = itemTextPanel->GetComponent<HorizontalLayoutGroup>();
    const float room = itemTextPanel->Width() - (row ? row->padding.Total(HORIZONTAL) : 0);
    // With room for 1000 and words taking 1900, the factor is 950 / 1900 = 0.5: a spacing of 20
    // becomes 10 and a font size of 70 becomes 35. An empty row keeps a factor of 1 and avoids a
    // division by zero.
    const float factor = totalWidth > 0 ? ROW_SHARE * room / totalWidth : 1;
    // The spacing is set even when the sentence fits, as the sentence before may have shrunk it.
    if (row) row->spacing = factor < 1 ? factor * wordSpacing : wordSpacing;
    if (factor >= 1) return;
    for (const StoryItemHolder& holder : textItems) {
        if (!holder.text) continue;
        const Ref<LayoutElement> size = holder.text->GetComponent<LayoutElement>();
        size->preferredWidth *= factor;
        // Words that may wrap only get narrower; their letters keep their size.
        if (wordWrapItems) continue;
        size->preferredHeight *= factor;
        holder.text->fontSize *= factor;
    }
}

std::string StoryGame::ColorHyphenate(const std::string& text) {
    if (wordColors.empty()) return BLACK + Text::Replace(text, "-", "");
    // With three colours, an index of 4 gives the second one. A text such as "win-ter" then shows
    // both parts in that colour with a black dot between them.
    const std::string color = ColorTag(wordColors[colorIndex % wordColors.size()]);
    const std::vector<std::string> parts = Text::Split(text, '-');
    std::string colored;
    for (size_t index = 0; index < parts.size(); ++index) {
        colored += color + parts[index];
        if (index + 1 < parts.size()) colored += BLACK + std::string("·");
    }
    ++colorIndex;
    return colored;
}

float StoryGame::GetWait(float seconds) const {
    return RobotPlays() ? seconds / 10 : seconds;
}

Routine StoryGame::PlaySoundsRoutine() {
    if (replayButton()) replayButton()->SetActive(false);
    if (GameSettings::logging.fullLogs) LogTrialEvent(GameLogEventType::TrialSoundStart);
    // The highlight takes its size and place from a word's box, and the row has just been filled,
    // so the first word waits a frame.
    co_await NextFrame();
    // Refusal is off here, because canSkip is still false during the first reading.
    for (size_t index = 0; index < textItems.size(); ++index)
        co_await HighlightAndPlayText(false, static_cast<int>(index));
    if (GameSettings::logging.fullLogs) LogTrialEvent(GameLogEventType::TrialSoundEnd);
    if (highlightPanel) highlightPanel->sceneObject->SetActive(false);
    if (skipButton) skipButton->SetActive(true);
    canSkip = true;
    if (replayButton()) replayButton()->SetActive(true);
}

Routine StoryGame::HighlightAndPlayText(bool refuse, int index) {
    if (refuse && !canSkip) co_return;
    // An index can be out of range when a word was never set up, or when the list was emptied by a
    // skip.
    if (index < 0 || index >= std::ssize(textItems)) co_return;
    trialSoundEngine()->StopAllSounds(true);
    const int playback = ++clickCount;

    // An overtaken playback leaves its word white, so the labels are put back before the next one
    // lights up.
    for (const StoryItemHolder& other : textItems)
        if (other.text) other.text->text = other.shownText;
    // A copy, since the list can be cleared or refilled while this routine waits, which would
    // leave a reference dangling.
    const StoryItemHolder holder = textItems[index];
    if (holder.text && highlightItems && highlightPanel) {
        highlightPanel->sceneObject->SetActive(true);
        const Ref<RectTransform> word = holder.text->GetComponent<RectTransform>();
        highlightPanel->SetSize(Vec2(word->Width() + HIGHLIGHT_MARGIN, word->Height()));
        highlightPanel->transform->SetPosition(word->WorldCenter());
        // The white version is built from the raw text, without syllable dots, so upper case has
        // to be applied again.
        holder.text->text = WHITE + Text::Replace(holder.item->RichText(), "-", "");
        if (PlayerHandler::CurrentPlayer()->progress()->GetLetterCase() == ItemCase::UpperCase)
            holder.text->text = Text::ToUpper(holder.text->text);
    } else if (highlightPanel) {
        highlightPanel->sceneObject->SetActive(false);
    }
    if (!holder.item->image.empty()) ShowPicture(holder.item->image);

    if (holder.item->itemSounds.empty()) {
        co_await Seconds(SILENT_WORD_SECONDS);
    } else {
        if (const AudioClipPtr clip = BaseSoundEngine::LoadClip(holder.item->itemSounds.front())) {
            const PlayingSound playing = trialSoundEngine()->Play(clip, 1);
            if (const float length = playing ? playing.length() : 0; length > 0) {
                co_await Seconds(GetWait(length));
                if (!RobotPlays()) co_await While([this] { return trialSoundEngine()->IsPlaying(); });
            }
        } else {
            co_await Seconds(UNLOADED_WORD_SECONDS);
        }
        const std::string& rich = holder.item->RichText();
        // The text is counted with its hyphens: "win-ter" is 7 long and pauses 0.06 * 7 + 0.6 =
        // 1.02 seconds. A full stop at the end gives 1.3 seconds instead.
        co_await Seconds(rich.ends_with('.') ? GetWait(SENTENCE_END_PAUSE)
                                             : GetWait(PAUSE_PER_UNIT * Text::Length(rich) + PAUSE_AFTER_WORD));
    }
    // After a skip the label may be gone, and after another tap the highlight belongs to that
    // word, so an overtaken playback stops here.
    if (clickCount != playback) co_return;
    if (holder.text) holder.text->text = holder.shownText;
    if (highlightPanel) highlightPanel->sceneObject->SetActive(false);
}

void StoryGame::ShowPicture(const std::string& name) {
    if (!image) return;
    // The picture stays up over later words until another replaces it or SkipTrial clears it.
    image->sprite = ResourceList::Instance().GetSprite(WithoutPictureExtension(name));
    image->SetEnabled(true);
}

void StoryGame::WordPressed(int holder) {
    if (trialSoundEngine()->HasQueuedSounds() || trialBehaviour()->trialState() != TrialState::Active) return;
    // This routine's handle is not kept, so reading.Stop() does not end it; raising clickCount is
    // what makes it finish quietly.
    StartRoutine(HighlightAndPlayText(true, holder));
}

void StoryGame::ReplayStimuliInternal() {
    if (!trialSoundEngine()->HasQueuedSounds() && canSkip) reading = StartRoutine(PlaySoundsRoutine());
}

Routine StoryGame::PlayEndingAnimationRoutine() {
    reading.Stop();
    ++clickCount;
    canSkip = false;
    trialSoundEngine()->StopAllSounds(false);
    SoundEngine::Instance()->StopAllSounds(false);
    if (highlightPanel) highlightPanel->sceneObject->SetActive(false);
    co_await BaseTrialGame::PlayEndingAnimationRoutine();
}

void StoryGame::UpdateGame() {
    if (canSkip && RobotPlays()) SkipTrial();
}

void StoryGame::ClearRow() {
    if (!itemTextPanel) return;
    for (const Ref<SceneObject>& child : itemTextPanel->sceneObject->Children())
        if (!highlightPanel || child != highlightPanel->sceneObject) DestroyNow(child);
}

void StoryGame::SkipTrial() {
    if (trialBehaviour()->trialState() != TrialState::Active) return;
    Log::Info("Skiptrial");
    // The reading stops before the row and list are emptied, so that it does not go on with words
    // that are gone.
    reading.Stop();
    ++clickCount;
    trialSoundEngine()->StopAllSounds(true);
    // Taps and replays stay refused until the next sentence has been read.
    canSkip = false;
    if (image) {
        image->sprite = nullptr;
        image->SetEnabled(false);
    }
    ClearRow();
    textItems.clear();
    itemTextPanel->sceneObject->SetActive(false);
    trialBehaviour()->EndTrial();
    if (skipButton) skipButton->SetActive(false);
}

std::shared_ptr<GameLevel> StoryGame::GetLevelForTesting() {
    std::shared_ptr<GameLevel> level = GameLevels::Instance().GetFirstApplicableLevel([](const GameLevel& shipped) {
        return shipped.settings && shipped.moduleSettings().gameModule == IngameModule::StoryGame;
    });
    if (!level) throw NotSupportedException("StoryGame can't be tested with random items!");
    // The test settings go onto a copy; the shared level must not change.
    level = level->DeepCopy();
    ApplyFeedbackTestSettings(*level);
    return level;
}

void StoryItemObject::Setup(int holderIndex, Ref<StoryGame> game) {
    holder = holderIndex;
    storygame = std::move(game);
}

void StoryItemObject::OnPointerDown(PointerEvent&) {
    if (storygame) storygame->WordPressed(holder);
}

}
