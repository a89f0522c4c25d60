/*
 * Plays each trial as a timed sequence instead of a question. GenerateTrial makes one object per
 * word, all hidden, and starts TrialRoutine, which walks the words by index through OneWordAlone
 * and OneWordOfBoth. Both change the looks through Show and take their length from PlayAndWait.
 * The index serves trialObjects and activeTrialItems alike, so the two must keep the same order.
 * ForwardClick ends the trial, on the button that the routine shows last.
 */
#include "ingame/games/minimalpairdemo/MinimalPairDemo.h"

#include "core/LaunchConfig.h"
#include "core/ResourceList.h"
#include "core/sound/BaseSoundEngine.h"
#include "engine/base/Log.h"
#include "engine/canvas/Image.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/items/objects/UITrialObject.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

namespace {

constexpr float INSTRUCTIONS_DELAY = 0.2f;
constexpr float SHORT_WAIT = 0.1f;
// In seconds: how long a word without a sound is held, and the pause after each word. A silent
// word shown alone therefore stays for 0.8 + 0.8 = 1.6 seconds.
constexpr float LONG_WAIT = 0.8f;
const Color WHITE{1, 1, 1, 1};

}

WENDRA_COMPONENT(MinimalPairDemo);

void MinimalPairDemo::Describe(Description<MinimalPairDemo>& d) {
    d.Base<BaseTrialGame>();
    d.Field("normalColor", &MinimalPairDemo::normalColor);
    d.Field("disabledColor", &MinimalPairDemo::disabledColor);
    d.Field("hiddenColor", &MinimalPairDemo::hiddenColor);
    d.Operation("ForwardClick", &MinimalPairDemo::ForwardClick);
}

void MinimalPairDemo::StartGame() {
    UseTemplateBackground();
    PlayLevelInstructionsAndStartTrial(INSTRUCTIONS_DELAY);
}

std::optional<TrialItems> MinimalPairDemo::GenerateTrial() {
    const TrialItems items = activeTrial()->items;
    trialObjects.clear();
    if (items.empty()) {
        Log::Error("A minimal pair needs two words; the trial has none");
        return std::nullopt;
    }
    // A pair short of a word shows the word it has.
    if (items.size() < 2) Log::Error("A minimal pair needs two words; the trial has only {}", items[0]->name);
    for (const TrialItemPtr& item : items) {
        const Ref<UITrialObject> object = trialItemFactory()->CreateItem(item).As<UITrialObject>();
        if (!object) throw InvalidOperationException("The words of a minimal pair must be UITrialObjects");
        trialObjects.push_back(object);
        if (object->text) object->text->color = hiddenColor;
        if (!object->itemImage) continue;
        object->itemImage->SetEnabled(false);
        const std::shared_ptr<Sprite> picture =
            item->image.empty() ? nullptr : ResourceList::Instance().GetSprite(item->image);
        object->itemImage->sprite = picture;
        // A word without a picture has its image object inactive, so that Show can enable the
        // component later without a blank picture appearing.
        object->itemImage->sceneObject->SetActive(static_cast<bool>(picture));
    }
    StartRoutine(TrialRoutine());
    return items;
}

void MinimalPairDemo::Show(size_t index, const Color& word, const Color& picture, bool pictureOn) {
    if (index >= trialObjects.size() || !trialObjects[index]) return;
    UITrialObject& object = *trialObjects[index];
    if (object.text) object.text->color = word;
    if (!object.itemImage) return;
    object.itemImage->color = picture;
    object.itemImage->SetEnabled(pictureOn);
}

Routine MinimalPairDemo::PlayAndWait(std::optional<RandomSound> sound, float shortWait, float longWait) {
    if (!sound || sound->sounds.empty()) {
        co_await Seconds(longWait);
        co_return;
    }
    trialSoundEngine()->LoadAndPlay(*sound, 1);
    // The engine is asked every shortWait seconds, so with 0.1 the routine ends up to about 0.1
    // seconds after the sound does.
    while (trialSoundEngine()->IsPlaying())
        co_await Seconds(shortWait);
}

Routine MinimalPairDemo::OneWordAlone(size_t shown) {
    // Covers every object, not only the first two, so the word shown before is hidden again.
    for (size_t index = 0; index < trialObjects.size(); ++index)
        Show(index, index == shown ? normalColor : hiddenColor, WHITE, index == shown);
    co_await PlayAndWait(activeTrialItems()[shown]->FirstItemSound(), SHORT_WAIT, LONG_WAIT);
    co_await Seconds(LONG_WAIT);
}

Routine MinimalPairDemo::OneWordOfBoth(size_t spoken) {
    Show(spoken, normalColor, WHITE, true);
    co_await PlayAndWait(activeTrialItems()[spoken]->FirstItemSound(), SHORT_WAIT, LONG_WAIT);
    co_await Seconds(SHORT_WAIT);
    Show(spoken, disabledColor, disabledColor, true);
    co_await Seconds(LONG_WAIT);
}

Routine MinimalPairDemo::TrialRoutine() {
    // GenerateTrial starts this routine before it has returned its items; this wait comes before
    // the first look at activeTrialItems.
    co_await Seconds(SHORT_WAIT);
    // Only the first two words take part: three words give 2, and the third stays hidden. A single
    // word gives 1, is played alone, skips the part with both and is still shown in full at the
    // end.
    const size_t words = std::min<size_t>(trialObjects.size(), 2);
    for (size_t index = 0; index < words; ++index)
        co_await OneWordAlone(index);
    if (words == 2) {
        // Word 1 is still in full from its turn alone, so it is dimmed before word 0 is spoken.
        Show(1, disabledColor, disabledColor, true);
        for (size_t index = 0; index < words; ++index)
            co_await OneWordOfBoth(index);
    }
    for (size_t index = 0; index < words; ++index)
        Show(index, normalColor, WHITE, true);
    if (forwardButton) forwardButton->SetActive(true);
}

void MinimalPairDemo::ForwardClick() {
    // A click while no trial is Active is dropped, so it cannot end a trial.
    if (!activeTrial() || trialBehaviour()->trialState() != TrialState::Active) return;
    if (forwardButton) forwardButton->SetActive(false);
    trialBehaviour()->EndTrial();
}

std::shared_ptr<GameLevel> MinimalPairDemo::GetLevelForTesting() {
    auto level = std::make_shared<GameLevel>("MinimalPairDemo");
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    // The word pictures of the course, so that the pictures named are found.
    level->settings->trialSettings.imageFolder = "graphics/picturematching";
    // A pair is one line of two words; a name in brackets is the word's picture.
    if (LaunchConfig::Instance().Locale == LanguageCode::FI)
        level->contentRawData = {"ku{k}a ku{kk}a(kukka)", "ki{s}a ki{ss}a(kissa)", "ma{t}o ma{tt}o"};
    else
        level->contentRawData = {"ca{t}(cat) ca{p}", "pi{g}(pig) pi{n}(pin)", "be{d} be{t}", "ha{t} ha{m}"};
    ApplyFeedbackTestSettings(*level);
    return level;
}

}
