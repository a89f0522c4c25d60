/*
 * Plays a word while the pictures are hidden, and takes an answer once the word is over. StartGame
 * finds the factory and the adaptation, which GenerateTrial then relies on. GenerateTrial builds
 * the pictures and queues the word with SoundPlayed as its listener, and SoundPlayed swaps the
 * speaker for the answers. In between, wordPlaying makes ItemClicked ignore clicks. The clip stays
 * in lastTrialAudio for replays until the next trial or the end of the game.
 */
#include "ingame/games/soundassembly/SoundAssemblyGame.h"

#include "adaptation/Trial.h"
#include "adaptation/tasks/SoundAssemblyAdaptation.h"
#include "content/GameLevel.h"
#include "content/params/AdaptationParams.h"
#include "core/LaunchConfig.h"
#include "core/sound/BaseSoundEngine.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Description.h"
#include "ingame/items/factories/UIItemFactory.h"
#include "ingame/items/objects/UITrialObject.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "shell/settings/GameSettings.h"
#include "ui/input/EventDispatcher.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {

namespace {

constexpr const char* SINGING_CLIP = "Sing";
constexpr const char* LISTENING_CLIP = "Listen";

}

WENDRA_COMPONENT(SoundAssemblyGame);
WENDRA_COMPONENT(SoundAssemblyItemBehaviour);

void SoundAssemblyGame::Describe(Description<SoundAssemblyGame>& d) {
    d.Base<BaseTrialGame>();
    d.Field("speakerAnim", &SoundAssemblyGame::speakerAnim);
    d.Field("speakerPanel", &SoundAssemblyGame::speakerPanel);
    d.Field("answerPanel", &SoundAssemblyGame::answerPanel);
}

std::shared_ptr<GameLevel> SoundAssemblyGame::GetLevelForTesting() {
    auto level = std::make_shared<GameLevel>("SoundAssembly");
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    level->settings->instructionSettings.instructionSounds = "sound/instructions/assemble";
    level->adaptationSettings().adaptation = AdaptationType::SoundAssemblyAdaptation;
    level->adaptationSettings().AddAdaptationParam(SoundAssemblyAdaptationParams::itemOccurs, 3);
    // Both word lists hold a group of four pictures and a group of three. The Finnish one also
    // spells out syllables in the sound field, such as ka-la for kala.
    if (LaunchConfig::Instance().Locale != LanguageCode::FI) {
        level->contentRawData = {
            "group:",
            R"(cat image="graphics/picturematching/cat" sound="cat")",
            R"(dog image="graphics/picturematching/dog" sound="dog")",
            R"(sun image="graphics/picturematching/sun" sound="sun")",
            R"(pig image="graphics/picturematching/pig" sound="pig")",
            "group:",
            R"(pen image="graphics/picturematching/pen" sound="pen")",
            R"(nut image="graphics/picturematching/nut" sound="nut")",
            R"(cup image="graphics/picturematching/cup" sound="cup")",
        };
        ApplyFeedbackTestSettings(*level);
        return level;
    }
    level->contentRawData = {
        "group:",
        R"(kala image="graphics/picturematching/kala" sound="kala|ka-la")",
        R"(muna image="graphics/picturematching/muna" sound="muna|mu-na")",
        R"(sika image="graphics/picturematching/sika" sound="sika|si-ka")",
        R"(kivi image="graphics/picturematching/kivi" sound="kivi|ki-vi")",
        "group:",
        R"(talo image="graphics/picturematching/talo" sound="ta-lo")",
        R"(auto image="graphics/picturematching/auto" sound="au-to")",
        R"(mato image="graphics/picturematching/mato" sound="ma-to")",
    };
    ApplyFeedbackTestSettings(*level);
    return level;
}

void SoundAssemblyGame::SetUpGame() {
    if (speakerPanel) speakerPanel->SetActive(false);
}

// Fails at once on a wrong setup, so that GenerateTrial can use the factory unchecked. The
// adaptation is held as a bare pointer and stays owned by the base game. The answer layout is
// optional.
void SoundAssemblyGame::StartGame() {
    itemFactory = trialItemFactory().As<UIItemFactory>();
    assemblyAdaptation = dynamic_cast<SoundAssemblyAdaptation*>(adaptation().get());
    if (!itemFactory || !assemblyAdaptation)
        throw InvalidOperationException("The sound assembly game needs a UIItemFactory and a SoundAssemblyAdaptation");
    if (answerPanel) answerLayout = answerPanel->GetComponentInChildren<LayoutGroup>();
}

void SoundAssemblyGame::TearDownGame() {
    UnloadAudioClip();
}

// The layout is on while new pictures are placed and off once one is picked or the trial is
// cancelled, so that a fading picture doesn't make the rest close up.
void SoundAssemblyGame::SetAnswerLayoutEnabled(bool enabled) {
    if (answerLayout) answerLayout->SetEnabled(enabled);
}

void SoundAssemblyGame::SetSpeakerSinging(bool singing) {
    wordPlaying = singing;
    if (speakerAnim) speakerAnim->Play(singing ? SINGING_CLIP : LISTENING_CLIP);
}

std::optional<TrialItems> SoundAssemblyGame::GenerateTrial() {
    // Dropped before anything else, so that the last trial's word can't be replayed if building
    // this one fails.
    UnloadAudioClip();
    SetAnswerLayoutEnabled(true);
    if (itemFactory->itemsGroup)
        if (const Ref<Canvas> canvas = itemFactory->itemsGroup->GetComponent<Canvas>()) canvas->SetEnabled(true);

    std::string soundName;
    for (const TrialItemPtr& item : activeTrial()->items) {
        // With more than one target, the last one in the list names the word.
        if (item->IsTarget()) soundName = item->presetSoundName.value_or("");
        const Ref<UITrialObject> answer = itemFactory->CreateItem(item).As<UITrialObject>();
        if (!answer) throw InvalidOperationException("A sound assembly answer must be a UITrialObject");
        // The factory may hand out a picture that has been used before, so its fade, click
        // listener and pulse are undone. Without the Clear, a reused button would report one click
        // several times.
        if (const Ref<CanvasGroup> group = answer->GetComponent<CanvasGroup>()) group->alpha = 1;
        if (const Ref<Button> button = answer->GetComponentInChildren<Button>()) {
            button->onClick.Clear();
            button->onClick.Add(this, [this, answer] { ItemClicked(answer); });
        }
        GameObjectExtensions::StopPulseAnimation(answer->sceneObject);
    }

    // These three steps must come before the instruction is played. Without a clip, SoundPlayed
    // runs inside that call; setting the singing state afterwards would leave wordPlaying true and
    // the pictures hidden, and no click would count.
    if (answerPanel) answerPanel->sceneObject->SetActive(false);
    if (speakerPanel) speakerPanel->SetActive(true);
    SetSpeakerSinging(true);
    PlayCustomTrialInstruction(soundName, [this] { SoundPlayed(); });
    return activeTrial()->items;
}

void SoundAssemblyGame::PlayCustomTrialInstruction(const std::string& soundName, std::function<void()> played) {
    AudioClipPtr clip;
    // A failure to prepare the sound is logged and then treated like a missing clip, so the trial
    // goes on.
    try {
        clip = assemblyAdaptation ? assemblyAdaptation->PrepareSound(soundName) : nullptr;
    } catch (const Exception& error) {
        Log::Exception(error);
    }
    lastTrialAudio = clip;
    if (clip) return QueueTrialSound(clip, std::move(played));
    Log::Warning("Could not get sound clip from adaptation for {}!", soundName);
    // The listener is called even without a sound, since it is what brings the pictures out.
    if (played) played();
}

void SoundAssemblyGame::QueueTrialSound(AudioClipPtr clip, std::function<void()> played) {
    // The full log marks when the child heard the word, so that answer times can be read against it.
    if (GameSettings::logging.fullLogs) {
        LogTrialEvent(GameLogEventType::TrialSoundStart);
        // The wrapper also stands in for an empty listener, so a replay gets its end logged too.
        // The caller's listener runs before the end is logged.
        played = [played = std::move(played)] {
            if (played) played();
            LogTrialEvent(GameLogEventType::TrialSoundEnd);
        };
    }
    QueueOptions options{.allowToQueueUpToCount = 2, .priority = 0};
    if (played) options.playedListener = [played](const QueuedSound&) { played(); };
    trialSoundEngine()->QueueSound(std::move(clip), options);
}

// The replay button comes out only now, after the first full hearing, and only if the level allows
// at least one replay.
void SoundAssemblyGame::SoundPlayed() {
    SetSpeakerSinging(false);
    if (speakerPanel) speakerPanel->SetActive(false);
    if (answerPanel) answerPanel->sceneObject->SetActive(true);
    if (levelSettings().trialSettings.allowedSoundReplays > 0)
        if (const Ref<SceneObject>& replay = replayButton()) {
            replay->SetActive(true);
            GameObjectExtensions::SetClickable(replay, true);
        }
}

// A replay leaves wordPlaying as it is, so it doesn't make ItemClicked turn an answer away.
void SoundAssemblyGame::ReplayStimuliInternal() {
    // A replay without a word to play has nothing to do.
    if (lastTrialAudio) QueueTrialSound(lastTrialAudio, {});
}

void SoundAssemblyGame::ItemClicked(Ref<UITrialObject> answer) {
    if (!answer || wordPlaying) return;
    itemBehaviour()->ItemClicked({answer->sceneObject});
    SetAnswerLayoutEnabled(false);
}

void SoundAssemblyGame::CancelTrial() {
    BaseTrialGame::CancelTrial();
    SetAnswerLayoutEnabled(false);
}

void SoundAssemblyItemBehaviour::Describe(Description<SoundAssemblyItemBehaviour>& d) {
    d.Base<BaseItemBehaviour>();
}

// Clicks are turned off before the fade starts, so a picture on its way out can't be picked again.
// The object must carry a BaseTrialObject, which is used without a check.
void SoundAssemblyItemBehaviour::DisableTrialItem(Ref<SceneObject> itemObject, float fadeTime, float delay) {
    SetCanClickItem(itemObject, false);
    itemObject->GetComponent<BaseTrialObject>()->SetItemState(TrialItemState::DISABLED);
    baseModule->FadeAndResetTrialItem(itemObject, false, fadeTime, delay);
}

}
