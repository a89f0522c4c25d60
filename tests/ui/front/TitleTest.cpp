/*
 * Tests what the player meets around the title: dated notices, the agreement shown when no servers
 * are configured, and the rolling credits. The notice test calls the lookup directly with small
 * XML texts, while the others drive the scenes through the harness. The agreement tests clear the
 * server settings before opening, since the scene is to start without them.
 */
#include "SelectorFixture.h"
#include "core/LaunchConfig.h"
#include "core/run/VersionInfo.h"
#include "engine/Engine.h"
#include "engine/base/Exceptions.h"
#include "engine/text/Label.h"
#include "ui/front/title/Credits.h"
#include "ui/front/title/EULAForm.h"
#include "ui/front/title/InfoLookup.h"

namespace WendraGame {
namespace {

// Looks up the notice at noon on the given day of March 2024, so a date boundary at midnight is
// clearly passed. "none" stands for no due notice.
std::string Due(const std::string& entries, int dayOfMarch) {
    const auto notice =
        InfoLookup::FindDueNotice("<news>" + entries + "</news>", DateTime::FromDate(2024, 3, dayOfMarch).AddDays(0.5));
    return notice ? notice->TextToShow : "none";
}

TEST(Notices, TheFirstEntryWithinItsDatesIsDue) {
    // The first entry has no end date and is never due, while the third has no start date and is
    // due until its end. Its nested content, "long", is the text shown instead of "old".
    const std::string entries =
        "<entry><content>endless</content></entry>"
        "<entry><startDate>02.03.2024</startDate><endDate>05.03.2024</endDate><content> short </content></entry>"
        "<entry><endDate>09.03.2024</endDate><content>old</content><b><content>long</content></b></entry>";
    EXPECT_EQ(Due(entries, 1), "long");
    EXPECT_EQ(Due(entries, 4), "short");
    // The end date is exclusive: at noon on the 5th the entry ending 05.03 is over, and the lookup
    // falls through to the next one.
    EXPECT_EQ(Due(entries, 5), "long");
    EXPECT_EQ(Due(entries, 9), "none");
    // Broken XML counts as no notice, but a date without leading zeros throws.
    EXPECT_EQ(Due("<entry>", 1), "none");
    EXPECT_THROW(Due("<entry><endDate>9.3.2024</endDate></entry>", 1), FormatException);
}

class Title : public SelectorFixture {};

TEST_F(Title, WithoutServersTheAgreementComesBeforeThePlayers) {
    LaunchConfig::Instance().AuthServerSettings = {};
    Open();
    harness.SaveScreenshot("Agreement");
    // The terms begin with what they say; the edition's name and version close them.
    const std::string version = LaunchConfig::Instance().GameName + " " + VersionInfo::Instance().versionName;
    const auto labels = harness.Find("Agreement")->GetComponentsInChildren<Label>();
    const auto terms = std::ranges::find_if(
        labels, [&](const Ref<Label>& label) { return label->text.find(version) != std::string::npos; });
    // Must stop the test here, because the iterator is dereferenced below.
    ASSERT_NE(terms, labels.end());
    EXPECT_FALSE((*terms)->text.starts_with("<b>" + version)) << (*terms)->text;
    EXPECT_NE((*terms)->text.find("Versio: " + version), std::string::npos) << (*terms)->text;
    harness.Click("AcceptButton");
    // Accepting has no effect until the privacy toggle is on, so the same button is clicked twice.
    EXPECT_FALSE(EULAForm::IsEULAAccepted());
    harness.Click("PrivacyToggle");
    harness.Click("AcceptButton");
    EXPECT_TRUE(EULAForm::IsEULAAccepted());
    // Opening again shows that the acceptance is remembered.
    Open();
    EXPECT_FALSE(SceneObject::Find("Agreement"));
}

TEST_F(Title, NotNowSaysWhyBeforeTheGameCloses) {
    LaunchConfig::Instance().AuthServerSettings = {};
    Open();
    harness.Click("DeclineButton");
    harness.Run(1);
    harness.SaveScreenshot("AgreementDeclined");
    EXPECT_FALSE(Engine::IsQuitting()) << "not before the child's parent has read why";
    EXPECT_TRUE(SceneObject::Find("MessageDialog"));
    harness.Click("OKButton");
    // Quitting follows the OK click within a second, and declining must leave the agreement
    // unaccepted.
    EXPECT_TRUE(harness.RunUntil(Engine::IsQuitting, 1));
    EXPECT_FALSE(EULAForm::IsEULAAccepted());
}

TEST_F(Title, TheCreditsRollToTheirEndAndReturn) {
    Game::Instance()->ActivateModule(SceneName::Credits);
    harness.Run(9);
    harness.SaveScreenshot("CreditsRolling");
    EXPECT_TRUE(GameModule::FindModule<Credits>());
    // The Finnish edition's credits are Finnish throughout.
    std::string shown;
    // Joins the text of every label found, so one search covers all credit blocks and a failure
    // prints them.
    for (const Ref<Label>& block : FindComponents<Label>())
        shown += block->text + "\n";
    EXPECT_NE(shown.find("Kirjasin"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Letters"), std::string::npos) << shown;
    // The credits must hand over to the selector by themselves, within 60 seconds and without
    // input.
    EXPECT_TRUE(harness.RunUntil([] { return static_cast<bool>(Selector()); }, 60));
}

}

}
