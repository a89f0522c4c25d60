/*
 * Checks the serializer of stored records against exact protobuf bytes, so that data written
 * earlier stays readable. Hex turns a record into hex text and Read does the reverse, which lets
 * tests state wire bytes directly. SampleAnalysis supplies a nested record for the round trip, the
 * comparison with protoc and the truncation test. The remaining tests cover defaults, forms that
 * other writers use, damaged input and the totals computed from records.
 */
#include "data/ProtoSerializer.h"

#include "data/LearningRecords.h"
#include "data/PlayerRecords.h"
#include "data/ProgressRecords.h"
#include "data/UserRecords.h"
#include "support/Files.h"
#include "support/Harness.h"

namespace WendraGame {
namespace {

using namespace ProtoSerializer;
using testing::ElementsAre;

template <class T>
std::string Hex(const T& record) {
    return ToHex(SerializeProtoObject(record));
}

template <class T>
T Read(std::string_view hex) {
    return DeserializeProtoObject<T>(FromHex(hex));
}

ProtoAnalysisData SampleAnalysis() {
    ProtoAnalysisData data{.playerID = 5};
    // Each map has a single entry, so the output doesn't depend on map order. The zero checks that
    // a value of 0 in a map is written as well.
    data.moduleTimes["Map"] = 0;
    data.itemKnowledge["ä"] = std::make_shared<ProtoItemKnowledge>("ä");
    data.itemKnowledge["ä"]->itemKnowledge = 0.5f;
    data.itemDistractorKnowledge["b"] = std::make_shared<ProtoItemDistractorKnowledge>();
    data.itemDistractorKnowledge["b"]->distractorData["d"] = std::make_shared<ProtoDistractorData>();
    data.dimensionAdaptationStates.push_back({.dimensions = {3, -1}});
    data.miniLogs.push_back(
        std::make_shared<ProtoMiniLog>(ProtoMiniLog{.levelName = "L", .trials = {{.target = "a"}}}));
    return data;
}

TEST(ProtoSerializer, FieldsAreWrittenByTheirPresenceRules) {
    // A negative number is extended to 64 bits and takes ten bytes. The name isn't set and is left
    // out, while the zero in field 3 is written.
    EXPECT_EQ(Hex(ProtoPlayer{.playerID = -17}), "08efffffffffffffffff011800");
    // An empty name is written with length 0, unlike an unset one. 8001 is the two-byte tag of
    // field 16.
    EXPECT_EQ(Hex(ProtoPlayer{.playerName = "", .isShared = true}), "080012001800800101");
    // List numbers are written one by one, each with its tag, not packed.
    EXPECT_EQ(Hex(ProtoPlayerGroup{.playerIDs = {1, 2}}), "100110021800");
    EXPECT_EQ(Hex(ProtoVector3{}), "");
    // a206 is the tag of field 100 (100 * 8 + 2 = 802), and it comes before the lower-numbered
    // fields. The zero scale becomes an empty record, 2a00, and false is written because it was
    // set.
    EXPECT_EQ(
        Hex(ProtoGameObject{.dynamicPrefab = ProtoDynamicPrefab{"p"}, .scale = ProtoVector3{}, .isActive = false}),
        "a206030a017010002a003000");
    // A map entry without a value consists of its key alone.
    EXPECT_EQ(Hex(ProtoProgressOverview{.stringsMap = {{"k", std::nullopt}}}), "32030a016b");
    EXPECT_EQ(Hex(std::vector<int32_t>{1, 0}), "08010800");
}

TEST(ProtoSerializer, AnotherDecoderReadsOurRecords) {
    PutFile("record", AsText(SerializeProtoObject(SampleAnalysis())));
    // protoc knows no field types here: 0.5 appears as its bits 0x3f000000 and -1 as an unsigned
    // 64-bit number. xargs joins the lines and removes the quotes.
    EXPECT_EQ(OutputOf("protoc --decode_raw < record | xargs"),
              "1: 5 5 { 1: Map 2 { 2: 0 } } 6 { 1: \\303\\244 2 { 1: \\303\\244 2: 0x3f000000 } } "
              "7 { 1: b 2 { 7 { 1: d 2:  } } } 8 { 1: 0 2: 0 3: 3 3: 18446744073709551615 } "
              "9 { 1: L 2: 0 3 { 1: a 3: 0 4: 0x00000000 5: 0x00000000 6: 0x00000000 } }\n");
    EXPECT_EQ(Hex(Read<ProtoAnalysisData>(Hex(SampleAnalysis()))), Hex(SampleAnalysis()));
}

TEST(ProtoSerializer, ZeroesThatAreNotStoredReadBackAsDefaults) {
    const auto avatar = Read<ProtoAvatarSettings>(Hex(ProtoAvatarSettings{.skinColor = 0, .eyeColorPrefabID = 0}));
    EXPECT_EQ(avatar.skinColor, 0);
    // Zero isn't written for this field, so reading leaves the record's own default in place. A
    // stored 0 is therefore lost, and changing the default changes what old records mean.
    EXPECT_EQ(avatar.eyeColorPrefabID, -269896875);
    // The y of 0 isn't stored either, and a scale starts out as 1.
    EXPECT_EQ(Read<ProtoGameObject>(Hex(ProtoGameObject{.scale = ProtoVector3{2, 0, 2}})).ToString(),
              ", 0, , , (2,1,2)");
}

TEST(ProtoSerializer, OtherWritersFormsAreAccepted) {
    // Two numbers come packed as 12020102, then after another field a third comes alone; reading
    // must append to the list.
    EXPECT_THAT(Read<ProtoPlayerGroup>("120201021800"
                                       "1003")
                    .playerIDs,
                ElementsAre(1, 2, 3))
        << "packed and split";
    // A byte field that occurs twice is joined, not replaced.
    EXPECT_EQ(Read<ProtoPlayerProgressData>("1a01aa1a01bb").bytes, FromHex("aabb"));
    // Fields of each other wire type precede the user ID: varint, 64-bit, length-prefixed, 32-bit
    // and a group. Stepping over one by the wrong length would lose the 1007 at the end.
    EXPECT_EQ(Read<ProtoUserAutoLogin>("2001"
                                       "290000000000000000"
                                       "320100"
                                       "3d00000000"
                                       "43100944"
                                       "1007")
                  .userID,
              7);
    // With the group last, its inner field 2 holding 9 would overwrite the 7 if it were read as
    // ours.
    EXPECT_EQ(Read<ProtoUserAutoLogin>("1007"
                                       "43100944")
                  .userID,
              7)
        << "fields inside an unknown group are not ours";
    // An entry with only a key still gets an object, so callers don't meet a null level.
    EXPECT_NE(Read<ProtoPlayedLevels>("0a030a0161").levels.at("a"), nullptr);
    EXPECT_THAT(DeserializeIntList(FromHex("08010800")), ElementsAre(1, 0));
}

TEST(ProtoSerializer, DamagedRecordsAreLoggedAndRefused) {
    Harness harness;
    // The log names the index where the trailing zeroes begin: after 0801, three zero bytes follow
    // from index 2.
    harness.ExpectError("data length was 5, zeroes since index 2");
    EXPECT_THROW(Read<ProtoPlayer>("0801000000"), FormatException);
    // None of the records below ends in a zero byte, which the log shows as -1.
    harness.ExpectError("zeroes since index -1");
    EXPECT_THROW(Read<ProtoPlayer>("188002"), FormatException) << "256 in a byte";
    EXPECT_THROW(Read<ProtoPlayedLevel>("10808002"), FormatException) << "32768 in 16 bits";
    EXPECT_THROW(Read<ProtoPlayer>("1001"), FormatException) << "a number for a text";
    // The length reads as 2147483647; adding it to a 32-bit position would overflow, so it must be
    // compared with the bytes left.
    EXPECT_THROW(Read<ProtoPlayer>("12ffffffff07"), FormatException) << "a length beyond the end";
    EXPECT_THROW(Read<ProtoPlayedLevels>("0a030a01610a030a0161"), FormatException) << "the same key twice";
    EXPECT_THROW(Read<ProtoPlayedLevels>("0a0412021001"), FormatException) << "no key";
    EXPECT_THAT([] { SerializeProtoObject(std::shared_ptr<ProtoUser>()); },
                FailsWith<InvalidOperationException>("null object of type WendraGame.Protobuf.User.ProtoUser"));
}

TEST(ProtoSerializer, EveryTruncationIsAnErrorOrAShorterRecord) {
    Harness harness;
    harness.ExpectError("DeserializeProtoObject failed");
    const std::string whole = Hex(SampleAnalysis());
    // Two hex digits are one byte. A cut between top-level fields gives a shorter record, which
    // must write back to just the bytes it was read from; a cut elsewhere must throw.
    for (size_t length = 2; length < whole.size(); length += 2) {
        try {
            EXPECT_EQ(Hex(Read<ProtoAnalysisData>(whole.substr(0, length))), whole.substr(0, length));
        } catch (const FormatException&) {
            SUCCEED();
        }
    }
}

TEST(Records, AbandonedTrialsCountInNoTime) {
    // Only the first trial counts. The one of 60 s and the one whose time is NaN add nothing to
    // either total, not even the second one's 5 selectable seconds.
    const ProtoMiniLog log{.trials = {{.answerWasCorrect = true, .trialTime = 2, .trialSelectableTime = 1},
                                      {.trialTime = 60, .trialSelectableTime = 5},
                                      {.trialTime = NAN}}};
    EXPECT_EQ(log.GetLevelTime(), 2);
    EXPECT_EQ(log.GetTotalTrialSelectableTime(), 1);
    EXPECT_EQ(log.GetCorrectTrialCount(), 1);
    EXPECT_EQ(ProtoPlayedLevelResult(3, 1, 0).Percentage(), 0.75f);
    // No answers give 0, not the NaN of 0 / 0.
    EXPECT_EQ(ProtoPlayedLevelResult(0, 0, 0).Percentage(), 0);
    // NaN is ordered before numbers, even negative ones; a sort needs such a fixed place for it.
    EXPECT_EQ(ProtoKnowledgeData::Compare({.knowledgePercent = NAN}, {.knowledgePercent = -1}), -1);
    // The squares add up to 0.95, so normalising would change w; the values are to be taken over
    // as they are.
    EXPECT_EQ(ProtoConversion::ProtoToQuaternion({0.1f, 0.2f, 0.3f, 0.9f}).w, 0.9f);
}

}
}
