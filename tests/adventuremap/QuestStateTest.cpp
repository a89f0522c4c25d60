/*
 * Checks quest texts, choosers, key lookup, stepped objects and the byte records from which quests
 * and their objects are restored, all without opening the adventure map. Most tests build a small
 * catalogue or a one-object scene from inline text, feed it calls or hand-written bytes, and
 * compare what comes back. The records are written field by field in the order in which they are
 * read, so a change of a record's layout has to be followed here too. Errors that a test provokes
 * are announced to the harness with AllowError before the call that logs them.
 */
#include "adventuremap/quests/QuestState.h"
#include "adventuremap/AdventureState.h"
#include "adventuremap/MapSerialization.h"
#include "adventuremap/quests/Creatures.h"
#include "adventuremap/quests/QuestAssets.h"
#include "adventuremap/quests/QuestObjects.h"
#include "adventuremap/quests/QuestTexts.h"
#include "engine/scene/SceneObject.h"
#include "player/records/PlayerProgress.h"
#include "shell/settings/GameSettings.h"
#include "shell/settings/PresentationSettings.h"
#include "shell/settings/QuestChooser.h"
#include "support/Harness.h"
#include "support/game/PlayerFixture.h"
#include "ui/conversation/ConversationSystem.h"

#include <gtest/gtest.h>

namespace WendraGame {
namespace {

// Two unfiltered quests that differ only in their ID. The key names mix upper and lower case so
// that a lookup has a difference to ignore. Each call builds a new catalogue, so a test may set
// filters on its own without touching another's.
std::shared_ptr<QuestAssets> Catalogue() {
    auto catalogue = std::make_shared<QuestAssets>();
    for (const char* id : {"first", "second"}) {
        QuestAsset quest;
        quest.questId = id;
        quest.questKeys = {QuestKeyInfo{.keyID = "Apple"}, QuestKeyInfo{.keyID = "pear"}};
        catalogue->questAssets.push_back(quest);
    }
    return catalogue;
}

class ShippedQuestTalk : public PlayerFixture {};

TEST_F(ShippedQuestTalk, TheFoxTellsABeginnerTheShortStoryAndAReaderOfSentencesTheWholeOneEachReadAloud) {
    harness.StartSceneText("- template: GUI/Conversation/ConversationPanel");
    harness.Run(0.1);
    const Ref<ConversationSystem> talk = ConversationSystem::Instance();
    ASSERT_TRUE(talk);
    // Reads the panel's lines at the moment of the call, so the same helper serves both the short
    // and the long story.
    const auto told = [&] {
        std::vector<std::string> clips;
        for (const DialogueLine& line : talk->DialogueLines)
            clips.push_back(line.speech);
        return clips;
    };
    QuestTexts::DisplayQuestText("@quest_fox_socks_intro", {}, {}, {});
    EXPECT_TRUE(talk->Enabled());
    EXPECT_EQ(told(), (std::vector<std::string>{"sound/quests/quest_fox_socks_intro_1",
                                                "sound/quests/quest_fox_socks_intro_2"}));
    // The short story's talk is closed and given a second to end, so that the second text starts a
    // talk of its own.
    talk->CloseConversation();
    harness.Run(1);

    progress().SetSetting(ProgressID::readingLevelSetting, ReadingLevelSetting::Fluency);
    QuestTexts::DisplayQuestText("@quest_fox_socks_intro", {}, {}, {});
    // The parts of a split text count from zero and its lines from one. The long story is part 1,
    // so its fourth line is read by "..._part1_4"; the clips of part 0, expected above, carry no
    // part in their names.
    EXPECT_EQ(told(), (std::vector<std::string>{
                          "sound/quests/quest_fox_socks_intro_part1_1", "sound/quests/quest_fox_socks_intro_part1_2",
                          "sound/quests/quest_fox_socks_intro_part1_3", "sound/quests/quest_fox_socks_intro_part1_4"}));
    EXPECT_EQ(harness.CountLogged("reading level split"), 0);
}

TEST(QuestChooserSettings, AnEditionThatNamesNoChooserBeginsTheFirstQuestWithoutAFilter) {
    const AdventureMapSettings settings;
    ASSERT_TRUE(dynamic_cast<const BaseQuestChooser*>(settings.questChooser.get()));
    std::shared_ptr<QuestAssets> catalogue = Catalogue();
    // A filter on the first quest moves the choice to the second. Once both are filtered, further
    // down, the chooser answers null rather than falling back on a filtered quest.
    catalogue->questAssets[0].filter = "birdfeather";
    std::vector<const QuestAsset*> list;
    catalogue->GetQuestAssetsAsList(list);
    const QuestAsset* chosen = settings.questChooser->ChooseQuest(list);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->questId, "second");
    catalogue->questAssets[1].filter = "birdfeather";
    catalogue->GetQuestAssetsAsList(list);
    EXPECT_FALSE(settings.questChooser->ChooseQuest(list));
}

class QuestRecord : public PlayerFixture {};

TEST_F(QuestRecord, AStateComesBackFromItsRecordAndAnUnknownQuestKeepsItsName) {
    QuestState saved(Catalogue());
    Bytes bytes;
    {
        // A record written by hand: one map with a quest under way, one without, and two completions.
        ByteWriter writer;
        // The leading byte tells the layouts apart: with 2 the record ends in a region counter,
        // with 1, set on a copy below, it does not.
        writer.WriteByte(2);
        writer.WriteUInt16(2);
        writer.WriteString("1_MapMeadow");
        writer.WriteBool(true);
        writer.WriteString("second");
        writer.WriteByte(static_cast<uint8_t>(QuestPhase::InProgress));
        writer.WriteInt32(1011);
        writer.WriteInt32(77);
        MapSerialization::WriteIntList(writer, {77, 78});
        MapSerialization::WriteIntList(writer, {1011, 1012});
        writer.WriteUInt16(1);
        writer.WriteString("apple");
        writer.WriteBool(true);
        MapSerialization::WriteStringList(writer, {"apple"});
        MapSerialization::WriteBoolList(writer, {true, false, true});
        writer.WriteInt32(1018);
        MapSerialization::WriteIntList(writer, {1012, 1014, 1015});
        writer.WriteString("1_MapForest");
        // This flag says whether a quest follows for the map. As it is false for the forest, the
        // next field is already the number of completions.
        writer.WriteBool(false);
        writer.WriteUInt16(2);
        writer.WriteString("first");
        writer.WriteInt64(638000000000000000);
        // The catalogue has no quest of this name, yet it counts as completed, which is why two
        // completions are expected below and not one.
        writer.WriteString("gone");
        writer.WriteInt64(5);
        // The counter is the last field and four bytes long, so cutting four bytes off the end
        // turns this into the older layout.
        writer.WriteInt32(7);
        bytes = writer.bytes;
    }
    saved.Deserialize(bytes);
    EXPECT_EQ(saved.QuestRegionCounter(), 7);
    EXPECT_TRUE(saved.HaveCompletedQuest("first"));
    EXPECT_EQ(saved.GetCompletedQuestCount(), 2);
    // Comparing the bytes covers every field at once: whatever reading dropped, reordered or
    // changed would show here, also fields that no other check looks at.
    EXPECT_EQ(saved.Serialize(), bytes) << "written again byte for byte";

    // A quest that the catalogue no longer has is kept by its name, so that saving does not lose or break it.
    QuestState fewer(std::make_shared<QuestAssets>());
    // The error allowed is for the quest under way. None is allowed for the completed "first" and
    // "gone", though the empty catalogue has neither.
    harness.AllowError("Didn't find quest asset with ID second");
    fewer.Deserialize(bytes);
    EXPECT_EQ(fewer.Serialize(), bytes);

    // An older record has no counter; a damaged one keeps what was read before the damage.
    QuestState older(Catalogue());
    Bytes first = bytes;
    first[0] = 1;
    first.resize(first.size() - 4);
    older.Deserialize(first);
    EXPECT_EQ(older.QuestRegionCounter(), 0);
    EXPECT_TRUE(older.HaveCompletedQuest("gone"));
    QuestState damaged(Catalogue());
    harness.AllowError("Error loading quest states");
    harness.AllowError("Unable to read beyond the end of the stream.");
    // The cut falls inside the meadow's quest: at least 30 bytes precede its two integer lists,
    // whose four numbers take 16 more, and 30 + 16 is past 40. The completions at the end of the
    // record are not reached, so their count stays zero.
    damaged.Deserialize(ByteSpan(bytes.data(), 40));
    EXPECT_EQ(damaged.GetCompletedQuestCount(), 0);
}

TEST_F(QuestRecord, AKeyObjectWhoseRecordLiesAboutItsLengthIsInErrorAndTakesNothing) {
    harness.StartSceneText("- {name: Key, QuestKeyObject: {scriptSaveID: quest}}");
    const Ref<QuestKeyObject> key = harness.Find("Key")->GetComponent<QuestKeyObject>();
    ByteWriter writer;
    // Claims a length of 2147483632 with a single byte behind it. The object has to catch the
    // failure itself, log it and mark its quest, without an exception reaching the caller.
    writer.WriteInt32(0x7FFFFFF0);
    writer.WriteByte(0);
    harness.AllowError("Unable to deserialize quest key object");
    key->DeserializeBytes(writer.bytes);
    EXPECT_TRUE(key->QuestInError) << "the repair after loading then ends the quest";
}

TEST_F(QuestRecord, AHunterRecordCountingMoreThanItHoldsIsRefused) {
    harness.StartSceneText("- {name: Fox, HuntAI: {scriptSaveID: hunt}}");
    const Ref<HuntAI> hunter = harness.Find("Fox")->GetComponent<HuntAI>();
    ByteWriter writer;
    writer.WriteInt32(0);
    // The second integer is the number of targets: 1 << 30 is 1073741824, but only one follows.
    // That one, 5, is readable and still not kept, so a record is taken whole or not at all.
    writer.WriteInt32(1 << 30);
    writer.WriteInt32(5);
    harness.AllowError("Reading the hunter");
    hunter->DeserializeBytes(writer.bytes);
    EXPECT_TRUE(hunter->HuntObjects().empty());
    // The same hunter then reads a well-formed record, which shows that a refused one leaves
    // nothing behind that blocks or mixes with a later load.
    ByteWriter fine;
    fine.WriteInt32(0);
    fine.WriteInt32(2);
    fine.WriteInt32(5);
    fine.WriteInt32(6);
    hunter->DeserializeBytes(fine.bytes);
    EXPECT_EQ(hunter->HuntObjects(), (std::vector<int32_t>{5, 6}));
}

TEST(QuestChoosers, TheBaseChooserTakesTheFirstQuestWithoutAFilter) {
    QuestAsset filtered{.filter = "tolvaniIntroQuest"}, plain, other;
    plain.questId = "plain";
    other.questId = "other";
    const BaseQuestChooser chooser;
    // The filtered quest stands first, so a chooser that simply took the front of the list would
    // fail. Addresses are compared, because the answer is one of the pointers handed in.
    EXPECT_EQ(chooser.ChooseQuest({&filtered, &plain, &other}), &plain);
    EXPECT_EQ(chooser.ChooseQuest({&filtered}), nullptr);
    EXPECT_EQ(chooser.ChooseQuest({}), nullptr);
    EXPECT_TRUE(QuestChooser::Make("tolvani"));
    EXPECT_FALSE(QuestChooser::Make("nobody"));
}

TEST(QuestKeys, AKeyIsFoundWhateverTheCaseOfItsName) {
    const std::shared_ptr<QuestAssets> catalogue = Catalogue();
    const QuestAsset& quest = catalogue->questAssets.front();
    // A lookup returns a pointer into the quest's own key list, so it is good only while the
    // catalogue lives and that list is not resized.
    EXPECT_EQ(quest.GetQuestKeyInfo("APPLE"), &quest.questKeys[0]);
    EXPECT_EQ(quest.GetQuestKeyInfo("Pear"), &quest.questKeys[1]);
    EXPECT_EQ(quest.GetQuestKeyInfo("plum"), nullptr);
    EXPECT_FALSE(QuestAsset::GetRandomTextOrNull({}));
    EXPECT_THROW(catalogue->GetQuestAsset(""), ArgumentException);
    EXPECT_EQ(catalogue->GetQuestAsset("second"), &catalogue->questAssets[1]);
}

class QuestSteps : public PlayerFixture {
protected:
    // Starts a scene with one ToggleQuest of three empty events and hooks a recorder to each that
    // notes its index. The doubled braces are fmt's way of writing a literal brace. The recorders
    // are added once the scene has started, so `raised` shows just what the test itself sets off.
    Ref<ToggleQuest> Steps(bool loop, bool backTracking) {
        harness.StartSceneText(
            fmt::format("- {{name: Tree, ToggleQuest: {{scriptSaveID: steps, loopEvents: {}, allowBackTracking: {}, "
                        "questStateEvents: [[], [], []]}}}}",
                        loop, backTracking));
        const Ref<ToggleQuest> steps = harness.Find("Tree")->GetComponent<ToggleQuest>();
        for (int i = 0; i < 3; ++i)
            steps->questStateEvents[static_cast<size_t>(i)].Add([this, i] { raised.push_back(i); });
        return steps;
    }
    std::vector<int> raised;
};

TEST_F(QuestSteps, StepsLoopStopAtTheEndOrRefuseToGoBackAsConfigured) {
    Ref<ToggleQuest> steps = Steps(true, true);
    for (int i = 0; i < 3; ++i)
        steps->AdvanceQuest();
    // The object starts at step 0, and a step's event is raised on entering it: three advances
    // enter 1, 2 and, by looping, 0 again.
    EXPECT_EQ(raised, (std::vector<int>{1, 2, 0}));
    steps->SetQuestState(7);
    EXPECT_EQ(steps->CurrentState(), 0) << "a step outside the events is ignored";

    raised.clear();
    steps = Steps(false, true);
    steps->SetQuestState(2);
    steps->AdvanceQuest();
    EXPECT_EQ(raised, (std::vector<int>{2})) << "no step past the last without looping";

    raised.clear();
    steps = Steps(false, false);
    steps->SetQuestState(2);
    // The step back is refused, so the state is still 2 and the next call asks for the step it
    // already has, which raises nothing. Had going back been allowed, `raised` would be 2, 1, 2.
    steps->SetQuestState(1);
    steps->SetQuestState(2);
    EXPECT_EQ(raised, (std::vector<int>{2}));
    // The record is the step alone. Restoring it raises that step's event, so listeners bring the
    // scene to the saved step just as if it had been taken in play.
    ByteWriter saved;
    saved.WriteInt32(1);
    raised.clear();
    steps = Steps(true, true);
    steps->DeserializeBytes(saved.bytes);
    EXPECT_EQ(raised, (std::vector<int>{1}));
}

TEST_F(QuestSteps, AnEventMeantOnceIsRaisedOnceAlsoAfterLoading) {
    harness.StartSceneText("- {name: Box, OnceOnlyEvent: {scriptSaveID: once}}");
    const Ref<OnceOnlyEvent> once = harness.Find("Box")->GetComponent<OnceOnlyEvent>();
    int calls = 0;
    once->callEvent.Add([&calls] { ++calls; });
    once->Call();
    once->Call();
    EXPECT_EQ(calls, 1);
    const Bytes saved = *once->SerializeBytes();
    // Clearing the flag imitates a newly loaded object. The third Call stays silent only if the
    // saved bytes carry the flag and set it again.
    once->called = false;
    once->DeserializeBytes(saved);
    once->Call();
    EXPECT_EQ(calls, 1);
}

TEST_F(QuestSteps, AQuestIntervalOfNoneLetsEveryRegionCountRatherThanFailing) {
    harness.StartSceneText("- {name: Gate, QuestTrigger: {}}");
    const Ref<QuestTrigger> gate = harness.Find("Gate")->GetComponent<QuestTrigger>();
    // The interval is a global setting shared with other tests, so it is remembered here and put
    // back on the last line. The checks between are EXPECTs, which let the test run on to that
    // line.
    const int interval = GameSettings::adventureMapSettings.QuestSpawnInterval;
    GameSettings::adventureMapSettings.QuestSpawnInterval = 0;
    QuestState quests(Catalogue());
    // No map is loaded, so no quest begins; the regions are still counted, one a gate.
    EXPECT_FALSE(quests.QueryQuestAvailable(*gate, true));
    // The same gate asked a second time with `true` counts again, which brings the counter to 2.
    EXPECT_FALSE(quests.QueryQuestAvailable(*gate, true));
    EXPECT_EQ(quests.QuestRegionCounter(), 2);
    GameSettings::adventureMapSettings.QuestSpawnInterval = interval;
}

TEST_F(QuestRecord, TheChildsNameIsShownAsItIsWrittenWhateverItHolds) {
    // The name holds three notations with a meaning in quest texts: an angle tag, the speaker mark
    // [R] and the +++ split. The angle brackets have to go, while the other two must come through
    // as typed.
    player().SetPlayerName("<b>Ada</b>[R]+++");
    const std::string shown = QuestTexts::PlayerNameAsPlainText();
    EXPECT_EQ(shown.find('<'), std::string::npos);
    EXPECT_NE(shown.find("Ada"), std::string::npos);
    EXPECT_NE(shown.find("[R]+++"), std::string::npos) << "replaced after parsing, brackets are only text";
}

}
}
