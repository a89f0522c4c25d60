/*
 * Builds one hidden sticker object for each entry of the book's collection as the component is
 * created, then shows or hides those same objects whenever the shop is opened or closed. Making
 * and showing are routines spread over several frames, so the shop can be closed while one is
 * halfway; `isOpen` is the state they share with the open and close calls. Once an opening has
 * finished, OnUpdate switches the layouts off a frame later. A purchase takes the coins, closes
 * the shop and hands the sticker's id to the book module, which carries on from there.
 */
#include "economy/stickers/StickerShop.h"

#include "core/sound/SoundEngine.h"
#include "economy/stickers/StickerBook.h"
#include "economy/stickers/StickerBookScreen.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/ScrollView.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "player/PlayerHandler.h"
#include "player/logs/MiniLogs.h"
#include "player/records/PlayerProgress.h"

namespace WendraGame {

WENDRA_COMPONENT(StickerShop);

namespace {

constexpr int RECENT_LEVELS = 10;
/// Stickers made or shown in one frame, after the first.
constexpr size_t STICKERS_PER_FRAME = 5;
/// The shake of a sticker that the coins do not reach.
constexpr float REFUSAL_DEGREES = 9;
constexpr float REFUSAL_SECONDS = 0.07f;

// Without a current player this gives 0, so every sticker priced above 0 is then marked too
// expensive.
int Coins() {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    return player ? player->progress()->CoinCount() : 0;
}

void Play(const AudioClipPtr& clip) {
    if (clip) SoundEngine::Instance()->Play(clip);
}

}

void StickerShop::Describe(Description<StickerShop>& d) {
    d.Field("mainModule", &StickerShop::mainModule);
    d.Field("stickerContainer", &StickerShop::stickerContainer);
    d.Field("stickerObjectPrefab", &StickerShop::stickerObjectPrefab);
    d.Field("shopRelated", &StickerShop::shopRelated);
    d.Field("deskRelated", &StickerShop::deskRelated);
    d.Field("toggleShopButton", &StickerShop::toggleShopButton);
    d.Field("buySound", &StickerShop::buySound);
    d.Field("failSound", &StickerShop::failSound);
    d.Field("scrollPanel", &StickerShop::scrollPanel);
    d.Field("loadingAnim", &StickerShop::loadingAnim);
    d.Operation("ToggleShop", &StickerShop::ToggleShop);
}

void StickerShop::OnCreate() {
    loading = StartRoutine(StartShop());
}

bool StickerShop::IsLoading() const {
    return loading.IsRunning();
}

Routine StickerShop::StartShop() {
    // The button stays dead until LoadStickers is done, so a tap on it cannot open a half-filled
    // shop.
    if (toggleShopButton) toggleShopButton->interactable = false;
    if (loadingAnim) loadingAnim->SetActive(true);
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    // Has to come before LoadStickers, which prices each sticker from this average. It is read
    // once, so levels played later do not change prices already set.
    averageCorrectAnswers = player ? player->MiniLogs()->GetAverageCorrectAnswers(RECENT_LEVELS) : 0;
    co_await LoadStickers();
    if (loadingAnim) loadingAnim->SetActive(false);
    if (toggleShopButton) toggleShopButton->interactable = true;
}

Routine StickerShop::LoadStickers() {
    static const std::vector<StickerData> NONE;
    const std::vector<StickerData>& collection =
        mainModule->stickerCollection ? mainModule->stickerCollection->stickers : NONE;
    // The list gets its full length at once and is filled over several frames. Entries not made
    // yet are null, which is why the other loops test each one.
    stickers.assign(collection.size(), nullptr);
    const int32_t highestPrice = std::max(0, StickersMap::Instance().HighestPrice());
    for (size_t i = 0; i < collection.size(); i++) {
        stickers[i] = CreateShopSticker(collection[i].sprite, collection[i].id, highestPrice);
        stickers[i]->sceneObject->SetActive(false);
        // Waits after indexes 5, 10 and so on: 12 stickers are made as six, five and one.
        if (i >= 1 && i % STICKERS_PER_FRAME == 0) co_await NextFrame();
    }
    EnableLayouts(false);
    ColorizePriceTags();
}

Ref<StickerObject> StickerShop::CreateShopSticker(const std::shared_ptr<Sprite>& picture, int32_t stickerID,
                                                  int32_t highestPrice) {
    const Ref<SceneObject> made = Instantiate(stickerObjectPrefab, stickerContainer->sceneObject);
    // Named by sticker, so that a robot or a test can find each one.
    made->name = fmt::format("ShopSticker_{}", stickerID);
    const Ref<StickerObject> sticker = made->GetComponentInChildren<StickerObject>();
    if (sticker->priceTag) sticker->priceTag->SetActive(true);
    sticker->PositionAndScale(Vec3(0), 1, picture, false);
    sticker->SetBuyable(GetStickerPrice(stickerID, highestPrice), stickerID);
    return sticker;
}

int32_t StickerShop::GetStickerPrice(int32_t stickerID, int32_t highestPrice) const {
    // The qualified name reaches the free function; the bare one would find this two-argument
    // member instead.
    return WendraGame::GetStickerPrice(stickerID, highestPrice, averageCorrectAnswers);
}

void StickerShop::ToggleShop() {
    if (isOpen)
        CloseShop();
    else
        OpenShop();
}

void StickerShop::OpenShop() {
    isOpen = true;
    if (loadingAnim) loadingAnim->SetActive(true);
    ShowAll(deskRelated, false);
    ShowAll(shopRelated, true);
    StartRoutine(EnableStickerObjects());
    // Only the first opening scrolls to the start; later ones leave the position as it was.
    if (firstTimeOpen && scrollPanel) scrollPanel->SetHorizontalPosition(0);
    firstTimeOpen = false;
    if (scrollPanel) scrollPanel->StopMovement();
}

Routine StickerShop::EnableStickerObjects() {
    if (stickerContainer) stickerContainer->SetEnabled(true);
    size_t shown = 0;
    for (const Ref<StickerObject>& sticker : stickers) {
        // The shop may have closed during the wait for the next frame. CloseShop has hidden the
        // stickers by then, and going on would show the rest again.
        if (!isOpen) {
            if (loadingAnim) loadingAnim->SetActive(false);
            co_return;
        }
        if (!sticker) continue;
        sticker->EnableLayout(true);
        sticker->sceneObject->SetActive(true);
        if (++shown % STICKERS_PER_FRAME == 0) co_await NextFrame();
    }
    if (!isOpen) co_return;
    const Ref<ContentSizeFitter> fitter =
        stickerContainer ? stickerContainer->GetComponent<ContentSizeFitter>() : nullptr;
    // The fitter runs only for the first opening that gets this far. An opening cut short leaves
    // the flag set for the next one.
    if (fitter && shouldUseContentSizeFitter) fitter->SetEnabled(true);
    shouldUseContentSizeFitter = false;
    disableLayouts = true;
    shopOpenedFrame = Time::frameCount;
    if (loadingAnim) loadingAnim->SetActive(false);
}

void StickerShop::OnUpdate() {
    // The engine updates components before it lays out the canvas, so the layouts must stay on
    // past the frame that showed the last stickers. With `shopOpenedFrame` at 100, they are
    // switched off in the update of frame 101.
    if (!disableLayouts || Time::frameCount <= shopOpenedFrame) return;
    disableLayouts = false;
    EnableLayouts(false);
}

void StickerShop::EnableLayouts(bool enabled) {
    if (stickerContainer) {
        stickerContainer->SetEnabled(enabled);
        // The fitter is only ever switched off here; switching it on is left to
        // EnableStickerObjects.
        if (!enabled)
            if (const Ref<ContentSizeFitter> fitter = stickerContainer->GetComponent<ContentSizeFitter>())
                fitter->SetEnabled(false);
    }
    for (const Ref<StickerObject>& sticker : stickers)
        if (sticker) sticker->EnableLayout(enabled);
}

void StickerShop::CloseShop() {
    isOpen = false;
    ShowAll(deskRelated, true);
    ShowAll(shopRelated, false);
    EnableLayouts(true);
    // Cancels a freeze still waiting in OnUpdate, which would otherwise undo the line above on a
    // later frame.
    disableLayouts = false;
    for (const Ref<StickerObject>& sticker : stickers)
        if (sticker) sticker->sceneObject->SetActive(false);
}

void StickerShop::ShowAll(const std::vector<Ref<SceneObject>>& objects, bool shown) {
    for (const Ref<SceneObject>& object : objects)
        if (object) object->SetActive(shown);
}

void StickerShop::ColorizePriceTags() {
    const int coins = Coins();
    // A price equal to the coins is within reach: with 30 coins, 30 is not marked and 31 is.
    // HandleStickerBuying draws the line at the same place.
    for (const Ref<StickerObject>& sticker : stickers)
        if (sticker) sticker->SetTooExpensive(coins < sticker->Price());
}

Routine StickerShop::HandleStickerBuying(Ref<StickerObject> sticker) {
    if (!mainModule || !mainModule->AllowInputs() || !sticker) co_return;
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    const int32_t price = sticker->Price();
    if (!player || player->progress()->CoinCount() < price) {
        Play(failSound);
        // A child who cannot hear the sound still sees that the tap was felt and that the coins do not reach.
        const Ref<SceneObject> shaken = sticker->sceneObject;
        TweenLocalRotation(shaken->transform, Vec3(0, 0, REFUSAL_DEGREES), REFUSAL_SECONDS)
            .PingPong(4)
            .OnComplete([shaken] {
                // The sticker may be gone when the shake ends, hence the test; the reset leaves it
                // upright.
                if (shaken) shaken->transform->SetLocalEulerAngles(Vec3(0));
            });
        co_return;
    }
    Play(buySound);
    // Shut before the coins are taken, so another tap is turned away by the test at the top and
    // cannot pay twice while this purchase is under way.
    mainModule->SetAllowInputs(false);
    player->progress()->ChangeCoinCount(-price);
    const int32_t stickerID = sticker->StickerID;
    CloseShop();
    co_await mainModule->StickerPurchasedRoutine(stickerID);
}

}
