/*
 * Checks how texts are looked up by key and sheet, and how a component writes them into a scene's
 * labels. The fixture writes small Finnish and English sheets into a temporary layer, points
 * Resources at it and then switches to Finnish, so both tests start from the same texts. The first
 * test asks Language directly, the second builds a scene and reads its labels back.
 */
#include "core/text/Language.h"

#include "engine/resources/Resources.h"
#include "support/Files.h"
#include "support/Harness.h"
#include "ui/controls/ComponentTranslator.h"
#include "ui/controls/TextComponentExtension.h"

namespace WendraGame {
namespace {

struct LanguageTest : testing::Test {
    LanguageTest() {
        // Only the first equals sign splits key from value, the two characters backslash and n
        // become a line break, and the carriage return is dropped.
        PutFile("layer/texts/fi/Probe.txt", "# a=comment\nhello=äiti = isä\\n{0}\r\n");
        // Files in a folder named after a sheet add to that sheet, so "bye" is found under Probe.
        PutFile("layer/texts/fi/Probe/more.txt", "bye=hei hei");
        PutFile("layer/texts/en/Probe.txt", "hello=hello\nnew=only in English");
        PutFile("layer/texts/en/EnglishOnly.txt", "hello=hello");
        Resources::SetLayers({TemporaryHome::Path() / "layer"});
        Language::SwitchLanguage(LanguageCode::FI);
    }

    Harness harness;
};

TEST_F(LanguageTest, AKeyFallsBackOnEnglishButASheetDoesNot) {
    EXPECT_EQ(Language::Get("hello", "Probe"), "äiti = isä\n{0}");
    EXPECT_EQ(Language::Get("bye", "Probe"), "hei hei");
    EXPECT_EQ(Language::Get("new", "Probe"), "only in English");
    EXPECT_TRUE(Language::Has("new", "Probe"));
    EXPECT_FALSE(Language::Has("hello", "EnglishOnly"));

    harness.AllowError("MISSING LANG:");
    // A comment line defines no key. A missing key comes back between two "#!#" marks: "# a" gives
    // "#!## a#!#".
    EXPECT_EQ(Language::Get("# a", "Probe"), "#!## a#!#");
    EXPECT_EQ(harness.CountLogged("MISSING LANG:"), 1);
    harness.ExpectError("The sheet with title \"EnglishOnly\" does not exist!");
    EXPECT_EQ(Language::Get("hello", "EnglishOnly"), "");
}

TEST_F(LanguageTest, ATranslatorWritesItsCapitalisedTextOnce) {
    harness.StartSceneText(R"(
- name: Greeting
  CanvasLabel: {}
  ComponentTranslator: {translationKey: hello, translationSheet: Probe}
- name: Leave
  Button: {}
  ComponentTranslator: {translationKey: bye, translationSheet: Probe}
  children:
    - {name: Hidden, active: false, CanvasLabel: {text: hidden}}
    - {name: Caption, CanvasLabel: {}}
- name: Bare
  ComponentTranslator: {translationKey: bye}
)");
    const Ref<SceneObject> greeting = harness.Find("Greeting");
    // If the translator wrote again on reactivation, the label would now turn English; it has to
    // stay Finnish.
    Language::SwitchLanguage(LanguageCode::EN);
    greeting->SetActive(false);
    greeting->SetActive(true);

    using namespace TextComponentExtension;
    EXPECT_EQ(TryGetText(greeting), "Äiti = isä\n{0}");
    // Leave has no label of its own, so the text goes to a child. Hidden comes first but is
    // inactive and is passed over.
    EXPECT_EQ(TryGetText(harness.Find("Caption")), "Hei hei");
    EXPECT_TRUE(TrySetTextAlpha(harness.Find("Leave"), 0.25f));
    EXPECT_EQ(TryGetTextAlpha(harness.Find("Caption")), 0.25f);
    EXPECT_FALSE(TrySetText(harness.Find("Bare"), "x"));
    EXPECT_EQ(harness.CountLogged("Unabled to find translatable component in Bare"), 1);
}

}
}
