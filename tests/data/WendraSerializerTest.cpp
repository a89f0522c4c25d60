/*
 * Pins down the byte format of the serializer and how it fails. Values go out through Serialize
 * and come back through Deserialize, with hex strings on either side, so a changed byte shows as
 * well as a changed value. Probe adds a custom type whose bytes are known here. Some damage is
 * logged and the damaged part left out, other damage throws, and the tests fix which is which.
 * Numbers are little-endian.
 */
#include "data/WendraSerializer.h"

#include "data/PlayerRecords.h"
#include "shell/settings/SettingsEnums.h"
#include "support/Files.h"
#include "support/Harness.h"

namespace WendraGame {
namespace {

using namespace WendraSerializer;
using testing::ElementsAre;

constexpr auto PROBE_TYPE = CustomSerializationType{200};

struct Probe : ICustomSerializable {
    explicit Probe(int16_t number = 0) : number(number) {}

    // Writes the low byte and a zero, where Deserialize reads two bytes as one little-endian
    // number. Numbers from 0 to 255 therefore come back unchanged, which covers the ones used
    // here.
    Bytes Serialize() const override { return {static_cast<uint8_t>(number), 0}; }
    void Deserialize(ByteSpan data) override { number = ByteReader(data).ReadInt16(); }
    CustomSerializationType GetCustomSerializationType() const override { return PROBE_TYPE; }

    int16_t number;
};

WENDRA_SERIALIZABLE_CLASS(Probe, PROBE_TYPE);

struct WendraSerializerTest : testing::Test {
    static TaggedValue ReadHex(std::string_view hex) { return Deserialize(FromHex(hex)); }
    static TaggedValue Reread(const TaggedValue& value) { return Deserialize(Serialize(value)); }

    Harness harness;
};

TEST_F(WendraSerializerTest, ValuesHaveTheirFixedForms) {
    // The first byte names the kind. These strings follow it with a one-byte length; lists, arrays
    // and maps with a four-byte payload length, a count, and the element kind written once. For
    // {1, 2, 3} the payload is 4 bytes of count, 1 of kind and 3 times 4 of data: 17, or hex 11.
    // The map names a key kind and a value kind, so its payload is 4 + 1 + 1 + 2 + 4 = 12.
    const std::pair<TaggedValue, std::string> cases[] = {
        {"abc", "0603616263"},
        {"", "0600"},
        {true, "0201"},
        {int16_t{-2}, "0afeff"},
        {int64_t{1}, "0b0100000000000000"},
        {0.5f, "040000003f"},
        {0.5, "05000000000000e03f"},
        {ItemCase::UpperCase, "0102"},
        {Bytes{9}, "0e0100000009"},
        {std::vector{1, 2, 3}, "08110000000300000003010000000200000003000000"},
        {TaggedValue::Array(std::vector<bool>{true}), "0f06000000010000000201"},
        {std::map<std::string, int>{{"a", 1}}, "090c000000010000000603016101000000"},
    };
    for (const auto& [value, hex] : cases) {
        EXPECT_EQ(ToHex(Serialize(value)), hex);
        EXPECT_TRUE(ReadHex(hex) == value) << hex;
    }
}

TEST_F(WendraSerializerTest, ObjectsComeBackAsTheirOwnTypes) {
    // Kind 07, payload length 2, type c8 (200), then the payload. The length leaves out the type
    // byte.
    EXPECT_EQ(ToHex(Serialize(Probe(7))), "0702000000c80700");
    EXPECT_EQ(Reread(Probe(7)).As<Probe>().number, 7);
    EXPECT_EQ(Reread(ReadingLevelSetting::Words).As<ReadingLevelSetting>(), ReadingLevelSetting::Words);
    EXPECT_EQ(Reread(4'000'000'000u).As<uint32_t>(), 4'000'000'000u);
    EXPECT_EQ(Reread(ProtoTimedAvatarScaler{.durationInMinutes = 3}).As<ProtoTimedAvatarScaler>().durationInMinutes, 3);

    const auto file = TemporaryHome::Path() / "LatestPlayers";
    SerializeToBinaryFileAuto(std::vector<int64_t>{-17, 5}, file);
    EXPECT_THAT(*DeserializeBinaryFileAuto<std::vector<int64_t>>(file), ElementsAre(-17, 5));
}

TEST_F(WendraSerializerTest, KindsAreStrict) {
    EXPECT_THROW(Deserialize<std::vector<int>>(Serialize("abc")), InvalidCastException);
    EXPECT_THROW(TaggedValue(1).As<int64_t>(), InvalidCastException);
    EXPECT_FALSE(TaggedValue(RewardType::Story).Is<ReadingLevelSetting>());
    EXPECT_THROW(Serialize(std::vector<TaggedValue>{1, "two"}), InvalidCastException);
    EXPECT_THROW(Serialize(TaggedValue()), NullReferenceException);
}

TEST_F(WendraSerializerTest, EmptyCollectionsReadBackAsAbsent) {
    EXPECT_EQ(ToHex(Serialize(std::vector<int>())), "0800000000");
    // A zero length reads back as no value, so after a round trip an empty list looks like a
    // missing one. Inside the map below, the entry "a" disappears along with its empty list.
    EXPECT_FALSE(Reread(std::vector<int>()).HasValue());
    EXPECT_FALSE(Reread(Bytes()).HasValue());
    using Lists = std::map<std::string, std::vector<int>>;
    EXPECT_EQ(Reread(Lists{{"a", {}}, {"b", {1}}}).As<Lists>(), (Lists{{"b", {1}}}));
}

TEST_F(WendraSerializerTest, AListChangedInPlaceIsSavedAsChanged) {
    TaggedValue value = Reread(std::vector{1});
    value.AsShared<std::vector<int>>()->push_back(2);
    EXPECT_THAT(Reread(value).As<std::vector<int>>(), ElementsAre(1, 2));
}

TEST_F(WendraSerializerTest, BadElementsAreDroppedAndTheRestKept) {
    harness.ExpectError("CustomSerializationType 99 not supported");
    harness.ExpectError("beyond the end");
    // Three elements of kind 07. The first has type hex 63, which is 99 and unknown; the second
    // has a one-byte payload where ReadInt16 needs two; the third holds 5. Each carries its own
    // length, so reading can go on at the next element after a bad one.
    const auto probes = DeserializeList(FromHex("0300000007"
                                                "010000006300"
                                                "01000000c801"
                                                "02000000c80500"));
    EXPECT_THAT(probes.As<std::vector<Probe>>(), ElementsAre(testing::Field(&Probe::number, 5)));

    harness.ExpectError("not of the same class");
    EXPECT_EQ(Reread(std::vector<TaggedValue>{ProtoPlayer{}, ProtoPlayerGroup{}}).As<std::vector<ProtoPlayer>>().size(),
              1u);
    EXPECT_FALSE(ReadHex("0c0100000002ff").HasValue()) << "the obsolete class is skipped";
    // Key 7 comes twice, with 1 and then with 2; the later entry wins and nothing throws.
    EXPECT_EQ(DeserializeDictionary(FromHex("020000000101"
                                            "0701"
                                            "0702"))
                  .ToString(),
              "7=2");
}

TEST_F(WendraSerializerTest, OnlyRegisteredTypesAreResolved) {
    Bytes stored = Serialize(ReadingLevelSetting::Words);
    stored[3] = 'X';
    EXPECT_THAT([&] { Deserialize(stored); }, FailsWith<FormatException>("XeadingLevelSetting is not known"));
    EXPECT_THAT([] { ReadHex("00"); }, FailsWith<IOException>("Unrecognized data type 0"));
    EXPECT_THAT([] { ReadHex("0c0100000005ff"); }, FailsWith<NotSupportedException>("5 not implemented"));
    harness.ExpectError("Could not load protobuf type X");
    EXPECT_FALSE(ReadHex("0d01000000015800").HasValue());
}

TEST_F(WendraSerializerTest, HostileCountsLengthsAndNestingEndQuickly) {
    harness.AllowError("");
    // The count claims 2147483647 elements, but one follows. Reading must stop where the data ends
    // and keep that one.
    EXPECT_THAT(DeserializeList(FromHex("ffffff7f0301000000")).As<std::vector<int>>(), ElementsAre(1));
    EXPECT_FALSE(DeserializeDictionary(FromHex("ffffff7f636300")).HasValue());
    EXPECT_EQ(harness.CountLogged("Unrecognized data type"), 1);
    EXPECT_THROW(ReadHex("0effffff7f00"), EndOfStreamException);

    TaggedValue nested = 1;
    for (int depth = 0; depth < 50; ++depth)
        nested = std::vector<TaggedValue>{nested};
    EXPECT_FALSE(Reread(nested).HasValue());
    EXPECT_EQ(harness.CountLogged("nested too deeply"), 1);
}

TEST_F(WendraSerializerTest, EveryTruncationIsAnError) {
    const TaggedValue values[] = {std::map<std::string, std::vector<Probe>>{{"a", {Probe(1), Probe(2)}}},
                                  ProtoPlayer{.playerName = "Aino"}, ReadingLevelSetting::Words, "text"};
    for (const TaggedValue& value : values) {
        const Bytes whole = Serialize(value);
        // Tries each shorter prefix, from no bytes to all but the last. A cut inside a Probe must
        // throw too, and not pass as one bad element to be dropped.
        for (size_t length = 0; length < whole.size(); ++length)
            EXPECT_THROW(Deserialize(Bytes(whole.begin(), whole.begin() + length)), EndOfStreamException);
    }
}

}
}
