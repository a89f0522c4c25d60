/*
 * Checks how names lead to resources: sounds and pictures in a list of paths, templates through a
 * map of numbers, and the build's details in a key and value text. The list is built from literal
 * text and needs no files; the text and template tests write a layer into the temporary home and
 * register it before they look anything up.
 */
#include "core/ResourceList.h"

#include "core/run/VersionInfo.h"
#include "engine/resources/Resources.h"
#include "shell/PrefabsMap.h"
#include "support/Files.h"
#include "support/Harness.h"

namespace WendraGame {
namespace {

using testing::ElementsAre;

struct ResourceListTest : testing::Test {
    std::string Variants(std::string_view folder, std::string_view name) const {
        // A lookup that finds nothing becomes an empty string.
        return list.GetRandomSound(folder, name).value_or(RandomSound()).ToString();
    }

    Harness harness;
    // Mixes line ends, upper and lower case, a blank line and files that are not sounds. The
    // folder feedbackextra shares its beginning with feedback and must not be taken for it.
    ResourceList list{"sound/feedback/good.wav\r\nSound/Feedback/Good$2.WAV\nsound/feedback/extra/good.ogg\n"
                      "sound/feedbackextra/good.wav\n\ntop.wav\nsound/good.txt\npictures/Cat.png"};
};

TEST_F(ResourceListTest, ASoundsVariantsAreFoundInItsFolderAndBelow) {
    // Slashes, case and a trailing separator don't matter, and the folder below is searched too. A
    // name may also carry a folder and an extension, and with $2 it selects that one variant.
    EXPECT_EQ(Variants("sound\\feedback/", "GOOD"),
              "sound/feedback/good.wav,Sound/Feedback/Good$2.WAV,sound/feedback/extra/good.ogg");
    EXPECT_EQ(Variants("sound", "Feedback/good$2.mp3"), "Sound/Feedback/Good$2.WAV");
    EXPECT_EQ(Variants("", "top"), "top.wav");
    // With an empty folder, sounds in deeper folders are not found.
    EXPECT_EQ(Variants("", "good"), "");
    harness.ExpectError("Invalid sound name: '<b>good'");
    EXPECT_EQ(Variants("sound", "<b>good"), "");
}

TEST_F(ResourceListTest, FoldersAreListedAndPicturesFoundByName) {
    // Good$2 is listed twice, and the folder extra is left out. With the second argument true it
    // is included, which makes 1 + 2 + 1 = 4 entries below.
    EXPECT_THAT(list.ListSoundsInDirectory("sound/feedback", false, true),
                ElementsAre("sound/feedback/good", "Sound/Feedback/Good$2", "Sound/Feedback/Good$2"));
    EXPECT_EQ(list.ListSoundsInDirectory("sound/feedback", true, false).size(), 4u);
    // Here the beginning of the folder name is enough, unlike with sounds.
    EXPECT_EQ(list.FindImage("pic", "cat"), "pictures/Cat.png");
    EXPECT_EQ(list.FindImage("icons", "cat"), std::nullopt);
}

TEST_F(ResourceListTest, APathLosesOneExtensionOnly) {
    // The dot belongs to a folder, so nothing is cut off as an extension.
    EXPECT_EQ(ResourceList::TrimResourcePath("/sound//a.b\\c", true), "sound/a.b/c");
    harness.AllowError("does not exist");
    EXPECT_EQ(list.GetSprite("pictures/a.b.png"), nullptr);
    EXPECT_EQ(harness.CountLogged("Sprite \"pictures/a.b.png\" (resource path: pictures/a.b) does not exist"), 1);

    // Only .txt may be removed. If .b went as well, the lookup would be for levels/a, which
    // doesn't exist.
    PutFile("layer/levels/a.b.txt", "text");
    Resources::SetLayers({TemporaryHome::Path() / "layer"});
    EXPECT_EQ(list.GetText("levels/a.b.txt"), "text");
    EXPECT_FALSE(list.Exists("sound/none.wav"));
}

TEST(PrefabsMap, IdentifiersLeadToTemplates) {
    Harness harness;
    // Three ids remain: the blank line is skipped, the spaces around 7 are dropped, and B replaces
    // A under 5. A is therefore unknown and gives 0, and of the two ids for Probes/Dog the search
    // returns 7.
    PutFile("layer/Map.txt", "5|A\n \n 7 |Probes/Dog|3\n5|B\n8|Probes/Dog");
    PutFile("layer/Probes/Dog.yaml", "name: Dog\nMappedPrefab: {prefabID: 7}");
    Resources::SetLayers({TemporaryHome::Path() / "layer"});
    PrefabsMap map;
    map.Initialize("Map");
    EXPECT_EQ(map.Count(), 3);
    EXPECT_EQ(map.FindResID("A"), 0);
    EXPECT_EQ(map.FindResID("Probes/Dog"), 7);
    EXPECT_EQ(map.GetPrefab(7)->GetComponent<MappedPrefab>()->prefabID, 7);
    EXPECT_THAT([&] { map.GetPrefab(6); }, FailsWith<ArgumentException>("Prefab ID 6 not mapped"));

    std::map<int, bool> found;
    // The id is captured by value because the callbacks run after the loop, as the empty map
    // shows. B has no template file, so id 5 is still answered, with an empty reference.
    for (const int id : {5, 7})
        map.GetPrefabAsync(id, [&, id](Ref<SceneObject> prefab) { found[id] = bool(prefab); });
    EXPECT_TRUE(found.empty());
    ASSERT_TRUE(harness.RunUntil([&] { return found.size() == 2; }));
    EXPECT_EQ(found, (std::map<int, bool>{{5, false}, {7, true}}));
}

TEST(PrefabsMap, StartUpReadsTheCardsThenTheWearablesThenThePets) {
    EXPECT_THAT(StartupCatalogues::Names(), ElementsAre("cards/CardsMap", "Avatar/ItemsMap", "Pets/PetAssetsMap"));
}

TEST(VersionInfo, TheBuildCarriesItsVersionAndDate) {
    Harness harness;
    EXPECT_NE(VersionInfo::Instance().versionName, "");
    EXPECT_GT(VersionInfo::Instance().buildDate, DateTime::UNIX_EPOCH);
    EXPECT_FALSE(ResourceList::Instance().ListSoundsInDirectory("sound", true, true).empty());
}

TEST(VersionInfo, TheTextIsReadLenientlyAndWrittenInItsFixedForm) {
    Harness harness;
    harness.ExpectError("Unimplemented key  gameID on line  gameID=5");
    // A number is accepted as platform, the version name ends at its second equals sign, and the
    // key with a leading space is reported and ignored, so gameID stays 1. Missing keys are
    // written out empty.
    const VersionInfo info = VersionInfo::FromString("platform=12\r\nversionName=1.2=beta\ngameID=1\n gameID=5\n"
                                                     "date=2020/02/03 04:05:06\nversionCode= 9\n",
                                                     true);
    EXPECT_EQ(info.ToString(), "gameID=1\nversionCode=9\nversionName=1.2\ngameName=\nupdateServer=\n"
                               "date=2020/02/03 04:05:06\nplatform=OSX");
    EXPECT_EQ(info.BuildDateString(), "0001/01/01 00:00:00");
    // Leniency ends at a number that isn't one, a platform name in the wrong case, and a blank
    // line between entries.
    for (const char* text : {"gameID=x", "platform=osx", "gameID=1\n\nversionCode=2"})
        EXPECT_THROW(VersionInfo::FromString(text, true), FormatException) << text;
}

}
}
