/*
 * Pins down the edge cases of small helpers for collections, parsing, time, colours, random
 * numbers, curves and binary records. The tests share no state and can run in any order; most call
 * a helper with literal input and compare the result. A Harness appears only where a test needs a
 * scene or expects a logged error. Several expectations fix exact sequences or formats, so a
 * helper rewritten to be merely equivalent can still fail here.
 */
#include "core/math/CurveFunctions.h"
#include "core/math/HashRandom.h"
#include "core/math/MersenneTwister.h"
#include "core/math/PermutationGenerator.h"
#include "core/text/StringParser.h"
#include "core/text/WordStructure.h"
#include "core/text/XMLReader.h"
#include "core/util/BinaryWriterExtensions.h"
#include "core/util/CircularBuffer.h"
#include "core/util/CollectionExtensions.h"
#include "core/util/ColorExtensions.h"
#include "core/util/DateTimeExtensions.h"
#include "core/util/ObjPool.h"
#include "core/util/SceneExtensions.h"
#include "support/Files.h"
#include "support/Harness.h"

namespace WendraGame {
namespace {

using testing::ElementsAre;

TEST(Collections, ASeedFixesTheShuffle) {
    const std::vector<int> ordered{1, 2, 3, 4, 5, 6, 7, 8};
    auto first = ordered;
    auto second = ordered;
    CollectionExtensions::Shuffle(first, 5);
    CollectionExtensions::Shuffle(second, 5);
    EXPECT_EQ(first, second);
    // Without this a shuffle that does nothing would pass.
    EXPECT_NE(first, ordered);
    EXPECT_TRUE(std::ranges::is_permutation(first, ordered));
}

TEST(Collections, ListsAreJoinedAndHashedInOrder) {
    using namespace CollectionExtensions;
    // The two differ on a leading empty entry: ListToString still puts a comma after it,
    // ArrToString doesn't.
    EXPECT_EQ(ListToString(std::vector<std::string>{"", "a"}), ",a");
    EXPECT_EQ(ArrToString(std::vector<std::string>{"", "a"}), "a");
    // An absent value is written as empty text, which leaves two blanks in a row.
    EXPECT_EQ(ListToString(std::vector<std::optional<bool>>{true, std::nullopt, false}, " "), "True  False");
    EXPECT_NE(GetHashForContents(std::vector{1, 2}), GetHashForContents(std::vector{2, 1}));
    // NaN fails ordinary comparisons and could slip through a clamp; it has to come out as the
    // lower bound.
    EXPECT_EQ(ExtensionMethods::Clamp(NAN, 0, 1), 0);
}

TEST(Collections, ARingDropsItsOldestEntry) {
    CircularBuffer<int> ring(3);
    EXPECT_THAT([&] { ring.Dequeue(); }, FailsWith<InvalidOperationException>("Empty queue"));
    for (const int value : {1, 2, 3, 4})
        ring.Enqueue(value);
    // The ring now holds 2, 3 and 4. Index 3 is past the last entry and gives a default value; it
    // neither throws nor wraps round to 2.
    EXPECT_EQ(ring.Item(3), 0);
    EXPECT_EQ(ring.Dequeue(), 2);
    EXPECT_EQ(CollectionExtensions::ListToString(ring), "3,4");
}

TEST(Collections, APooledListComesBackEmptyAndToOneTakerOnly) {
    Harness harness;
    const auto list = ListPool<int>::Get({1, 2});
    ListPool<int>::Release(list);
    harness.ExpectError("already released");
    // The second release is logged and otherwise ignored. Were the list pooled twice, the two Get
    // calls below would hand the same list to two takers.
    ListPool<int>::Release(list);
    EXPECT_EQ(ListPool<int>::Get(), list);
    EXPECT_TRUE(list->empty());
    EXPECT_NE(ListPool<int>::Get(), list);
}

TEST(Singleton, IsMadeOnceAndOutlivesItsScene) {
    struct Keeper : Singleton<Keeper> {};
    Harness harness;
    const Ref<Keeper> keeper = Keeper::Instance();
    harness.StartSceneText("- name: Other");
    EXPECT_EQ(Keeper::Instance(), keeper);
    // The keeper survives the scene change because it isn't part of the active scene.
    EXPECT_FALSE(GetComponentInScene<Keeper>(Scenes::Active()));
}

TEST(StringParser, MalformedNumbersGiveTheDefaultAndHugeOnesFail) {
    using namespace StringParser;
    // Malformed text gives the default, while well-formed numbers that don't fit the type throw,
    // as further down.
    for (const char* text : {"", " ", "4x2", "+-4", "-", ",4"}) {
        EXPECT_EQ(GetInt(text, 7), 7) << text;
        EXPECT_EQ(GetFloat(text, 7), 7) << text;
    }
    EXPECT_EQ(GetInt(" +42 "), 42);
    // Commas between digits are skipped, so this is -1000.5 times 10.
    EXPECT_EQ(GetFloat("-1,000.5e1"), -10005);
    EXPECT_EQ(GetFloat(".5"), 0.5f);
    EXPECT_TRUE(GetBoolean(" TRUE"));
    EXPECT_THROW(GetBoolean("yes"), FormatException);
    EXPECT_THROW(GetInt("99999999999"), OutOfRangeException);
    EXPECT_THROW(GetByte("-1"), OutOfRangeException);
    EXPECT_THROW(GetFloat("1e60"), OutOfRangeException);
}

TEST(StringParser, ListsAreSplitAtCommasOrElseAtBlanks) {
    // Once commas separate, blanks inside a piece stay, blanks around it are trimmed and empty
    // pieces are kept.
    EXPECT_THAT(StringParser::SplitString("a, b c ,,d"), ElementsAre("a", "b c", "", "d"));
    // A comma in first place doesn't select splitting at commas, so this text is split at its
    // blank.
    EXPECT_THAT(StringParser::SplitString(",a b"), ElementsAre(",a", "b"));
}

TEST(WordStructure, MarksConsonantsVowelsAndLongVowels) {
    // The same vowel twice is a long vowel, LL, while two different ones are VV; a double
    // consonant is plain CC. Other characters such as the hyphen are copied.
    for (const auto& [word, pattern] :
         {std::pair{"Taalo", "CLLCV"}, {"koira", "CVVCV"}, {"kissa", "CVCCV"}, {"Ä-ö", "V-V"}})
        EXPECT_EQ(WordStructure::GetStructure(word), pattern);
    // A single letter has no structure.
    EXPECT_EQ(WordStructure::GetStructure("ä"), std::nullopt);
}

TEST(XML, FindsDirectChildrenAndAttributesByExactName) {
    const XMLReader reader(PutFile("a.xml", "<r><!-- x -->text<a id='' n='1'><b/></a></r>"));
    const pugi::xml_node child = XMLHelper::GetChildElementIC(reader.GetRootElement(), "a");
    EXPECT_EQ(XMLHelper::GetAttrValIC(child, "n"), "1");
    // An empty attribute counts as absent.
    EXPECT_EQ(XMLHelper::GetAttrValIC(child, "id"), std::nullopt);
    // "A" differs in case, "b" is a grandchild, and an empty name matches nothing.
    for (const char* name : {"A", "b", ""})
        EXPECT_FALSE(XMLHelper::GetChildElementIC(reader.GetRootElement(), name));
    EXPECT_THROW(XMLReader(PutFile("b.xml", "<r><a></r>")), FormatException);
}

TEST(TimeStamps, StoredStampsAreReadAsTicksOrMilliseconds) {
    using namespace DateTimeExtensions;
    const auto read = CreateDateTimeFromUnixTimeStampMilliSecondsOrCSTimestamp;
    // A small number is taken as milliseconds since 1970, here 1.5 s, and converted to local time.
    EXPECT_EQ(read(1500), DateTime::UNIX_EPOCH.AddSeconds(1.5).ToLocalTime());
    EXPECT_EQ(read(UnixZeroTicks + 1).ticks, UnixZeroTicks + 1);
    // Ticks just before 1970 must still be read as ticks, so the border between the two readings
    // lies below UnixZeroTicks.
    EXPECT_EQ(read(UnixZeroTicks - 1).ticks, UnixZeroTicks - 1);
    // Half a second before the epoch gives 0, not -1.
    EXPECT_EQ(UnixTimeStampSeconds(DateTime::UNIX_EPOCH.AddSeconds(-0.5)), 0);
    // Seconds are rounded to one decimal with halves going up: 1.25 becomes 1.3.
    EXPECT_EQ(TimeUnits::MSToSec(1250), 1.3f);
    EXPECT_EQ(TimeUnits::MSToSec(1249), 1.2f);
    EXPECT_EQ(TimeUnits::MSToMinSecStr(125500), "2m 5.50s");
}

TEST(Colors, SurviveEveryConversion) {
    using namespace ColorExtensions;
    // Red is limited to 1, and alpha 0.5 * 255 = 127.5 is cut to 127, or 7F.
    EXPECT_EQ(ColorToARGBUInt(Color{2, 0, 0, 0.5f}), 0x7FFF0000u);
    EXPECT_EQ(ToColorTag(Color::RED, "a"), "<color=#FF0000>a</color>");
    // Grey and black have no hue, so they check that the conversions don't divide by zero.
    for (const uint32_t argb : {0xFFD0A962, 0xFF2FA7C9, 0xFF7CC96B, 0xFF7B5EA7, 0xFFC02060, 0xFF808080, 0xFF000000}) {
        const Color color = ARGBUIntToColor(argb);
        const HSL hsl = ColorToHSL(color);
        const HSV hsv = ColorToHSV(color);
        EXPECT_EQ(ColorToARGBUInt(color), argb);
        EXPECT_TRUE(CloseEnough(HSLToColor(hsl.hue, hsl.saturation, hsl.lightness), color, 0.001f)) << argb;
        EXPECT_TRUE(CloseEnough(HSVToColor(hsv.hue, hsv.saturation, hsv.value), color, 0.001f)) << argb;
    }
    // A hue of 360 is the same as 0.
    EXPECT_EQ(HSVToColor(360, 1, 1), Color::RED);
    // A difference of 1 is tolerated in one channel but not in two at once.
    EXPECT_TRUE(CloseEnough32({1, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(CloseEnough32({1, 1, 0}, {0, 0, 0}));
}

TEST(RandomSources, TheTwisterGivesTheReferenceSequence) {
    MersenneTwister twister(5489);
    RandRange::RandFloat(twister, 0, 1);
    // Neither helper call may move the twister on: the raw number read next is still the first one
    // for seed 5489.
    EXPECT_EQ(RandRange::RandInt(twister, 3, 3), 3);
    EXPECT_EQ(twister.genrand_int32(), 3499211612);
    // Next halves the raw number before taking the remainder: 290934651 % 1000 = 651.
    EXPECT_EQ(twister.Next(1000), 581869302 / 2 % 1000);
}

TEST(RandomSources, TheHashIsTheStandardOneAndItsSequenceRepeats) {
    EXPECT_EQ(XXHash(0).GetHash({}), 0x02CC5D05u);
    EXPECT_EQ(XXHash(7).GetHash(std::array{0, 1, -2}), 0x5CBB264Du);
    // Nine integers are 36 bytes, enough for two 16-byte blocks and a remainder; the shorter
    // inputs skip the block loop.
    EXPECT_EQ(XXHash(7).GetHash(std::array{1, 2, 3, 4, 5, 6, 7, 8, -9}), 0xC87EFE2Cu);

    HashRandom random(7, 1, -2);
    random.Next();
    random.Reset(1, -2);
    // Each draw hashes a counter followed by the arguments. Reset puts the counter back to 0, so
    // this equals the hash of 0, 1, -2 above.
    EXPECT_EQ(random.Next(), 0x5CBB264Du);
}

TEST(Permutations, ComeInAFixedOrder) {
    std::vector<std::string> joined;
    for (const auto& ordering : PermutationGenerator::Generate({"a", "b", "c"}))
        joined.push_back(CollectionExtensions::ListToString(ordering, ""));
    // The order is that of swapping in place, not the alphabet: "cba" comes before "cab".
    EXPECT_THAT(joined, ElementsAre("abc", "acb", "bac", "bca", "cba", "cab"));
    // Letters are moved whole, not byte by byte, and equal letters aren't merged, so three letters
    // give six results with repeats.
    EXPECT_THAT(PermutationGenerator::FindPermutations("ääb"), ElementsAre("ääb", "äbä", "ääb", "äbä", "bää", "bää"));
    // An empty list has one ordering, the empty one, whereas an empty word gives none.
    EXPECT_EQ(PermutationGenerator::Generate({}).size(), 1u);
    EXPECT_TRUE(PermutationGenerator::FindPermutations("").empty());
}

TEST(Curves, ALineIsFittedUnlessThePointsShareOneX) {
    using namespace CurveFunctions;
    // The points lie on y = 1 + 2x, and the constant comes first in the result.
    EXPECT_THAT(FindPolynomialLeastSquaresFit({{0, 1}, {1, 3}, {2, 5}}, 1), ElementsAre(1, 2));
    // The rows mean 2y = 4 and x = 3. The first pivot is zero, so the rows must be swapped before
    // dividing.
    EXPECT_THAT(GaussianElimination({{0, 2, 4}, {1, 0, 3}}), ElementsAre(3, 2));
    EXPECT_THAT([] { FindPolynomialLeastSquaresFit({{2, 1}, {2, 3}}, 1); }, FailsWith<Exception>("no unique solution"));
    EXPECT_EQ(BezierUtil::GetBezierPoint({0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 0}, 0.5f), Vec3(2, 3, 0));
    // A position of -1 is treated as 0, where the direction is three times the first step: 3 * (0,
    // 4, 0).
    EXPECT_EQ(BezierUtil::GetBezierDirection({0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 0}, -1), Vec3(0, 12, 0));
}

TEST(ByteRecords, ArraysReadBackAndOverlongOnesAreRefused) {
    using namespace BinaryWriterExtensions;
    ByteWriter writer;
    WriteArr(writer, u"jä€");
    WriteArr(writer, std::vector<int16_t>{-1, 2});
    Write(writer, {1, 2, 3});
    // The limit is 32767 entries. The refusal must come before anything is written, or the reader
    // below would not be at the end after the vector.
    EXPECT_THROW(WriteArr(writer, std::vector<int32_t>(32768)), OutOfRangeException);

    ByteReader reader(writer.bytes);
    EXPECT_EQ(ReadCharArr(reader), u"jä€");
    EXPECT_THAT(ReadShortArr(reader), ElementsAre(-1, 2));
    EXPECT_EQ(ReadVector3(reader), Vec3(1, 2, 3));
    EXPECT_TRUE(reader.AtEnd());
}

}
}
