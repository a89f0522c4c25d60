#include "SelectorFixture.h"
#include "core/LaunchConfig.h"
#include "engine/Engine.h"
#include "engine/base/Exceptions.h"
#include "ui/front/title/Credits.h"
#include "ui/front/title/EULAForm.h"
#include "ui/front/title/InfoLookup.h"

namespace WendraGame {
namespace {

std::string Due(const std::string& entries, int dayOfMarch) {
    const auto notice =
        InfoLookup::FindDueNotice("<news>" + entries + "</news>", DateTime::FromDate(2024, 3, dayOfMarch).AddDays(0.5));
    return notice ? notice->TextToShow : "none";
}

TEST(Notices, TheFirstEntryWithinItsDatesIsDue) {
    const std::string entries =
        "<entry><content>endless</content></entry>"
        "<entry><startDate>02.03.2024</startDate><endDate>05.03.2024</endDate><content> short </content></entry>"
        "<entry><endDate>09.03.2024</endDate><content>old</content><b><content>long</content></b></entry>";
    EXPECT_EQ(Due(entries, 1), "long");
    EXPECT_EQ(Due(entries, 4), "short");
    EXPECT_EQ(Due(entries, 5), "long");
    EXPECT_EQ(Due(entries, 9), "none");
    EXPECT_EQ(Due("<entry>", 1), "none");
    EXPECT_THROW(Due("<entry><endDate>9.3.2024</endDate></entry>", 1), FormatException);
}

class Title : public SelectorFixture {};

TEST_F(Title, WithoutServersTheAgreementComesBeforeThePlayers) {
    LaunchConfig::Instance().AuthServerSettings = {};
    Open();
    harness.SaveScreenshot("Agreement");
    harness.Click("AcceptButton");
    EXPECT_FALSE(EULAForm::IsEULAAccepted());
    harness.Click("PrivacyToggle");
    harness.Click("AcceptButton");
    EXPECT_TRUE(EULAForm::IsEULAAccepted());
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
    EXPECT_TRUE(harness.RunUntil(Engine::IsQuitting, 1));
    EXPECT_FALSE(EULAForm::IsEULAAccepted());
}

TEST_F(Title, TheCreditsRollToTheirEndAndReturn) {
    Game::Instance()->ActivateModule(SceneName::Credits);
    harness.Run(9);
    harness.SaveScreenshot("CreditsRolling");
    EXPECT_TRUE(GameModule::FindModule<Credits>());
    EXPECT_TRUE(harness.RunUntil([] { return static_cast<bool>(Selector()); }, 60));
}

}

}
