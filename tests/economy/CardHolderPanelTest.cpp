/*
 * Plays levels with cards in the player's inventory and checks the strip that deals them and uses
 * them up. Cards have to be owned before the level starts, because the strip deals as it becomes
 * active; after that a test clicks cards and answers trials. Results are read at both ends: the
 * holder's state and picture on the strip, and the copies left in the player's progress. Other
 * tests deal from the bare template, look at the lists a level sets, or repeat the setup on
 * screens of another shape.
 */
#include "economy/cards/CardHolderPanel.h"
#include "core/run/Game.h"
#include "economy/PlayerInventory.h"
#include "economy/cards/Card.h"
#include "economy/cards/CardsMap.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "ingame/level/LevelCards.h"
#include "ingame/wisp/Wisp.h"
#include "support/game/GameFixture.h"

namespace WendraGame {
namespace {

// Looked up in CardsMap and compared with CardInfo::prefabID when copies are counted.
constexpr int32_t WISP_CARD = 3001;
// A level with a time limit, which the test of the clock below relies on.
constexpr const char* LETTERS = "Practice:Letters Classic";

class CardPanel : public GameFixture {
protected:
    // The size is a parameter so that derived fixtures can change the screen's shape and share the
    // helpers.
    explicit CardPanel(int width = 1280, int height = 720) : GameFixture(GameID::Pimora, width, height) {}

    // Adds to what is already owned rather than setting the number, then stores the inventory back
    // in the progress.
    void Own(int32_t cardID, int copies) {
        const auto inventory = PlayerInventory::Of(progress());
        for (int i = 0; i < copies; i++)
            inventory->AddCard(CardsMap::Instance().GetCardInfo(cardID));
        progress().SetSetting(ProgressID::playerInventory, inventory);
    }

    // Fetches the inventory anew at each call, so a card spent during play is missing from the
    // next count. A match adds 1, since true converts to 1.
    int Owned(int32_t cardID) const {
        int count = 0;
        for (const CardInfo& card : PlayerInventory::Of(progress())->GetCardList())
            count += card.prefabID == cardID;
        return count;
    }

    /// The level's panel once it has slid in, or empty when the level shows none.
    Ref<CardHolderPanel> StartWithPanel() {
        StartLevel(LETTERS);
        const Ref<CardHolderPanel> panel = game().CardPanel();
        // The slide gets 1.5 s, as a click needs the card in its final place. The state is read
        // again afterwards, so a strip that has hidden itself meanwhile counts as none.
        if (panel && panel->sceneObject->ActiveInHierarchy()) harness.Run(1.5);
        return panel && panel->sceneObject->ActiveInHierarchy() ? panel : nullptr;
    }

    // An enabled image can still be invisible, under an inactive parent or drained to a fill of 0,
    // so all three are asked.
    static bool Shown(const Ref<Image>& image) {
        return image->Enabled() && image->sceneObject->ActiveInHierarchy() && image->fillAmount > 0;
    }
};

TEST_F(CardPanel, AWispCardShowsTheAnswersForThreeTrialsWhileASecondOneIsRefused) {
    Own(WISP_CARD, 2);
    const Ref<CardHolderPanel> panel = StartWithPanel();
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->Cards().size(), 2u);
    // Nothing in the way: the strip has slid fully onto the screen.
    const Vec2 first = harness.ScreenPointOf(panel->Cards()[0]->sceneObject);
    EXPECT_LT(first.y, 720);
    harness.SaveScreenshot("CardPanel");

    const Ref<CardIconHolder> used = panel->Cards()[0];
    const Ref<CardIconHolder> other = panel->Cards()[1];
    // The copy leaves the inventory at the click, 2 to 1, not when the effect ends. The wisp's
    // three stars match the three trials it lasts.
    harness.Click(used->sceneObject);
    ASSERT_TRUE(SceneObject::Find("WispFromCard"));
    EXPECT_TRUE(used->IsInUse());
    EXPECT_EQ(Owned(WISP_CARD), 1);
    EXPECT_EQ(SceneObject::Find("WispFromCard")->GetComponentInChildren<Wisp>()->ActiveStars(), 3);

    // A second card of the same kind shakes and stays.
    harness.Click(other->sceneObject);
    EXPECT_FALSE(other->IsInUse());
    EXPECT_EQ(Owned(WISP_CARD), 1);
    // The refusal costs no card, and 0.4 s is enough for the shake to end with the holder upright
    // again.
    harness.Run(0.4);
    EXPECT_NEAR(other->transform->LocalEulerAngles().z, 0, 0.01);

    // Its picture drains by a third at each trial's start.
    const std::vector<float> expected = {2.0f / 3, 1.0f / 3};
    for (const float share : expected) {
        // The share changes when the next trial starts, so the wait comes before the check.
        // Progress() has the new value by then; ShownProgress() is checked 0.6 s later, which
        // gives the picture time to drain to it.
        Play("R");
        ASSERT_TRUE(WaitForAnswers());
        EXPECT_NEAR(used->Progress(), share, 1e-4);
        harness.Run(0.6);
        EXPECT_NEAR(used->ShownProgress(), share, 1e-4);
        EXPECT_TRUE(Shown(used->icon) && Shown(used->iconShade));
    }
    harness.SaveScreenshot("CardPanelDraining");
    // The third trial takes the last third: the holder goes from in use to used, and its card is
    // listed among the used ones.
    Play("R");
    harness.Run(2);
    EXPECT_TRUE(used->IsUsed());
    EXPECT_EQ(panel->UsedCards(), std::vector<int32_t>{WISP_CARD});
    ASSERT_TRUE(WaitForAnswers());

    // Now the second one may act; when its effect is over, the empty strip slides away a second later.
    harness.Click(other->sceneObject);
    EXPECT_TRUE(other->IsInUse());
    EXPECT_EQ(Owned(WISP_CARD), 0);
    // Three trials in a row use up the second card, and no card is left on the strip to play.
    Play("RRR");
    EXPECT_TRUE(other->IsUsed());
    harness.Run(0.5);
    EXPECT_TRUE(panel->sceneObject->ActiveSelf());
    harness.Run(2);
    // Holds for a strip that is hidden as well as for one that is destroyed: an emptied Ref stops
    // at the first operand and is not dereferenced.
    EXPECT_FALSE(panel && panel->sceneObject->ActiveSelf());
}

TEST_F(CardPanel, AWispCardInAGameWithoutTrialObjectsOnlyFloats) {
    Own(WISP_CARD, 1);
    // This level opens with an introduction, so the answers are awaited after that is clicked
    // away, and the strip then gets its time to slide in.
    LaunchLevel("Fluency:Picture places");
    harness.Run(0.5);
    harness.Click("Continue"); // the game's own introduction
    ASSERT_TRUE(WaitForAnswers());
    const Ref<CardHolderPanel> panel = game().CardPanel();
    ASSERT_TRUE(panel && panel->sceneObject->ActiveInHierarchy());
    harness.Run(1.5);
    ASSERT_EQ(panel->Cards().size(), 1u);
    harness.Click(panel->Cards()[0]->sceneObject);
    ASSERT_TRUE(SceneObject::Find("WispFromCard"));
    harness.Run(3); // the wisp looks for an answer to point at, finds none, and no error is logged
    EXPECT_TRUE(SceneObject::Find("WispFromCard"));
}

TEST_F(CardPanel, PressingBetweenTrialsOrDuringAPauseDoesNothing) {
    Own(WISP_CARD, 1);
    const Ref<CardHolderPanel> panel = StartWithPanel();
    ASSERT_TRUE(panel);
    const Ref<CardIconHolder> holder = panel->Cards()[0];

    // The strip is asked directly instead of by a click, so the refusal is its own and does not
    // depend on how a pause treats input.
    Game::SetPaused(true, PauseCause::manual);
    EXPECT_FALSE(panel->UseCard(holder));
    Game::SetPaused(false, PauseCause::manual);

    Answer(true);
    // The answer ends the trial, and the state stays other than Active until the next one begins.
    // UseCard has to be called inside that gap.
    WaitUntil([this] { return trial().trialState() != TrialState::Active; }, "the gap between trials");
    EXPECT_FALSE(panel->UseCard(holder));
    EXPECT_FALSE(holder->IsInUse());
    EXPECT_EQ(Owned(WISP_CARD), 1);
    // This refusal is silent. After 0.05 s a shake like the one for a second wisp card would still
    // be under way and show as a rotation.
    harness.Run(0.05);
    EXPECT_NEAR(holder->transform->LocalEulerAngles().z, 0, 0.01);
}

TEST_F(CardPanel, TheDealTakesAtMostFourOfTheAllowedCards) {
    // An empty list sets no limit. A card on both lists is dealt, so the whitelist wins.
    struct Case {
        int owned;
        std::vector<int32_t> blacklist, whitelist;
        size_t dealt;
    };
    // Six owned cards give four, the most a strip takes. Three blacklisted ones give none, but all
    // three once they are whitelisted too; a whitelist that names another card leaves none.
    const std::vector<Case> cases = {
        {6, {}, {}, 4},      {2, {}, {}, 2}, {0, {}, {}, 0}, {3, {WISP_CARD}, {}, 0}, {3, {WISP_CARD}, {WISP_CARD}, 3},
        {3, {}, {12345}, 0},
    };
    harness.StartSceneText("- {name: Canvas, Canvas: {}}", "Deal");
    for (const Case& c : cases) {
        // Own adds to the inventory, so each case starts from an empty one. Otherwise the second
        // case would hold 6 + 2 cards and deal four instead of two.
        progress().SetSetting(ProgressID::playerInventory, std::make_shared<PlayerInventory>());
        Own(WISP_CARD, c.owned);
        const Ref<SceneObject> made = Clone(Resources::LoadTemplate("CardHolderPanel"), harness.Find("Canvas"));
        const Ref<CardHolderPanel> panel = made->GetComponent<CardHolderPanel>();
        // Both lists must be filled before SetActive(true), which sets off the deal.
        panel->BlacklistedCardIDs() = c.blacklist;
        panel->WhitelistedCardIDs() = c.whitelist;
        made->SetActive(true);
        EXPECT_EQ(panel->Cards().size(), c.dealt) << c.owned;
        // A strip that was dealt nothing switches itself off again.
        EXPECT_EQ(made->ActiveSelf(), c.dealt > 0) << c.owned;
        // Destroyed at once, so that the next case has the canvas to itself.
        DestroyNow(made);
    }
}

TEST_F(CardPanel, ALevelWithoutATimeOutLeavesOutTheTimeCard) {
    Own(WISP_CARD, 1);
    // A levelTimeOut of 0 stands for no time limit, which is what puts the time card on the
    // blacklist.
    StartLevelText("template: PlainClassicGame\nadaptation: PseudoRandomAdaptation\nadaptationParams: itemOccurs=1\n"
                   "minItems: 4\nmaxItems: 4\nlevelTimeOut: 0\ncontent:\na\ni\nu\ns");
    const Ref<CardHolderPanel> panel = game().CardPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->BlacklistedCardIDs(), std::vector<int32_t>{TIME_CARD_ID});
    EXPECT_TRUE(panel->WhitelistedCardIDs().empty());
}

TEST_F(CardPanel, ALevelAgainstTheClockWithNoWhitelistPutsTheTimeCardOnNeitherList) {
    Own(WISP_CARD, 1);
    StartLevel(LETTERS);
    // Makes sure of the premise: with 0 this would be the case of the test above.
    ASSERT_GT(game().levelSettings().passSettings.levelTimeOut, 0);
    const Ref<CardHolderPanel> panel = game().CardPanel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->BlacklistedCardIDs().empty());
    EXPECT_TRUE(panel->WhitelistedCardIDs().empty());
}

// A 20:9 screen, wider than the default 16:9.
class WideCardPanel : public CardPanel {
protected:
    WideCardPanel() : CardPanel(1600, 720) {}
};

// A 4:3 screen, narrower than the default.
class SquareCardPanel : public CardPanel {
protected:
    SquareCardPanel() : CardPanel(1024, 768) {}
};

TEST_F(WideCardPanel, TheStripSitsOnTheScreenWithItsCards) {
    Own(WISP_CARD, 4);
    ASSERT_TRUE(StartWithPanel());
    // One card is put to use before the screenshot, so the picture has it beside untouched ones.
    harness.Click(game().CardPanel()->Cards()[1]->sceneObject);
    harness.SaveScreenshot("CardPanelWide");
}

TEST_F(SquareCardPanel, TheStripSitsOnTheScreenWithItsCards) {
    Own(WISP_CARD, 3);
    ASSERT_TRUE(StartWithPanel());
    harness.Click(game().CardPanel()->Cards()[0]->sceneObject);
    harness.SaveScreenshot("CardPanelSquare");
}

}
}
