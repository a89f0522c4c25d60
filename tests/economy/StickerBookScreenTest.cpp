/*
 * Plays the sticker book and its shop through simulated taps and drags, and checks both the scene
 * and the stored book behind it. A test prepares the player's progress first, then calls Open(),
 * since the screen takes up the waiting stickers and the last visited page as it starts. From
 * there time passes only when the harness runs, so each tap is followed by a run long enough for
 * its animation. Waiting stickers reach the tray one at a time, and each must be placed before the
 * next arrives. The fixtures derived from the first one vary the screen size or add access to the
 * shop.
 */
#include "economy/stickers/StickerBookScreen.h"
#include "economy/coins/CoinCounterNew.h"
#include "economy/stickers/StickerShop.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "player/records/PlayerDataSaver.h"
#include "support/TemporaryHome.h"
#include "support/game/PlayerFixture.h"
#include "support/game/ScreenCheck.h"
#include "ui/visuals/scenery/StillScenery.h"

#include <filesystem>
#include <fstream>

namespace WendraGame {
namespace {

class StickerBookScreenTest : public testing::Test {
protected:
    explicit StickerBookScreenTest(int width = 1280, int height = 720) : harness(width, height) {}

    // Asked of the session anew on each call, so that a test goes on with the reloaded progress
    // after a restart and not with a reference to the former one.
    PlayerProgress& progress() const { return *session.player->progress(); }

    // Call this before Open(). The last identifier counts as the newest and is the first to reach
    // the tray.
    void SetPending(std::vector<int32_t> pending) {
        const std::shared_ptr<StickerBook> book = StickerBook::Of(progress());
        book->PendingStickers() = std::move(pending);
        book->Save();
    }

    // Returns once the module accepts input, so tests can tap at once. It also looks up the module
    // again, which a test needs after reloading the scene, as the former one belongs to the scene
    // left behind.
    void Open() {
        harness.StartScene("StickerBook");
        ASSERT_TRUE(harness.RunUntil([] {
            const Ref<StickerBookModule> module = GameModule::FindModule<StickerBookModule>();
            return module && module->AllowInputs();
        }));
        book = GameModule::FindModule<StickerBookModule>();
    }

    /// The sticker waiting in the tray, once it has arrived.
    Ref<StickerObject> Waiting() {
        // EXPECT is used because ASSERT returns without a value and does not compile in a function
        // that has a result. After a timeout the result may be null, so callers check it where
        // they can.
        EXPECT_TRUE(harness.RunUntil([this] { return book->PendingObject() != nullptr; }));
        // The object exists before it has finished arriving; the extra second lets it come to rest
        // so that a tap or drag meets it where it is drawn.
        harness.Run(1);
        return book->PendingObject();
    }

    // Saving has to come first, as the restarted session knows just what was written. The screen
    // must be opened again afterwards.
    void SaveAndRestart() {
        PlayerDataSaver::Instance().SaveToDisk();
        session.Restart();
    }

    // Counts the records in the stored book, not the objects in the scene, so it shows what a save
    // would keep.
    int PlacedOnPage() const {
        return static_cast<int>(book->Book()->pages()[book->CurrentPageNumber()].stickers.size());
    }

    // Declared before the session, the harness is built first and destroyed last, so it exists for
    // the session's whole life.
    Harness harness;
    PlayerSession session;
    Ref<StickerBookModule> book;
};

TEST(StickerBookPages, AStoredPageIsKeptWithinTheBookAndPlacingTakesOutTheStickersOwnIdentifier) {
    EXPECT_EQ(StickerBookModule::ClampPage(7, 2), 1);
    EXPECT_EQ(StickerBookModule::ClampPage(-3, 2), 0);
    EXPECT_EQ(StickerBookModule::ClampPage(1, 2), 1);
    // A book without pages gives 0; clamping to the page count less one would give -1.
    EXPECT_EQ(StickerBookModule::ClampPage(4, 0), 0);

    // With 8 in the list twice, the later one goes: {5, 8, 3} remains, where removing the first
    // would leave {5, 3, 8}. A missing identifier returns false and changes nothing.
    std::vector<int32_t> pending{5, 8, 3, 8};
    EXPECT_TRUE(StickerBookModule::RemovePending(pending, 8));
    EXPECT_EQ(pending, (std::vector<int32_t>{5, 8, 3}));
    EXPECT_FALSE(StickerBookModule::RemovePending(pending, 2));
    EXPECT_EQ(pending, (std::vector<int32_t>{5, 8, 3}));
}

TEST_F(StickerBookScreenTest, WaitingStickersArriveNewestFirstAndAreStuckOnByTapping) {
    SetPending({5, 8, 2});
    Open();
    ASSERT_EQ(book->Book()->pages().size(), 1u);
    // The fallback of -1 keeps a setting that was never written from passing as page 0.
    EXPECT_EQ(progress().GetSetting<int32_t>(ProgressID::LastVisitedStickerBookPage, -1), 0);
    std::vector<int32_t> arrived;
    std::vector<Ref<StickerObject>> placed;
    for (int i = 0; i < 3; ++i) {
        const Ref<StickerObject> sticker = Waiting();
        ASSERT_TRUE(sticker);
        arrived.push_back(sticker->StickerID);
        harness.Click(sticker->sceneObject);
        harness.Run(0.7);
        // Being moved under the page's container is the sign that the sticker has left the tray.
        EXPECT_EQ(sticker->sceneObject->Parent(), book->stickerObjectContainer->sceneObject);
        placed.push_back(sticker);
    }
    EXPECT_EQ(arrived, (std::vector<int32_t>{2, 8, 5}));
    // Tapped, the first glides to the middle of the page, and each later one to the free spot nearest to it, where
    // it barely touches another and stays whole on the page.
    EXPECT_NEAR(glm::length(Vec2(placed[0]->transform->LocalPosition())), 0, 0.5);
    const Rect page = book->stickerObjectContainer->LocalRect();
    for (size_t i = 0; i < placed.size(); ++i) {
        const Rect own = placed[i]->sceneObject->GetComponent<RectTransform>()->LocalRect();
        // LocalRect() leaves out the scale, so half the size on the page has to be multiplied by
        // it. The comparisons below allow half a unit for rounding.
        const Vec2 half = own.Size() * StickerBookModule::STICKER_SCALE * 0.5f,
                   at(placed[i]->transform->LocalPosition());
        EXPECT_GE(at.x - half.x, page.Min().x - 0.5f) << i;
        EXPECT_LE(at.x + half.x, page.Max().x + 0.5f) << i;
        EXPECT_GE(at.y - half.y, page.Min().y - 0.5f) << i;
        EXPECT_LE(at.y + half.y, page.Max().y + 0.5f) << i;
        const ProtoStickerBook::ProtoSticker& record = book->Book()->pages()[0].stickers[i];
        ASSERT_TRUE(record.position);
        EXPECT_NEAR(record.position->x, at.x, 0.5) << "the page keeps where it lies";
        // Centres must lie at least 1.8 half widths apart, which is nine tenths of a sticker's
        // width, so side by side two stickers overlap by a tenth at most.
        for (size_t j = 0; j < i; ++j)
            EXPECT_GE(glm::distance(at, Vec2(placed[j]->transform->LocalPosition())), half.x * 1.8f - 0.5f) << i << j;
    }
    EXPECT_TRUE(book->Book()->PendingStickers().empty());
    EXPECT_EQ(PlacedOnPage(), 3);
    harness.SaveScreenshot("stickerbook-placed");
}

TEST_F(StickerBookScreenTest, PlacingTakesOutItsOwnIdentifierWhenAnotherArrivedMeanwhile) {
    SetPending({5, 8});
    Open();
    const Ref<StickerObject> eight = Waiting();
    ASSERT_TRUE(eight);
    ASSERT_EQ(eight->StickerID, 8);
    // A sticker won elsewhere lands in the list while 8 waits in the tray.
    book->Book()->PendingStickers().push_back(3);
    harness.Click(eight->sceneObject);
    harness.Run(0.7);
    EXPECT_EQ(book->Book()->PendingStickers(), (std::vector<int32_t>{5, 3}));
    const Ref<StickerObject> next = Waiting();
    ASSERT_TRUE(next);
    // The newcomer overtakes 5, as the tray takes the end of the list as it is now, not as it was
    // on opening.
    EXPECT_EQ(next->StickerID, 3);
}

TEST_F(StickerBookScreenTest, TheFifthStickerOpensANewPageThatTurnsAndKeepsItsStickersOverARestart) {
    SetPending({1, 2, 3, 4, 5, 6});
    progress().ChangeCoinCount(500);
    Open();
    const Ref<SceneObject> newPage = book->newPageButton->sceneObject;
    // The button and its price are checked before each placement, so they must stay hidden with 0
    // to 4 stickers on the page and appear after the fifth.
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(newPage->ActiveSelf()) << i;
        EXPECT_FALSE(book->newPagePriceTag->ActiveSelf()) << "no price beside a hidden button, " << i;
        const Ref<StickerObject> sticker = Waiting();
        ASSERT_TRUE(sticker);
        // Dragged into the page's upper left corner and beyond it: it comes back inside the edge.
        const Ref<RectTransform> layer = book->stickerObjectContainer;
        // The drop points move further out with each sticker, from an offset of (0, 20) to one of
        // (-160, 260), so the clamping is tried at several distances.
        const Vec2 corner = layer->LocalToScreen(layer->LocalRect().Min()) + Vec2(-40.0f * i, 60.0f * i + 20);
        harness.Drag(harness.ScreenPointOf(sticker->sceneObject), corner);
        harness.Run(0.3);
    }
    EXPECT_TRUE(newPage->ActiveSelf());
    EXPECT_TRUE(book->newPagePriceTag->ActiveSelf());
    EXPECT_EQ(PlacedOnPage(), 5);
    const Rect area = book->stickerObjectContainer->LocalRect();
    for (const ProtoStickerBook::ProtoSticker& placed : book->Book()->pages()[0].stickers) {
        ASSERT_TRUE(placed.position);
        EXPECT_GE(placed.position->x, area.Min().x);
        EXPECT_LE(placed.position->y, area.Max().y);
    }
    // A copy, not a reference: it is compared with the book loaded after the restart, when the
    // present book has been replaced.
    const std::vector<ProtoStickerBook::ProtoSticker> firstPage = book->Book()->pages()[0].stickers;

    // The price is read from the tag the player sees, and before the click, because the purchase
    // may change what the tag shows.
    const int price = book->newPagePriceTag->GetComponentInChildren<CoinCounterNew>()->CoinCount();
    const int coins = progress().CoinCount();
    ASSERT_GT(price, 0);
    harness.Click(book->newPageButton->sceneObject);
    // Input is shut off from the click itself, before any time has run, so a second tap cannot
    // land during the turn.
    EXPECT_FALSE(book->AllowInputs()) << "the page turns";
    harness.Run(0.4);
    harness.SaveScreenshot("stickerbook-turning");
    ASSERT_TRUE(harness.RunUntil([this] { return book->AllowInputs(); }, 3));
    EXPECT_EQ(book->CurrentPageNumber(), 1);
    EXPECT_EQ(progress().CoinCount(), coins - price);
    EXPECT_EQ(book->Book()->pages()[1].pageBackground, book->backgroundTextures[1]->name);
    // The sixth to arrive is sticker 1: the list was {1, 2, 3, 4, 5, 6} and is taken from its end,
    // so 6 to 2 lie on the first page.
    const Ref<StickerObject> sixth = Waiting();
    ASSERT_TRUE(sixth);
    harness.Click(sixth->sceneObject);
    harness.Run(0.7);
    EXPECT_EQ(PlacedOnPage(), 1);

    SaveAndRestart();
    Open();
    EXPECT_EQ(book->CurrentPageNumber(), 1);
    ASSERT_EQ(book->Book()->pages().size(), 2u);
    const auto& reloaded = book->Book()->pages()[0].stickers;
    ASSERT_EQ(reloaded.size(), firstPage.size());
    for (size_t i = 0; i < reloaded.size(); ++i) {
        // Positions are optional, and both must be there before they are read below.
        ASSERT_TRUE(reloaded[i].position && firstPage[i].position);
        EXPECT_EQ(reloaded[i].stickerID, firstPage[i].stickerID);
        EXPECT_FLOAT_EQ(reloaded[i].position->x, firstPage[i].position->x);
        EXPECT_FLOAT_EQ(reloaded[i].position->y, firstPage[i].position->y);
    }

    harness.Click("PreviousButton");
    ASSERT_TRUE(harness.RunUntil([this] { return book->AllowInputs(); }, 3));
    EXPECT_EQ(book->CurrentPageNumber(), 0);
    // Turning back must rebuild the page's objects from its records: five again, with the second
    // page's sticker gone.
    EXPECT_EQ(book->stickerObjectContainer->sceneObject->ChildCount(), 5);
    harness.SaveScreenshot("stickerbook-page0");

    harness.Click("BackButton");
    EXPECT_TRUE(harness.RunUntil([] { return Scenes::Active()->name != "StickerBook"; }));
}

TEST_F(StickerBookScreenTest, AWaitingStickerDroppedWhileThePageTurnsGoesBackToTheTray) {
    SetPending({3});
    Open();
    const std::shared_ptr<StickerBook> stored = StickerBook::Of(progress());
    // The first Open() gave the book its first page. A copy of that page makes a second one, so
    // that the next Open() can start on page 1 and has a page to turn back to.
    stored->pages().push_back(stored->pages()[0]);
    stored->Save();
    progress().SetSetting(ProgressID::LastVisitedStickerBookPage, TaggedValue(1));
    Open();
    ASSERT_EQ(book->CurrentPageNumber(), 1);
    const Ref<StickerObject> waiting = Waiting();
    ASSERT_TRUE(waiting);

    harness.Click("PreviousButton");
    ASSERT_FALSE(book->AllowInputs());
    const Ref<RectTransform> layer = book->stickerObjectContainer;
    // The drop is aimed at the page's origin, a spot where a sticker would normally be placed, so
    // the turning page is the one reason for the refusal.
    harness.Drag(harness.ScreenPointOf(waiting->sceneObject), layer->LocalToScreen(Vec2(0)));
    ASSERT_TRUE(harness.RunUntil([this] { return book->AllowInputs(); }, 3));
    EXPECT_EQ(book->CurrentPageNumber(), 0);
    EXPECT_EQ(PlacedOnPage(), 0);
    // The sticker must be neither lost nor doubled: it is still listed as waiting, no page has a
    // record of it, and its object is back under the tray's panel.
    EXPECT_EQ(book->Book()->PendingStickers(), std::vector<int32_t>{3});
    ASSERT_TRUE(book->PendingObject());
    EXPECT_EQ(book->PendingObject()->sceneObject->Parent(), book->stickerbuyPanel->sceneObject);
}

TEST_F(StickerBookScreenTest, AStoredPageBeyondTheBookOpensItsLastPage) {
    progress().SetSetting(ProgressID::LastVisitedStickerBookPage, TaggedValue(int32_t{7}));
    Open();
    EXPECT_EQ(book->CurrentPageNumber(), 0);
    // The stored 7 is replaced by the page really opened, so the wrong number does not come back
    // at the next visit.
    EXPECT_EQ(progress().GetSetting<int32_t>(ProgressID::LastVisitedStickerBookPage, -1), 0);
    EXPECT_FALSE(book->nextPageButton->sceneObject->ActiveSelf());
}

TEST_F(StickerBookScreenTest, TheCameraGlidesInFromItsStartWhileTheShippedPicturesAreLoaded) {
    // Open() is not used here, as it returns after the start position that has to be checked
    // first.
    harness.StartScene("StickerBook");
    ASSERT_TRUE(harness.RunUntil([] { return static_cast<bool>(GameModule::FindModule<StickerBookModule>()); }));
    book = GameModule::FindModule<StickerBookModule>();
    const Ref<Transform> camera = Camera::Main()->transform;
    ASSERT_TRUE(book->cameraStartPos);
    EXPECT_LT(glm::distance(camera->LocalPosition(), book->cameraStartPos->LocalPosition()), 0.01f) << "placed at once";
    EXPECT_LT(Math::Angle(camera->LocalRotation(), book->cameraStartPos->LocalRotation()), 0.1f);
    ASSERT_TRUE(harness.RunUntil([this] { return book->AllowInputs(); }));
    // One second after input opens the camera has left its start, and after 2.1 seconds it must
    // rest at its place. Tests that need the resting view have to wait at least that long.
    harness.Run(1);
    EXPECT_NE(camera->LocalPosition(), book->cameraStartPos->LocalPosition()) << "on its way";
    harness.Run(1.1);
    EXPECT_NEAR(glm::distance(camera->LocalPosition(), Vec3(0, 0, -10)), 0, 1e-4f);
    EXPECT_NEAR(Math::Angle(camera->LocalRotation(), Math::Euler(0, 0, 0)), 0, 0.01f);

    ASSERT_TRUE(book->stickerCollection) << "the scene leaves the pictures to the resource";
    EXPECT_EQ(book->stickerCollection->stickers.size(), 8u);
    EXPECT_EQ(book->stickerCollection->stickers.front().id, 1);
    EXPECT_TRUE(book->stickerCollection->stickers.front().sprite);
}

// Once the camera has glided to its place, the sunlight and the hills are shown from one picture of the view, with the
// drifting clouds and the book drawn over it as the screen drawn whole shows them.
TEST_F(StickerBookScreenTest, TheLandscapeShownFromItsStillPictureLooksAsDrawnWhole) {
    SetPending({6, 7, 3});
    Open();
    harness.Click(Waiting()->sceneObject);
    // This outlasts the camera's glide, and the sticker's as well; the comparison is meant for a
    // view at rest.
    harness.Run(2.2);
    ExpectTheStillSceneryLooksAsDrawnWhole(harness);
    const Ref<StillScenery> still = harness.Find("StillLandscape")->GetComponent<StillScenery>();
    // Without this the comparison could also succeed with the hills still drawn on their own and
    // not from the picture.
    EXPECT_TRUE(still->Shows(*harness.Find("Backdrop/SkyAndHills/Hills")->GetComponent<SpriteRenderer>()));
}

TEST(StickerBookWithoutPictures, StaysShutAndSaysWhy) {
    Harness harness;
    PlayerSession session;
    // The expected error has to be announced before the scene starts and reports it.
    harness.ExpectError("Could not load sticker collection from Resources/Stickers.asset!");
    // A world with the screen alone, and none of the shipped resources.
    const std::filesystem::path layer = TemporaryHome::Path() / "bare-book";
    std::filesystem::create_directories(layer / "scenes");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the scene is read. A stream does not create directories, hence the call above.
    std::ofstream(layer / "scenes/BareBook.yaml") << "- {name: Book, tag: GameController, StickerBookModule: {}}";
    // Replaces the shipped resources with this one directory, so the scene is found there but the
    // sticker collection is not.
    Resources::SetBaseLayers({layer.string()});
    harness.StartScene("BareBook");
    harness.Run(1);
    const Ref<StickerBookModule> book = GameModule::FindModule<StickerBookModule>();
    ASSERT_TRUE(book);
    EXPECT_FALSE(book->AllowInputs());
    EXPECT_FALSE(book->Book()) << "no book is opened";
}

class SquareStickerBook : public StickerBookScreenTest {
protected:
    // A 4:3 screen, narrower than the 16:9 of the base fixture.
    SquareStickerBook() : StickerBookScreenTest(1024, 768) {}
};

class WideStickerBook : public StickerBookScreenTest {
protected:
    // A 20:9 screen, wider than the base fixture's at the same height.
    WideStickerBook() : StickerBookScreenTest(1600, 720) {}
};

TEST_F(SquareStickerBook, FitsTheScreen) {
    SetPending({6, 7, 3});
    Open();
    // Two tapped stickers lie side by side, and the third waits in the tray.
    for (int i = 0; i < 2; ++i) {
        harness.Click(Waiting()->sceneObject);
        harness.Run(0.7);
    }
    // The result is not needed; the call lets the third sticker reach the tray before the picture
    // is taken.
    Waiting();
    EXPECT_EQ(PlacedOnPage(), 2);
    harness.SaveScreenshot("stickerbook-4x3");
    harness.Click("ShopButton");
    harness.Run(0.5);
    harness.SaveScreenshot("stickershop-4x3");
}

TEST_F(WideStickerBook, FitsTheScreen) {
    SetPending({6, 7, 3});
    Open();
    // Two tapped stickers lie side by side, and the third waits in the tray.
    for (int i = 0; i < 2; ++i) {
        harness.Click(Waiting()->sceneObject);
        harness.Run(0.7);
    }
    Waiting();
    EXPECT_EQ(PlacedOnPage(), 2);
    harness.SaveScreenshot("stickerbook-20x9");
    harness.Click("ShopButton");
    harness.Run(0.5);
    harness.SaveScreenshot("stickershop-20x9");
}

class StickerShopTest : public StickerBookScreenTest {
protected:
    // The size is passed on so that the parameterised fixture below can run the shop on several
    // screens.
    explicit StickerShopTest(int width = 1280, int height = 720) : StickerBookScreenTest(width, height) {}

    Ref<StickerShop> Shop() const { return GameModule::FindModule<StickerShop>(); }
    Ref<SceneObject> Spread() const { return harness.Find("Page")->FindChild("Spread"); }

    // Returns null for a sticker that is not on sale. Tests call it again after reopening the shop
    // instead of keeping the object.
    Ref<StickerObject> ShopSticker(int32_t stickerID) const {
        for (const Ref<StickerObject>& sticker : Shop()->Stickers())
            if (sticker->StickerID == stickerID) return sticker;
        return nullptr;
    }
};

TEST_F(StickerShopTest, ABoughtStickerClosesTheShopAndWaitsInTheTrayWhileTooFewCoinsBuyNothing) {
    // With adaptive prices and no levels played, the dearest sticker costs 10 and the rocket (60 of 100) 6.
    progress().ChangeCoinCount(6 - progress().CoinCount());
    Open();
    ASSERT_TRUE(harness.RunUntil([this] { return !Shop()->IsLoading(); }));
    ASSERT_EQ(Shop()->Stickers().size(), 8u);
    harness.Click("ShopButton");
    harness.Run(0.5);
    ASSERT_TRUE(Shop()->IsOpen());
    EXPECT_FALSE(Spread()->ActiveInHierarchy());
    const Ref<StickerObject> crown = ShopSticker(8);
    const Ref<StickerObject> rocket = harness.Find("ShopSticker_7")->GetComponent<StickerObject>();
    EXPECT_EQ(crown->Price(), 10);
    EXPECT_EQ(rocket->Price(), 6);
    EXPECT_TRUE(crown->TooExpensive());
    EXPECT_FALSE(rocket->TooExpensive());
    harness.SaveScreenshot("stickershop");

    // Too few coins for the crown: it shakes its head and stays; just enough for the rocket, tapped twice.
    harness.Click(crown->sceneObject);
    harness.Run(0.05);
    // Angles may be reported from 0 to 360, so a slight tilt to the other side could read as 357.
    // DeltaAngle turns that into -3 before the size is compared.
    EXPECT_GT(std::abs(Math::DeltaAngle(crown->transform->LocalEulerAngles().z, 0)), 2) << "the refused tap shows";
    harness.Run(0.3);
    // The shake must end at exactly 0, or repeated refusals would leave the sticker crooked.
    EXPECT_EQ(crown->transform->LocalEulerAngles().z, 0);
    EXPECT_EQ(progress().CoinCount(), 6);
    EXPECT_TRUE(Shop()->IsOpen());
    harness.Click(rocket->sceneObject);
    // The second tap comes before any time has run. It must not buy again: the balance is 0, not
    // below, and 7 waits once.
    harness.Click(rocket->sceneObject);
    EXPECT_EQ(progress().CoinCount(), 0);
    EXPECT_FALSE(Shop()->IsOpen());
    EXPECT_EQ(StickerBook::Of(progress())->PendingStickers(), std::vector<int32_t>{7});
    const Ref<StickerObject> waiting = Waiting();
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->StickerID, 7);
    EXPECT_TRUE(Spread()->ActiveInHierarchy());
    harness.SaveScreenshot("stickershop-bought");

    // The shop keeps its stickers; the back button closes it before it leaves the book.
    harness.Click("ShopButton");
    harness.Run(0.5);
    EXPECT_TRUE(ShopSticker(7)->sceneObject->ActiveInHierarchy());
    // The rocket stays on sale after its purchase, but its cost is judged anew against the
    // balance, now 0.
    EXPECT_TRUE(ShopSticker(7)->TooExpensive());
    harness.Click("BackButton");
    harness.Run(0.3);
    EXPECT_FALSE(Shop()->IsOpen());
    EXPECT_EQ(Scenes::Active()->name, "StickerBook");
}

/// The shop on a screen of one size.
class StickerShopShapes : public testing::WithParamInterface<std::pair<int, int>>, public StickerShopTest {
protected:
    // GoogleTest sets the parameter before it builds the fixture, so GetParam() can already be
    // used to choose the screen size here.
    StickerShopShapes() : StickerShopTest(GetParam().first, GetParam().second) {}
};

TEST_P(StickerShopShapes, EveryStickerOnSaleTakesATapWhenTheCoinsSuffice) {
    progress().ChangeCoinCount(200 - progress().CoinCount());
    Open();
    ASSERT_TRUE(harness.RunUntil([this] { return !Shop()->IsLoading(); }));
    // Identifiers are collected first, as the loop opens and closes the shop and looks up each
    // sticker again.
    std::vector<int32_t> onSale;
    for (const Ref<StickerObject>& sticker : Shop()->Stickers())
        onSale.push_back(sticker->StickerID);
    ASSERT_FALSE(onSale.empty());
    for (const int32_t id : onSale) {
        harness.Click("ShopButton");
        harness.Run(0.5);
        ASSERT_TRUE(Shop()->IsOpen());
        const int coins = progress().CoinCount();
        const Ref<StickerObject> sticker = ShopSticker(id);
        harness.Tap(sticker->sceneObject);
        harness.Run(0.3);
        EXPECT_EQ(progress().CoinCount(), coins - sticker->Price()) << "sticker " << id << " for " << sticker->Price();
        // If the shop is still open after the tap, the same button closes it. The next round then
        // starts from a closed shop, where that button opens it.
        if (Shop()->IsOpen()) {
            harness.Click("ShopButton");
            harness.Run(0.5);
            continue;
        }
        // The bought sticker is stuck on, so that the next one finds the tray empty.
        harness.Click(Waiting()->sceneObject);
        harness.Run(0.7);
    }
}

// The sizes name the tests, such as 1280x720, with an x between them because GoogleTest allows
// letters, digits and underscores in a test name.
INSTANTIATE_TEST_SUITE_P(Sizes, StickerShopShapes,
                         testing::Values(std::pair{1280, 720}, std::pair{800, 600}, std::pair{1600, 720}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.first, info.param.second); });

TEST_F(StickerShopTest, ClosingWhileTheStickersAreShownStopsShowingThem) {
    Open();
    ASSERT_TRUE(harness.RunUntil([this] { return !Shop()->IsLoading(); }));
    Shop()->OpenShop();
    // No time runs between opening and closing, so the showing is stopped at its very start. The
    // run that follows would reveal a step that still went on and brought up a sticker.
    Shop()->CloseShop();
    harness.Run(0.2);
    EXPECT_FALSE(harness.Find("Page")->FindChild("ShopPanel/Loading")->ActiveSelf());
    for (const Ref<StickerObject>& sticker : Shop()->Stickers())
        EXPECT_FALSE(sticker->sceneObject->ActiveSelf());
}

}
}
