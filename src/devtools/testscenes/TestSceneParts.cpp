/*
 * Gathers small components for test scenes, most of which work on their own: they try out letter
 * sounds, joined and delayed clips, instructions, dialog chains, object switching and level
 * choice. Their Describe methods publish the fields and operations under names.
 * ObjectDisableTester and ObjectRow work as a pair, the first building and refreshing the rows,
 * the second showing and switching one object. LevelsTest runs without a view and drives the level
 * chooser and the adaptation directly.
 */
#include "devtools/testscenes/TestSceneParts.h"

#include "adaptation/AdaptationBase.h"
#include "adaptation/Trial.h"
#include "adaptation/TrialItem.h"
#include "adaptation/dimension/DimensionSettings.h"
#include "content/GameLevel.h"
#include "content/choosers/GenericModuleChooser.h"
#include "content/choosers/LevelChooser.h"
#include "core/sound/SoundEngine.h"
#include "core/sound/SoundHelpers.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "ingame/instructions/LevelInstructions.h"
#include "levelselector/BaseLevelSelector.h"
#include "player/PlayerHandler.h"
#include "shell/GameModule.h"
#include "shell/settings/GameSettings.h"
#include "shell/settings/LevelSelectionSettings.h"
#include "ui/menus/MenuManager.h"

#include <set>

namespace WendraGame {

WENDRA_COMPONENT(SoundAssemblyTest);
WENDRA_COMPONENT(InstructionsTest);
WENDRA_COMPONENT(DialogListenerTests);
WENDRA_COMPONENT(ObjectDisableTester);
WENDRA_COMPONENT(ObjectRow);
WENDRA_COMPONENT(LevelsTest);
WENDRA_COMPONENT(LevelListToggle);
WENDRA_COMPONENT(DimensionVisualizerButton);
WENDRA_COMPONENT(InitTestPlayer);

// The browser of all sounds has the same name in its own namespace; this one goes by another name in scene files.
[[maybe_unused]] static const bool LetterSoundPlayerIsRegistered =
    ClassInfo::Register(typeid(SoundTest), "LetterSoundPlayer", &fields::DescribeComponent<SoundTest>);

namespace {

/// "i" stands here twice, so it comes up twice as often as any other letter.
constexpr std::u16string_view LETTERS = u"qwertyuiiopasdfghjklöäzxcvbnm";
// Seconds. OnStart joins one clip per entry in this order, so the position here is the index that
// PlayJoinedClip takes.
constexpr float JOIN_GAPS[] = {0, 0.1f, 0.5f};
constexpr int QUEUE_PRIORITY = 128;
constexpr int MESSAGE_CHAIN_LENGTH = 5;
constexpr int LEVELS_IN_TEST = 100;
constexpr int TRIALS_PER_LEVEL = 20;

}

void SoundTest::OnUpdate() {
    const size_t index = static_cast<size_t>(Random::Range(0, static_cast<int>(LETTERS.size())));
    // One UTF-16 unit is a whole letter here, also for ä and ö, and is turned into UTF-8 for the
    // lookup. A letter without a sound is passed over for that frame.
    const std::string letter = Text::FromUtf16(LETTERS.substr(index, 1));
    if (const auto sound = TrialItem::FindItemSound(letter, "sound/kirjainaanet"))
        SoundEngine::Instance()->LoadAndPlay(*sound, 1.0f);
}

void SoundAssemblyTest::Describe(Description<SoundAssemblyTest>& d) {
    d.Field("audioParts", &SoundAssemblyTest::audioParts);
    d.Field("audioSourcesHolder", &SoundAssemblyTest::audioSourcesHolder);
    d.Operation("PlayJoinedClip", &SoundAssemblyTest::PlayJoinedClip);
    d.Operation("PlaySequentially", &SoundAssemblyTest::PlaySequentially);
    d.Operation("PlayDelayed", &SoundAssemblyTest::PlayDelayed);
    d.Operation("StopSounds", &SoundAssemblyTest::StopSounds);
}

// Prepares two of the three ways of playing: the joined clips, and one audio source per part. The
// sources stand in the order of audioParts, which PlayDelayed relies on when it pairs sources with
// delays by index.
void SoundAssemblyTest::OnStart() {
    for (const float gap : JOIN_GAPS) {
        const AudioClipPtr joined = AssembleAudioClip::AssembleAudioClipFromParts(audioParts, gap);
        Log::Info("{}, samples: {}, channels: {}, freq: {}, length: {}", joined->name, joined->SampleCount(),
                  joined->Channels(), joined->Frequency(), joined->Length());
        joinedClips.push_back(joined);
    }
    for (const AudioClipPtr& part : audioParts) {
        const Ref<AudioSource> source = audioSourcesHolder->AddComponent<AudioSource>();
        source->SetClip(part);
        sources.push_back(source);
    }
}

void SoundAssemblyTest::OnDestroy() {
    joinedClips.clear();
}

// Sound can come from three places: the component's own source with a joined clip, the sound
// engine's queue, and the sources of the parts. The play methods call this first so that two ways
// are not heard at once.
void SoundAssemblyTest::StopSounds() {
    if (const Ref<AudioSource> own = GetComponent<AudioSource>()) own->Stop();
    SoundEngine::Instance()->StopAllSounds(true);
    for (const Ref<AudioSource>& source : sources)
        source->Stop();
}

void SoundAssemblyTest::PlayJoinedClip(int index) {
    // Checked before StopSounds, so a wrong index leaves the current sound playing. Before OnStart
    // has filled the list, all indexes are refused.
    if (index < 0 || index >= std::ssize(joinedClips)) {
        Log::Warning("There is no joined clip {}", index);
        return;
    }
    StopSounds();
    const Ref<AudioSource> own = sceneObject->GetOrAddComponent<AudioSource>();
    own->SetClip(joinedClips[static_cast<size_t>(index)]);
    own->Play();
    Log::Info("Playing premade clip {} ..", joinedClips[static_cast<size_t>(index)]->name);
}

void SoundAssemblyTest::PlaySequentially(int gapMilliseconds) {
    StopSounds();
    Log::Info("Queuing with delay {} ms..", gapMilliseconds);
    // The queue takes seconds, so 250 ms becomes 0.25. The allowed count follows the number of
    // parts, with one to spare, so that a longer list raises the limit too.
    SoundEngine::Instance()->QueueSounds(audioParts, {.waitSecondsBeforePlaying = 0,
                                                      .waitBetweenSounds = gapMilliseconds / 1000.0,
                                                      .allowToQueueUpToCount = static_cast<int>(audioParts.size()) + 1,
                                                      .priority = QUEUE_PRIORITY});
}

// A part starts when the one before it has ended and the gap has passed. Parts of 1, 2 and 1
// seconds with a gap of 0.5 start at 0, 1.5 and 4 seconds; the last part's length plays no role.
// An empty list gives no delays.
std::vector<float> SoundAssemblyTest::DelaysOf(const std::vector<AudioClipPtr>& parts, float gapSeconds) {
    std::vector<float> delays;
    for (size_t i = 0; i < parts.size(); ++i)
        delays.push_back(i == 0 ? 0 : delays.back() + gapSeconds + parts[i - 1]->Length());
    return delays;
}

void SoundAssemblyTest::PlayDelayed(int gapMilliseconds) {
    StopSounds();
    Log::Info("Delaying {} audio sources, delay {} ms..", sources.size(), gapMilliseconds);
    const std::vector<float> delays = DelaysOf(audioParts, gapMilliseconds / 1000.0f);
    // Bounded by both lists: the sources were made in OnStart, while the delays come from
    // audioParts as it is now, and that public list may have changed length since.
    for (size_t i = 0; i < sources.size() && i < delays.size(); ++i)
        sources[i]->PlayDelayed(delays[i]);
}

void InstructionsTest::Describe(Description<InstructionsTest>& d) {
    d.Field("levelInstructions", &InstructionsTest::levelInstructions);
    d.Field("testSounds", &InstructionsTest::testSounds);
    d.Operation("TestText", &InstructionsTest::TestText);
    d.Operation("TestSound", &InstructionsTest::TestSound);
    d.Operation("TestBoth", &InstructionsTest::TestBoth);
}

void InstructionsTest::TestText() {
    Show("Testing text!", {});
}

void InstructionsTest::TestSound() {
    Show({}, testSounds);
}

void InstructionsTest::TestBoth() {
    Show("Climb the correct ladder. Enter. This is actually longer text than usual. Does it still work "
         "alright?\n\nMaybe it does?",
         testSounds);
}

// The instructions are taken from the menu that was just switched to. If no menu comes back, the
// levelInstructions set earlier is used; if the menu lacks the component, nothing is shown.
void InstructionsTest::Show(const std::string& text, std::vector<AudioClipPtr> sounds) {
    const Ref<SceneObject> menu = MenuManager::Instance()->SwitchMenu(MenuManager::LEVEL_INSTRUCTION);
    if (menu) levelInstructions = menu->GetComponent<LevelInstructions>();
    if (levelInstructions) levelInstructions->ShowInstructions(text, std::move(sounds));
}

void DialogListenerTests::Describe(Description<DialogListenerTests>& d) {
    d.Operation("TestMessageDialog", &DialogListenerTests::TestMessageDialog);
    d.Operation("TestConfirmDialog", &DialogListenerTests::TestConfirmDialog);
}

// The count starts again at zero, so the test can be repeated.
void DialogListenerTests::TestMessageDialog() {
    count = 0;
    MessageStep();
}

// Serves as both the start of the chain and the callback of its dialogs. Calls with count 0 to 4
// show dialogs 1 to 5; the call after the fifth finds count at 5, logs it and ends the chain.
void DialogListenerTests::MessageStep() {
    if (count >= MESSAGE_CHAIN_LENGTH) {
        Log::Info("Count: {}, canceling", count);
        return;
    }
    ++count;
    MenuManager::Instance()->ShowMessageDialog("DialogTest", fmt::format("Test dialog {}", count),
                                               Bind(this, [this] { MessageStep(); }));
}

void DialogListenerTests::TestConfirmDialog() {
    count = 0;
    // The first step has no answer yet, so a yes is passed to get the chain going.
    ConfirmStep(true);
}

// Count is the number of dialogs shown so far. There is no upper limit; a no is what ends the
// chain.
void DialogListenerTests::ConfirmStep(bool yes) {
    if (!yes) return;
    ++count;
    MenuManager::Instance()->ShowConfirmDialog("DialogTest", fmt::format("Continue showing this dialog? {}", count),
                                               Bind(this, [this](bool answer) { ConfirmStep(answer); }));
}

void ObjectDisableTester::Describe(Description<ObjectDisableTester>& d) {
    d.Field("scale", &ObjectDisableTester::scale);
    d.Field("ShowTree", &ObjectDisableTester::ShowTree);
    d.Field("rowTemplate", &ObjectDisableTester::rowTemplate);
    d.Field("rowsHolder", &ObjectDisableTester::rowsHolder);
    d.Field("treePanel", &ObjectDisableTester::treePanel);
    d.Field("fpsLabel", &ObjectDisableTester::fpsLabel);
    d.Operation("ToggleTree", &ObjectDisableTester::ToggleTree);
}

// The roots are read before Refresh, which builds its rows from toplevel and does not look at the
// scene itself.
void ObjectDisableTester::OnEnable() {
    if (Scenes::Active()) toplevel = Scenes::Active()->Roots();
    Refresh();
}

void ObjectDisableTester::ToggleTree() {
    ShowTree = !ShowTree;
    Refresh();
}

// The roots come from the stored list and may include empty references, which are skipped. The
// children are read anew at each call, so changes among them show up without reading the roots
// again.
std::vector<ObjectDisableTester::Row> ObjectDisableTester::Rows() const {
    std::vector<Row> rows;
    for (const Ref<SceneObject>& root : toplevel) {
        if (!root) continue;
        rows.push_back({root, 0});
        for (const Ref<SceneObject>& child : root->Children())
            rows.push_back({child, 1});
    }
    return rows;
}

void ObjectDisableTester::OnUpdate() {
    // Unscaled time keeps the refresh and the rate independent of the game's time scale. The timer
    // starts at 0, so the first update already refreshes; after that it happens about once a
    // second.
    timer -= Time::unscaledDeltaTime;
    // The shown rate is smoothed over the frames since the last refresh.
    static thread_local float smoothed = 0;
    // Zero marks the first frame, whose time is taken as it is. After that the value moves a tenth
    // of the way to the new frame time: from 0.020 s, a frame of 0.030 s gives 0.021 s.
    smoothed = smoothed == 0 ? Time::unscaledDeltaTime : smoothed + (Time::unscaledDeltaTime - smoothed) * 0.1f;
    if (timer >= 0) return;
    timer = 1;
    fps = smoothed > 0 ? 1 / smoothed : 0;
    if (fpsLabel) fpsLabel->text = fmt::format("{:.0f} fps", fps);
    // While the list is hidden the roots are not read again, so after ToggleTree opens it, new
    // roots appear at the next timed refresh.
    if (ShowTree && Scenes::Active()) toplevel = Scenes::Active()->Roots();
    Refresh();
}

// Matches the row objects to the scene by position: existing ones are reused, missing ones cloned
// and surplus ones hidden. With 5 row objects and 3 rows, the last two are switched off and kept
// for later.
void ObjectDisableTester::Refresh() {
    if (treePanel) treePanel->SetActive(ShowTree);
    if (!ShowTree || !rowsHolder || !rowTemplate) return;
    const std::vector<Row> rows = Rows();
    // Hidden rows must be found as well; otherwise they would not be reused and clones would pile
    // up in the holder.
    std::vector<Ref<ObjectRow>> shown = rowsHolder->GetComponentsInChildren<ObjectRow>(Inactive::Include);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Since i rises by one, the list is at most one short here, and a single clone is enough
        // before shown[i] is used.
        if (i == shown.size()) shown.push_back(Clone(rowTemplate, rowsHolder)->GetComponent<ObjectRow>());
        shown[i]->sceneObject->SetActive(true);
        if (const Ref<LayoutElement> layout = shown[i]->GetComponent<LayoutElement>())
            layout->preferredHeight = 15 * scale;
        // At scale 3 a root gets an indent of 0 and a child one of 45.
        shown[i]->Show(rows[i].object, static_cast<int>(rows[i].depth * 15 * scale));
    }
    for (size_t i = rows.size(); i < shown.size(); ++i)
        shown[i]->sceneObject->SetActive(false);
}

void ObjectRow::Describe(Description<ObjectRow>& d) {
    d.Field("mark", &ObjectRow::mark);
    d.Field("text", &ObjectRow::text);
    d.Operation("Toggle", &ObjectRow::Toggle);
}

// The indent is a finished width, not a level of depth. It goes to the layout of the child named
// "Indent", and as both minimum and preferred width so that the layout doesn't squeeze it. The
// object must not be null, as its state is read at once.
void ObjectRow::Show(Ref<SceneObject> shown, int indent) {
    object = shown;
    if (mark) mark->text = object->ActiveInHierarchy() ? "X" : " ";
    if (text) text->text = object->name;
    if (const Ref<SceneObject> space = sceneObject->FindChild("Indent"))
        if (const Ref<LayoutElement> layout = space->GetComponent<LayoutElement>())
            layout->preferredWidth = layout->minWidth = static_cast<float>(indent);
}

void ObjectRow::Toggle() {
    if (!object) return;
    // The switch goes by the state in the hierarchy, the same one the mark shows.
    object->SetActive(!object->ActiveInHierarchy());
    // The mark is read back instead of flipped, because an object under an inactive parent stays
    // inactive in the hierarchy even after its own flag is switched on.
    if (mark) mark->text = object->ActiveInHierarchy() ? "X" : " ";
}

void LevelsTest::Describe(Description<LevelsTest>& d) {
    d.Operation("StartTest", &LevelsTest::StartTest);
    d.Operation("StartTestHalf", &LevelsTest::StartTestHalf);
    d.Operation("StartTestRight", &LevelsTest::StartTestRight);
    d.Operation("StartTestMostlyRight", &LevelsTest::StartTestMostlyRight);
}

// Simulates play without a scene: it chooses a level, fetches trials from its adaptation, answers
// them by chance and reports the results, so that later choices can build on them. A new player is
// made current first, and is still current when the run ends. The return value holds the targets
// in the order they first came up.
std::vector<std::string> LevelsTest::StartTest(float correctPercentage) {
    rightAnswers = answers = 0;
    auto player = std::make_shared<Player>(1);
    PlayerHandler::SetCurrentPlayer(player);
    std::vector<std::string> allTargets;
    std::set<std::string> seen;
    DefaultGenericModuleChooser modules;
    for (int cycle = 0; cycle < LEVELS_IN_TEST; ++cycle) {
        // Four levels are asked for, but only the first is played; the choice is made anew in the
        // next cycle, after this level's results are in.
        const LevelList levels = GameSettings::levelSelection->levelChooser->FindNextPlayLevels(4, modules);
        if (levels.empty()) {
            Log::Warning("The level chooser offered no level after {} levels", cycle);
            break;
        }
        const std::shared_ptr<AdaptationBase> adaptation = AdaptationBase::CreateAdaptationInstance(levels.front());
        std::vector<std::string> newTargets;
        TrialPtr trial = adaptation->GetNextTrial();
        // A level ends after 20 trials, or sooner when the adaptation gives no further trial.
        for (int trials = 0; trial && trials < TRIALS_PER_LEVEL; ++trials) {
            const TrialItemPtr target = trial->firstTarget();
            const TrialItems distractors = trial->GetDistractors();
            // A right answer needs the target and a wrong one the first distractor, so both must
            // exist. The break leaves this level alone; its adaptation is still ended below and
            // the run goes on.
            if (!target || distractors.empty()) {
                Log::Warning("A trial of {} has no target or no distractor", levels.front()->FullName());
                break;
            }
            // The set covers the whole run, so a level's log line lists only the targets that no
            // earlier trial had.
            if (seen.insert(target->RichText()).second) {
                allTargets.push_back(target->RichText());
                newTargets.push_back(target->RichText());
            }
            PlayerAnswer answer{
                .reliabilityMultiplier = 1, .correctAnswersVisible = {target->RichText()}, .reactionTime = 1};
            for (const TrialItemPtr& distractor : distractors)
                answer.wrongAnswersVisible.push_back(distractor->RichText());
            // With a chance of 0.8 a draw of 0.5 is right and one of 0.9 wrong. With 0 no answer
            // is right, as the comparison is strict.
            answer.correct = correctPercentage > static_cast<float>(Random::NextDouble());
            answer.selectedItem = answer.correct ? target->name : distractors.front()->name;
            // The answer is reported first, then the end of the trial, and only then is the next
            // trial fetched, so the adaptation knows this result when it chooses.
            adaptation->PlayerSelectedAnswer(answer);
            adaptation->TrialFinished(answer.correct ? TrialResult::CorrectOnFirst : TrialResult::Wrong, 1);
            ++answers;
            rightAnswers += answer.correct ? 1 : 0;
            trial = adaptation->GetNextTrial();
        }
        // The level counts as passed however many answers were wrong, so correctPercentage affects
        // the run only through the reported answers.
        adaptation->EndAdaptation(nullptr, LevelResult::Passed);
        Log::Info("{} {} {}", cycle, levels.front()->FullName(), fmt::join(newTargets, ","));
    }
    Log::Info("{}", fmt::join(allTargets, ","));
    return allTargets;
}

void LevelListToggle::Describe(Description<LevelListToggle>& d) {
    d.Operation("OnClick", &LevelListToggle::OnClick);
}

// Does nothing in a scene without a level selector.
void LevelListToggle::OnClick() {
    if (const Ref<BaseLevelSelector> selector = GameModule::FindModule<BaseLevelSelector>())
        selector->ProcessLevelCheat();
}

void DimensionVisualizerButton::Describe(Description<DimensionVisualizerButton>& d) {
    d.Operation("OnClick", &DimensionVisualizerButton::OnClick);
}

// Checked once, at creation; the whole object is switched off, not just the button's component.
void DimensionVisualizerButton::OnCreate() {
    if (!DimensionSettings::OfEdition().isActive) sceneObject->SetActive(false);
}

void DimensionVisualizerButton::OnClick() {
    MenuManager::Instance()->SwitchMenu("DimensionKnowledge");
}

// Having this component in a scene is enough, since the player is set as it is created.
void InitTestPlayer::OnCreate() {
    PlayerHandler::SetTestPlayer();
}

}
