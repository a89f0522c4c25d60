/*
 * Checks how AdventureState keeps the history of visited maps, writes it into the player's
 * progress and reads it back. Most tests drive the one shared instance through Init,
 * AddMapToHistory and SaveState, and some load it again; others hand records written as hex to
 * Deserialize or LoadState. Saved map content is filed under the name of a visit, such as
 * 1_Meadow, so the numbering of visits and the life of that content have to agree.
 */
#include "adventuremap/AdventureState.h"
#include "adventuremap/AdventureMap.h"
#include "data/WendraSerializer.h"
#include "support/game/PlayerFixture.h"

namespace WendraGame {
namespace {

class AdventureStateTest : public PlayerFixture {
protected:
    // State() dereferences the shared instance, so a load has to come before any test body. The
    // destructor frees it again, so that no history reaches the next test.
    AdventureStateTest() { AdventureState::LoadState(); }
    ~AdventureStateTest() override { AdventureState::FreeInstanceMemory(); }

    static AdventureState& State() { return *AdventureState::Instance(); }
    Bytes Saved() const { return progress().GetSetting<Bytes>(ProgressID::AdventureState); }

    // The bytes matter here only in not being empty, for that is how HasContent tells a stored
    // visit from a missing one.
    void PutContent(const std::string& saveName) {
        progress().PutToDictionary<std::string, Bytes>(ProgressID::AdventureMapSaves, saveName,
                                                       Bytes{1, 0, 0, 0, 0, 0});
    }
    bool HasContent(const std::string& saveName) const {
        return !progress().GetFromDictionary<std::string, Bytes>(ProgressID::AdventureMapSaves, saveName).empty();
    }
};

TEST_F(AdventureStateTest, TheFirstMapIsSavedAsTheTaggedRecordWithItsFirstVisit) {
    State().Init();
    State().AddMapToHistory("Meadow");
    EXPECT_EQ(State().CurrentMapInstance(), "1_Meadow");
    EXPECT_EQ(State().CurrentMap(), "Meadow");
    State().SaveState();
    const std::string hex = ToHex(Saved());
    // Tag 12, a 32-bit length, the class 13, version 3, one entry at index 0.
    EXPECT_EQ(hex.substr(0, 2), "0c");
    // Offsets count hex digits, two to a byte: the tag fills digits 0 and 1, the length 2 to 9, so
    // the class starts at 10 and the first name at 22.
    EXPECT_EQ(hex.substr(10, 12), "0d0301000000");
    // A name is led by its length in one byte: 08 for 1_Meadow, 06 for Meadow, which is followed
    // by its visit count of 1, low byte first.
    EXPECT_EQ(hex.substr(22), "08315f4d6561646f77"
                              "0100"
                              "064d6561646f7701000000"
                              "000000000000000000000000"
                              "0000"
                              "0000");
}

TEST_F(AdventureStateTest, TheRecordReadsBackFieldByField) {
    State().Init();
    State().AddMapToHistory("Meadow");
    State().AddMapToHistory("Forest");
    State().AddPortalPair("Meadow", 11, -12);
    // A second pair for the same map is added behind the first: {13, 14} becomes the last used
    // one, and the history holds both.
    State().AddPortalPair("Meadow", 13, 14);
    State().SetCurrentMapOverride("Cabin");
    State().SaveState();

    AdventureState::LoadState();
    EXPECT_EQ(State().MapHistory(), (std::vector<std::string>{"1_Meadow", "1_Forest"}));
    EXPECT_EQ(State().GetMapVisits("Forest"), 1);
    EXPECT_EQ(State().GetLastUsedPortalPair("Meadow"), (AdventureState::PortalPair{13, 14}));
    EXPECT_EQ(State().GetLastUsedPortalPairHistory("Meadow").size(), 2u);
    EXPECT_EQ(State().GetLastUsedPortalPair("Shore"), (AdventureState::PortalPair{0, 0}));
    EXPECT_EQ(State().CurrentMap(), "Cabin");
    // Writing, reading and writing again must give the same bytes, which also covers fields that
    // no getter above looks at.
    EXPECT_EQ(State().Serialize(), [] {
        AdventureState copy;
        copy.Deserialize(AdventureState::Instance()->Serialize());
        return copy.Serialize();
    }());
}

TEST_F(AdventureStateTest, OlderRecordsKeepTheirPortalsAsTheyWereStored) {
    // Version 2: no history, one visit, nothing queued, no levels, two maps of one pair each.
    AdventureState state;
    // After the name A (01 41) come 02000000 for 2 and fdffffff for -3; this version has one pair
    // for each map and no count before it.
    state.Deserialize(FromHex("02"
                              "0000"
                              "0000"
                              "000000000000000000000000"
                              "0000"
                              "0200"
                              "014102000000fdffffff"
                              "01420300000004000000"));
    EXPECT_EQ(state.GetLastUsedPortalPair("A"), (AdventureState::PortalPair{2, -3}));
    EXPECT_EQ(state.GetLastUsedPortalPair("B"), (AdventureState::PortalPair{3, 4}));
    EXPECT_EQ(state.MapHistoryIndex(), 0);

    // Read into the same object on purpose: this record ends before any portals, so the pair of A
    // from the read before must be gone.
    state.Deserialize(FromHex("01"
                              "0000"
                              "0000"
                              "000000000000000000000000"
                              "0000"));
    EXPECT_EQ(state.GetLastUsedPortalPair("A"), (AdventureState::PortalPair{0, 0}));

    state.Deserialize(FromHex("04"
                              "0000"
                              "0000"
                              "000000000000000000000000"
                              "0000"
                              "0000"));
    EXPECT_EQ(harness.CountLogged("AdventureState version is too new"), 1);
}

TEST_F(AdventureStateTest, SixMapsKeepFiveAndTheOldestVisitsContentIsGone) {
    State().Init();
    // Visits are numbered for each map, which gives 1_Meadow, 1_Forest, 1_Shore, 2_Meadow,
    // 2_Forest, 2_Shore. The sixth pushes 1_Meadow out together with its content and leaves the
    // index at 4.
    for (const char* map : {"Meadow", "Forest", "Shore", "Meadow", "Forest", "Shore"}) {
        if (!State().MapHistory().empty()) EXPECT_FALSE(State().TravelMapHistory(+1));
        State().AddMapToHistory(map);
        PutContent(*State().CurrentMapInstance());
    }
    EXPECT_EQ(State().MapHistory().size(), 5u);
    EXPECT_EQ(State().MapHistoryIndex(), 4);
    EXPECT_EQ(State().CurrentMapInstance(), "2_Shore");
    EXPECT_FALSE(HasContent("1_Meadow"));
    EXPECT_TRUE(HasContent("1_Forest"));

    EXPECT_TRUE(State().TravelMapHistory(-1));
    EXPECT_EQ(State().CurrentMapInstance(), "2_Forest");
    // More steps than there is history: from index 3 the third step reaches 0, and the other two
    // must leave it there.
    for (int i = 0; i < 5; ++i)
        State().TravelMapHistory(-1);
    EXPECT_EQ(State().MapHistoryIndex(), 0);
    EXPECT_FALSE(State().HasEarlierMapHistory());
    // The override lies on top of the history. The first step back only takes it off, so
    // travelling succeeds even at index 0 and 1_Forest shows again.
    State().SetCurrentMapOverride("Cabin");
    EXPECT_TRUE(State().TravelMapHistory(-1));
    EXPECT_EQ(State().MapHistoryIndex(), 0);
    EXPECT_EQ(State().CurrentMap(), "Forest");
}

TEST_F(AdventureStateTest, VisitPrefixesComeOffOnlyWhenTheyAreThere) {
    for (const auto& [map, scene] : std::vector<std::pair<std::string, std::string>>{
             {"12_Forest", "Forest"}, {"Forest_2", "Forest_2"}, {"_Forest", "_Forest"}, {"Forest", "Forest"}})
        EXPECT_EQ(AdventureState::RemoveVisitPrefix(map), scene) << map;
}

TEST_F(AdventureStateTest, StartingAnewForgetsEveryVisitsContent) {
    State().Init();
    State().AddMapToHistory("Meadow");
    PutContent("1_Meadow");
    State().SaveState();
    // Init starts the numbering over, so the new visit is called 1_Meadow as well and would find
    // the old content if that were still stored.
    State().Init();
    State().AddMapToHistory("Meadow");
    EXPECT_EQ(State().CurrentMapInstance(), "1_Meadow");
    EXPECT_FALSE(HasContent("1_Meadow"));
}

TEST_F(AdventureStateTest, AnUnreadableRecordStartsANewAdventure) {
    harness.ExpectError("Failed to read the adventure state");
    // The first two records announce 5 and 10 bytes but bring none and two. The third has a name
    // followed by a number far larger than the bytes left could back.
    for (const char* damage : {"0c05000000", "0c0a0000000d03",
                               "0c1d0000000d03"
                               "0000"
                               "0000"
                               "000000000000000000000000"
                               "0000"
                               "0100"
                               "0141"
                               "ffffff7f"
                               "0000"}) {
        progress().SetSetting(ProgressID::AdventureState, FromHex(damage));
        AdventureState::LoadState();
        ASSERT_TRUE(AdventureState::HasInstance()) << damage;
        EXPECT_FALSE(State().CurrentMap()) << damage;
    }
}

}
}
