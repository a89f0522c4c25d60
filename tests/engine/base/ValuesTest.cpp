/*
 * Covers three value helpers: enums that know their names, containers that keep insertion order,
 * and byte encoding. The byte tests fix the exact layout, so data written earlier stays readable.
 */
#include "engine/base/Bytes.h"
#include "engine/base/Enum.h"
#include "engine/base/OrderedMap.h"

#include <gmock/gmock.h>

namespace WendraGame {

using testing::ElementsAre;

namespace {

// The odd spacing is deliberate input: a comment, a hex value, an expression, an alias and a
// trailing comma must all pass through the macro. Storm is 64 | 16, or 80.
WENDRA_ENUM(Weather, int, Unknown = -1, Sunny, /* rare, but real */ Hail = 0x10, Snow, Storm = 1 << 6 | Hail,
            Fair = Sunny, );

struct Lamp {
    WENDRA_NESTED_ENUM(State, uint8_t, Off, On);
};

}

TEST(Enums, NamesAgreeWithTheCompilersValues) {
    using enum Weather;
    EXPECT_THAT(EnumValues<Weather>(), ElementsAre(Unknown, Sunny, Hail, Snow, Storm, Fair));
    // Fair shares the value 0 with Sunny, so the first declared name is printed. A value without a
    // name prints as its number.
    EXPECT_EQ(fmt::format("{} {} {} {}", Storm, Fair, Weather(9), Lamp::State::On), "Storm Sunny 9 On");
    EXPECT_EQ(ParseEnum<Weather>(" snow", true), Snow);
    EXPECT_FALSE(ParseEnum<Weather>("snow"));
    EXPECT_EQ(EnumTypeName<Lamp::State>(), "State");
}

TEST(OrderedMap, KeepsInsertionOrderThroughChangesAndCopies) {
    OrderedMap<std::string, int> original{{"c", 1}, {"a", 2}, {"b", 3}};
    OrderedMap copy = original;
    original.clear();
    // Assigning to an existing key keeps its place, while a key erased and added again moves to
    // the end.
    copy["c"] = 4;
    copy.erase("a");
    copy.Add("a", 5);
    EXPECT_THAT(copy.Keys(), ElementsAre("c", "b", "a"));
    EXPECT_THAT(copy.Values(), ElementsAre(4, 3, 5));
    EXPECT_THROW(copy.Add("b", 0), ArgumentException);
    EXPECT_THROW(copy.at("z"), KeyNotFoundException);
    EXPECT_THAT((OrderedSet<int>{3, 1, 3, 2}), ElementsAre(3, 1, 2));
}

TEST(Bytes, ValuesAreLittleEndianWithSevenBitLengths) {
    ByteWriter writer;
    writer.WriteInt16(-2);
    writer.WriteFloat(1);
    writer.WriteString("ä");
    writer.Write7BitInt(300);
    // The string is preceded by its length in bytes, 2 for ä. 300 is written as its low seven
    // bits, 44, with the continuation bit set (ac), then 2.
    EXPECT_EQ(ToHex(writer.bytes), "feff0000803f02c3a4ac02");

    ByteReader reader(writer.bytes);
    EXPECT_EQ(reader.ReadInt16(), -2);
    EXPECT_EQ(reader.ReadFloat(), 1);
    EXPECT_EQ(reader.ReadString(), "ä");
    EXPECT_EQ(reader.Read7BitInt(), 300);
    EXPECT_THROW(reader.ReadByte(), EndOfStreamException);
}

TEST(Bytes, ForgedLengthsThrow) {
    // In turn: a length of 5 with one byte left, the largest int, a length that turns negative,
    // and one that runs on past five bytes.
    for (const char* hex : {"0561", "ffffffff07", "ffffffff0f", "ffffffffff01"}) {
        const Bytes bytes = FromHex(hex);
        EXPECT_THROW(ByteReader(bytes).ReadString(), Exception) << hex;
    }
}

TEST(Bytes, Base64GoesBothWays) {
    EXPECT_EQ(ToBase64(AsBytes("read")), "cmVhZA==");
    // Line breaks inside the text are skipped, but padding before the end is refused.
    EXPECT_EQ(FromBase64("cmVh\nZA=="), ToBytes("read"));
    EXPECT_THROW(FromBase64("cm=hZA=="), FormatException);
}

}
