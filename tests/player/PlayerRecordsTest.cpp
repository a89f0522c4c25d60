/*
 * Checks the rules inside a player's records: typed settings, played levels and stars, play times,
 * letter knowledge, the avatar and the inventory. Tests work on the records that the fixture's
 * player holds or, for the session times and the overview, on objects of their own. Where storage
 * matters, SaveAndRestart comes between the change and the check, so the value has to pass through
 * its file.
 */
#include "avatar/PlayerAvatarSettings.h"
#include "content/GameLevels.h"
#include "economy/PlayerInventory.h"
#include "player/SessionPlayTimes.h"
#include "player/records/LetterKnowledge.h"
#include "player/records/ProgressOverview.h"
#include "shell/settings/GameSettings.h"
#include "support/game/PlayerFixture.h"

namespace WendraGame {
namespace {

using testing::ElementsAre;
using PlayerRecordsTest = PlayerFixture;

// Builds a level in which the name and the pass type are set and everything else keeps its
// default.
GameLevel LevelWith(const std::string& name, LevelPassType passType) {
    GameLevel level;
    level.SetLevelName(name);
    level.settings.emplace().passSettings.levelPassType = passType;
    return level;
}

TEST_F(PlayerRecordsTest, EveryKindOfSettingSurvivesARestart) {
    progress().SetSetting(ProgressID::letterCase, ItemCase::UpperCase);
    progress().SetSetting(ProgressID::readingLevelSetting, ReadingLevelSetting::Words);
    progress().SetSetting(ProgressID::adaptationItemKnowledgeLimit, 6.0f);
    progress().SetSetting(ProgressID::LevelSetName, "fluency");
    progress().SetSetting(ProgressID::shownLevelFeedbackBroken, 1);
    progress().SetDimensionOn(ContentType::Words, false);
    progress().PutToDictionary(ProgressID::AdventureMapSaves, std::string("forest"), Bytes{1, 2});
    progress().AddAdaptationTrigger("vowels");
    progress().ChangeCounter(ProgressID::score, 4);
    SaveAndRestart();

    EXPECT_EQ(progress().GetLetterCase(), ItemCase::UpperCase);
    EXPECT_EQ(progress().GetReadingLevelSetting(), ReadingLevelSetting::Words);
    // The enumeration is stored as its number, so the same setting can also be read as the integer
    // 2.
    EXPECT_EQ(progress().GetSetting(ProgressID::readingLevelSetting, 0), 2);
    EXPECT_EQ(progress().GetSetting(ProgressID::adaptationItemKnowledgeLimit, -1.0f), 6);
    EXPECT_EQ(progress().GetSetting(ProgressID::LevelSetName, ""), "fluency");
    // This key was set before the restart but must not come back after it.
    EXPECT_FALSE(progress().Contains(ProgressID::shownLevelFeedbackBroken));
    EXPECT_FALSE(progress().GetDimensionOn(ContentType::Words));
    EXPECT_TRUE(progress().GetDimensionOn(ContentType::Letters));
    EXPECT_EQ(progress().GetFromDictionary(ProgressID::AdventureMapSaves, std::string("forest"), Bytes()),
              Bytes({1, 2}));
    EXPECT_TRUE(progress().CheckAdaptationTriggers({"vowels"}));
    // All the triggers asked for must be present; one of two is not enough.
    EXPECT_FALSE(progress().CheckAdaptationTriggers({"vowels", "words"}));
    EXPECT_EQ(progress().GetSetting(ProgressID::score, 0), 4);
}

TEST_F(PlayerRecordsTest, ASettingOfAnotherKindGivesTheDefaultAndStays) {
    progress().SetSetting(ProgressID::score, 1.5f);
    harness.ExpectError("Type of score changed?");
    // The stored value is a float, so reading it as an integer reports an error and gives the
    // default. The last line shows that the failed reads left the 1.5 alone.
    EXPECT_EQ(progress().GetSetting(ProgressID::score, -1), -1);
    EXPECT_FALSE(progress().GetList<int>(ProgressID::score));
    EXPECT_EQ(progress().GetSetting(ProgressID::score, 0.0f), 1.5f);
}

TEST_F(PlayerRecordsTest, ListsAreChangedInPlaceAndAdditionsAreSavedWithoutCounting) {
    // With true as the last argument, the second 3 is not added again.
    for (const int color : {3, 4, 3})
        progress().AddToList(ProgressID::shownLevelFeedback, color, true);
    // GetList gives access to the stored list, not a copy, so a value pushed here is saved with
    // the rest. The counter stays at 0, as additions to a list do not raise it.
    progress().GetList<int>(ProgressID::shownLevelFeedback)->push_back(5);
    SaveAndRestart();
    EXPECT_THAT(progress().GetSetting<std::vector<int>>(ProgressID::shownLevelFeedback), ElementsAre(3, 4, 5));
    EXPECT_EQ(player().LocalWendraPoints(), 0);
}

TEST_F(PlayerRecordsTest, ANewPlayersFirstLevelIsSaved) {
    playedLevels().LevelPlayed("Main:Demo one", 3, 1, 1000);
    playedLevels().AddTimes("Main:Demo one", 2, 1);
    SaveAndRestart();
    // Tries come from AddTimes alone: LevelPlayed stores the result but adds no try, which makes 2
    // rather than 3.
    EXPECT_EQ(playedLevels().GetTimesTriedAllLevels(), 2);
    EXPECT_EQ(playedLevels().GetTimesTriedAllLevels("demo"), 0);
    EXPECT_EQ(playedLevels().GetBestResult("Main:Demo one")->correct, 3);
}

TEST_F(PlayerRecordsTest, ThePassTypeDecidesWhatCountsAsPassed) {
    GameLevelStream stream("Main");
    for (const LevelPassType passType : {LevelPassType::Always, LevelPassType::NeverPass, LevelPassType::MaxMistakes}) {
        stream.streamLevels.push_back(std::make_shared<GameLevel>(LevelWith(EnumName(passType), passType)));
        // Each level gets one try, and just the NeverPass level also gets a recorded pass, the
        // opposite of what the first two pass types demand.
        playedLevels().AddTimes(stream.streamLevels.back()->FullName(), 1, passType == LevelPassType::NeverPass);
    }
    // Always counts as passed without a recorded pass, NeverPass does not count despite having
    // one, so index 1 is next. MaxMistakes goes by the record, which holds no pass.
    EXPECT_EQ(playedLevels().NextLevelIndex(stream), 1);
    EXPECT_FALSE(playedLevels().IsPassed(stream.streamLevels[2]));
    // A collection without levels gives 0 instead of dividing by zero.
    EXPECT_EQ(playedLevels().GetPassedPercentage(GameLevels()), 0);
}

TEST_F(PlayerRecordsTest, StarsFollowTheBestResult) {
    const GameLevel level = LevelWith("One", LevelPassType::Always);
    EXPECT_EQ(playedLevels().GetLevelStars(level).stars, 0);
    EXPECT_EQ(playedLevels().GetLevelStars(level, true).stars, 1);
    // Neither the share of right answers nor the number of mistakes decides alone: 8 of 10 and 16
    // of 20 are both 80 per cent but earn 2 and 1 stars, while three mistakes earn 1 star in 10
    // answers and 2 in 20. No answers at all still give 1 star.
    for (const auto [correct, wrong, stars] : std::initializer_list<std::array<int, 3>>{
             {10, 0, 3}, {9, 1, 2}, {8, 2, 2}, {7, 3, 1}, {17, 3, 2}, {16, 4, 1}, {1, 1, 2}, {1, 2, 1}, {0, 0, 1}}) {
        EXPECT_EQ(playedLevels().GetLevelStars(level, true, ProtoPlayedLevelResult(correct, wrong, 0)).stars, stars)
            << correct << " and " << wrong;
    }
}

TEST_F(PlayerRecordsTest, AVisitToASceneCountsForAnHourAtMost) {
    harness.ExpectError("Negative module time for module Map");
    // Two hours are cut to 3,600,000 ms, the negative time is reported and adds nothing, and 500
    // is added in full: 3,600,500 in total.
    for (const int timeMS : {7'200'000, -1, 500})
        analysisData().IncreaseModuleTime("Map", timeMS);
    EXPECT_EQ(analysisData().TotalGameTimeMS(), 3'600'500);
    EXPECT_EQ(analysisData().ModuleTimes().at("Map").totalModuleTime, 3'600'500);
}

TEST_F(PlayerRecordsTest, LetterAnswersOrderTheDistractors) {
    using namespace Analysis::LetterKnowledge;
    // Asked for a, the player picks e twice, o once and i never; that makes e the hardest
    // distractor and i the easiest.
    for (const char* selected : {"A", "e", "e", "o"})
        addItemKnowledge("a", selected, {"i", "e", "o"});
    const auto names = [](const std::vector<ProtoKnowledgeData>& list) {
        std::string joined;
        for (const auto& entry : list)
            joined += *entry.itemName;
        return joined;
    };
    EXPECT_EQ(names(getHardDistractors("a", 2)), "eo");
    // Asking for more than there are returns the three known ones.
    EXPECT_EQ(names(getEasyDistractors("a", 5)), "ioe");
    // An item without any answers is left out, so four names give three.
    EXPECT_EQ(names(getKnowledgeOrderedItems({"i", "a", "unseen", "e"})), "eai");
    EXPECT_FLOAT_EQ(GetItemKnowledge(*GetItemKnowledge("a")), 0.1875f);
}

TEST_F(PlayerRecordsTest, OverviewValuesThatAreTooShortCountAsAbsent) {
    ProgressOverview overview;
    overview.SetVaryingInt("totalTrials", 10);
    overview.SetVaryingInt("correctTrials", 8);
    EXPECT_FLOAT_EQ(overview.totalCorrectPercentage(), 0.8f);
    // The value was stored as an int and has too few bytes for a long, so the default is returned
    // instead of a misread number.
    EXPECT_EQ(overview.GetVaryingLong("totalTrials", -1), -1);
    overview.Deserialize({});
    // With no trials the share is 0, not the result of 0 divided by 0.
    EXPECT_EQ(overview.totalCorrectPercentage(), 0);
}

TEST_F(PlayerRecordsTest, EachSlotOfLevelTimeEarnsAnAllowanceOfExtras) {
    SessionPlayTimes times;
    GameSettings::researchSettings.limitExtraActivitySeconds = 60;
    GameSettings::generalSettings.SessionLevelTimeSeconds = 0;
    times.IncreaseSessionLevelPlayTime(599'900);
    // A slot length of 0 must give 0 per cent instead of a division by zero.
    EXPECT_EQ(times.latestSessionPlayTimePercentage(), 0);
    GameSettings::generalSettings.SessionLevelTimeSeconds = 600;
    // 599,900 ms fall 100 ms short of the 600-second slot, so nothing is earned yet. The next call
    // completes the slot and earns 60 seconds of extras.
    EXPECT_FALSE(times.extrasAvailable());
    times.IncreaseSessionLevelPlayTime(100);
    times.IncreaseExtraActivityTime(59'999);
    EXPECT_TRUE(times.extrasAvailable());

    int locks = 0;
    times.extrasLockEvent.Add([&] { ++locks; });
    // 59,999 + 1 ms use up the allowance exactly; reaching it locks the extras and raises the
    // event once.
    times.IncreaseExtraActivityTime(1);
    EXPECT_FALSE(times.extrasAvailable());
    EXPECT_EQ(locks, 1);
}

TEST_F(PlayerRecordsTest, TheAvatarTellsItsListenersAndOnlyGenderCounts) {
    PlayerAvatarSettings& avatar = *player().avatarSettings();
    std::string heard;
    avatar.genderChangedListener.Add([&] { heard += "gender "; });
    avatar.colorChangedListener.Add([&] { heard += "colour "; });
    avatar.SetGender(Gender::boy);
    avatar.SetGender(Gender::girl);
    avatar.SetHairColorPrefabID(1);
    avatar.SetSkinColor({0.999f, 0, 0, 1});
    avatar.SetEarsModel(EarModel::Ears3);
    // Five setters give two notices: one from the two gender calls and one from the hair and skin
    // colours together. The ears notify neither listener.
    EXPECT_EQ(heard, "gender colour ");

    SaveAndRestart();
    EXPECT_EQ(player().LocalWendraPoints(), 1);
    EXPECT_EQ(player().avatarSettings()->EarsModel(), EarModel::Ears3);
    // Colours are stored as bytes and cut off, not rounded: 0.999 * 255 is 254.7, which becomes
    // 254.
    EXPECT_FLOAT_EQ(player().avatarSettings()->SkinColor().r, 254 / 255.0f);
}

TEST_F(PlayerRecordsTest, TheInventoryKeepsCopiesAndCardsThatTheEditionLacks) {
    const auto inventory = PlayerInventory::Of(progress());
    // Card 99 is unknown to this edition. HasCard denies it, but it must still be written back so
    // that it is not lost.
    inventory->Deserialize(ProtoSerializer::SerializeProtoObject(std::vector<int32_t>{99}));
    CardInfo hat;
    hat.prefabID = -5;
    hat.cardCategory = CardCategory::WEARABLE;
    for (int copy = 0; copy < 3; ++copy)
        inventory->AddCard(hat);
    EXPECT_TRUE(inventory->RemoveCard(hat));
    EXPECT_FALSE(inventory->HasCard(99));
    progress().SetSetting(ProgressID::playerInventory, inventory);
    SaveAndRestart();

    // Three copies less one leaves two of -5, followed by the unknown 99.
    EXPECT_THAT(ProtoSerializer::DeserializeIntList(PlayerInventory::Of(progress())->Serialize()),
                ElementsAre(-5, -5, 99));
    // The tutorial key is listed once, although the wearable card was added three times.
    EXPECT_THAT(*progress().GetList<TutorialKey>(ProgressID::playerTutorial),
                ElementsAre(TutorialKey::FirstWearableAcquired));
}

}
}
