/*
 * Runs the sticker book screen: it shows the current page, turns and buys pages, and brings
 * waiting stickers from the tray to the page one at a time. StartUp loads the book and the page,
 * then offers the last waiting sticker; placing that one stores the book and offers the next. A
 * page turn uses two layers, the lasting page and a front sheet that moves, and the events of
 * PageTurnListener clear and refill them while the animation plays. During a turn
 * currentPageNumber is already the page being turned to. The flag allowInputs is off during
 * start-up and turns, and the handlers for swipes, buttons and drops test it before they touch a
 * page.
 */
#include "economy/stickers/StickerBookScreen.h"

#include "core/run/Game.h"
#include "core/sound/SoundEngine.h"
#include "economy/coins/CoinCounterNew.h"
#include "economy/inventory/DraggableButton.h"
#include "economy/shop/ShopCard.h"
#include "economy/shop/ShopContents.h"
#include "economy/stickers/StickerShop.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Codec.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "shell/WhereNext.h"

#include <algorithm>
#include <limits>

namespace WendraGame {

WENDRA_COMPONENT(StickerObject);
WENDRA_COMPONENT(PageTurnListener);
WENDRA_COMPONENT(StickerBookModule);
WENDRA_COMPONENT(StickerBookButton);

namespace {

constexpr float PLACE_SECONDS = 0.5f;
constexpr float DROP_BACK_SECONDS = 0.1f;
constexpr float ARRIVAL_START_SCALE = 0.1f;
constexpr Color PREVIEW_LOCKED{0.75f, 0.75f, 0.75f, 1};
constexpr int CHEAT_COINS = 1000;

// Null without a current player. The pointer shares no ownership, so it is fetched anew for each
// use and not held across a co_await.
PlayerProgress* Progress() {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    return player ? player->progress().get() : nullptr;
}

int Coins() {
    const PlayerProgress* progress = Progress();
    return progress ? progress->CoinCount() : 0;
}

void Play(const AudioClipPtr& clip) {
    if (clip) SoundEngine::Instance()->Play(clip);
}

// A record without a position counts as lying at the origin of its layer, which is also where a
// waiting sticker starts.
Vec3 ToVec3(const std::optional<ProtoVector3>& p) {
    if (!p) return Vec3(0);
    return {p->x, p->y, p->z};
}

ProtoVector3 ToProto(Vec3 v) {
    ProtoVector3 p;
    p.x = v.x;
    p.y = v.y;
    p.z = v.z;
    return p;
}

}

void StickerObject::Describe(Description<StickerObject>& d) {
    d.Field("animationtime", &StickerObject::animationtime);
    d.Field("image", &StickerObject::image);
    d.Field("button", &StickerObject::button);
    d.Field("draggableButton", &StickerObject::draggableButton);
    d.Field("priceTag", &StickerObject::priceTag);
    d.Field("priceCoins", &StickerObject::priceCoins);
}

int32_t StickerObject::Price() const {
    return priceCoins ? priceCoins->Price() : 0;
}

void StickerObject::SetPrice(int32_t value) {
    if (priceCoins) priceCoins->SetPrice(value);
}

// The state is remembered even without a price tag, and an unchanged value returns before the
// tag's image is looked up.
void StickerObject::SetTooExpensive(bool value) {
    if (value == tooExpensive) return;
    tooExpensive = value;
    if (!priceTag) return;
    if (const Ref<Image> tag = priceTag->GetComponent<Image>())
        tag->color = value ? ShopCard::PRICETAG_EXPENSIVE_COLOR : ShopCard::PRICETAG_DEFAULT_COLOR;
}

// Makes this object a piece of shop stock. The click handler added here lasts until SetDraggable
// clears the button's clicks.
void StickerObject::SetBuyable(int32_t price, int32_t stickerID) {
    SetPrice(price);
    StickerID = stickerID;
    if (priceTag) priceTag->SetActive(true);
    if (button) button->onClick.Add(this, &StickerObject::BuySticker);
}

// The purchase routine is started on the shop, not on this sticker, so it belongs to the shop.
void StickerObject::BuySticker() {
    stickershop = FindComponent<StickerShop>();
    if (stickershop) stickershop->StartRoutine(stickershop->HandleStickerBuying(this));
}

void StickerObject::EnableLayout(bool enabled) {
    if (priceTag)
        if (const Ref<LayoutGroup> group = priceTag->GetComponent<LayoutGroup>()) group->SetEnabled(enabled);
    for (const Ref<LayoutElement>& element : sceneObject->GetComponentsInChildren<LayoutElement>(Inactive::Include))
        element->SetEnabled(enabled);
}

// Runs twice for a waiting sticker: after its arrival, and again when it is placed and IsPending
// is false. Clearing the listeners first keeps a drop from being handled twice, and on the second
// run takes away the pick-up handler that moves it out of the tray. The button's clicks are
// cleared too, so a caller that wants a click handler must add it afterwards.
void StickerObject::SetDraggable(Ref<StickerBookModule> owner, Ref<RectTransform> dragArea) {
    module = owner;
    parent = dragArea;
    if (button) button->onClick.Clear();
    if (!draggableButton) return;
    draggableButton->rectParent = dragArea;
    draggableButton->SetInteractable(true);
    draggableButton->dragEnabled = true;
    draggableButton->OnDrop().Clear();
    draggableButton->OnDrop().Add(this, [this] {
        if (module) CatchDrop(module);
    });
    draggableButton->OnDragBegin().Clear();
    if (!IsPending) return;
    // A waiting sticker leaves the tray for the page as soon as it is picked up, staying where it is on the screen.
    draggableButton->OnDragBegin().Add(this, [this] {
        if (!parent) return;
        sceneObject->SetParent(parent->sceneObject);
        if (module) SetDragParent(module->stickerObjectContainer);
    });
}

// With animate the position glides for half a second, while the picture and the scale change at
// once.
void StickerObject::PositionAndScale(Vec3 position, float scale, std::shared_ptr<Sprite> picture, bool animate) {
    if (image) image->sprite = std::move(picture);
    if (animate)
        TweenLocalPosition(transform, position, PLACE_SECONDS).Ease(Ease::QuadInOut);
    else
        transform->SetLocalPosition(position);
    transform->SetUniformScale(scale);
}

void StickerObject::CatchDrop(Ref<StickerBookModule> owner) {
    const Ref<RectTransform> own = sceneObject->GetComponent<RectTransform>();
    if (parent && own) {
        const Rect area = parent->LocalRect();
        const Vec2 half = own->Size() * 0.5f;
        const Vec3 at = transform->LocalPosition();
        // Keeps the whole sticker inside the area. With an area from -400 to 400 and a sticker 100
        // wide, x may run from -350 to 350, so a drop at 380 ends at 350. The inner std::max
        // covers a sticker larger than the area: std::clamp needs an upper limit that is not below
        // the lower one.
        const Vec3 clamped(
            std::clamp(at.x, area.Min().x + half.x, std::max(area.Min().x + half.x, area.Max().x - half.x)),
            std::clamp(at.y, area.Min().y + half.y, std::max(area.Min().y + half.y, area.Max().y - half.y)), at.z);
        if (clamped != at) TweenLocalPosition(transform, clamped, DROP_BACK_SECONDS).Ease(Ease::QuadOut);
        // The record takes the final position at once, not the one the tween has reached, so a
        // save during the glide stores the right place.
        sticker.position = ToProto(clamped);
    }
    // Placing comes before raising: it moves the sticker into the page's layer and clears
    // IsPending, and SendStickerToTop rebuilds the page's list from stickers that meet both
    // conditions.
    if (IsPending) owner->PlaceStickerToCurrentPage(this, false);
    owner->SendStickerToTop(this);
    Play(owner->placeStickerSound);
}

// Grows the sticker from a tenth of normal size to STICKER_SCALE, passing it slightly on the way.
// The wait is as long as the tween, so the caller goes on when the sticker has its full size.
Routine StickerObject::BuyingAnimation() {
    const Ref<StickerObject> self = this;
    transform->SetUniformScale(StickerBookModule::STICKER_SCALE);
    transform->SetLocalPosition(Vec3(0));
    transform->SetUniformScale(ARRIVAL_START_SCALE);
    TweenScale(transform, Vec3(StickerBookModule::STICKER_SCALE), animationtime).Ease(Ease::BackOut);
    co_await Seconds(animationtime);
}

void PageTurnListener::Describe(Description<PageTurnListener>& d) {
    d.Operation("OnPageTurnBegin", &PageTurnListener::OnPageTurnBegin);
    d.Operation("OnPageTurned", &PageTurnListener::OnPageTurned);
    d.Operation("OnPageTurnProgress", &PageTurnListener::OnPageTurnProgress);
}

// Splits the signed value into direction and distance: -0.3 is raised as -1 and 0.3. Zero counts
// as forward.
void PageTurnListener::OnPageTurnProgress(float signedProgress) {
    onPageTurnProgress.Raise(signedProgress < 0 ? -1 : 1, std::abs(signedProgress));
}

void StickerBookModule::Describe(Description<StickerBookModule>& d) {
    d.Base<GameModule>();
    d.Field("stickerCollection", &StickerBookModule::stickerCollection);
    d.Field("backgroundTextures", &StickerBookModule::backgroundTextures);
    d.Field("stickerPrefab", &StickerBookModule::stickerPrefab);
    d.Field("stickerObjectContainer", &StickerBookModule::stickerObjectContainer);
    d.Field("pageBackground", &StickerBookModule::pageBackground);
    d.Field("stickerbuyPanel", &StickerBookModule::stickerbuyPanel);
    d.Field("newPagePriceTag", &StickerBookModule::newPagePriceTag);
    d.Field("newPagePrice", &StickerBookModule::newPagePrice);
    d.Field("nextBackgroundImage", &StickerBookModule::nextBackgroundImage);
    d.Field("newPageButton", &StickerBookModule::newPageButton);
    d.Field("nextPageButton", &StickerBookModule::nextPageButton);
    d.Field("previousPageButton", &StickerBookModule::previousPageButton);
    d.Field("frontPage", &StickerBookModule::frontPage);
    d.Field("backPage", &StickerBookModule::backPage);
    d.Field("dummyPage", &StickerBookModule::dummyPage);
    d.Field("frontPageBackground", &StickerBookModule::frontPageBackground);
    d.Field("frontPageStickerContainer", &StickerBookModule::frontPageStickerContainer);
    d.Field("turnPageSound", &StickerBookModule::turnPageSound);
    d.Field("buyPageSound", &StickerBookModule::buyPageSound);
    d.Field("placeStickerSound", &StickerBookModule::placeStickerSound);
    d.Field("smokePuffSound", &StickerBookModule::smokePuffSound);
    d.Field("failSound", &StickerBookModule::failSound);
    d.Field("smokeEffect", &StickerBookModule::smokeEffect);
    d.Field("swipeArea", &StickerBookModule::swipeArea);
    d.Field("stickerShop", &StickerBookModule::stickerShop);
    d.Field("cameraStartPos", &StickerBookModule::cameraStartPos);
    d.Operation("ToggleShop", &StickerBookModule::ToggleShop);
    d.Operation("TurnPage", &StickerBookModule::TurnPage);
    d.Operation("BuyPage", &StickerBookModule::BuyPage);
    d.Operation("ForceExitModule", &StickerBookModule::ForceExitModule);
}

// Page 7 of a book with 3 pages becomes 2, and -1 becomes 0. An empty book is answered first,
// because its upper limit would be -1, below the lower one.
int StickerBookModule::ClampPage(int page, size_t pageCount) {
    if (pageCount == 0) return 0;
    return std::clamp(page, 0, static_cast<int>(pageCount) - 1);
}

// Removes one entry, the last with this identifier, so further copies of the same sticker keep
// waiting. With {5, 8, 5, 9} and 5, the reverse search stops at index 2; the base of a reverse
// iterator lies one place further on, so std::next is needed to erase index 2 and not the 9. The
// result is {5, 8, 9}.
bool StickerBookModule::RemovePending(std::vector<int32_t>& pending, int32_t stickerID) {
    const auto found = std::find(pending.rbegin(), pending.rend(), stickerID);
    if (found == pending.rend()) return false;
    pending.erase(std::next(found).base());
    return true;
}

void StickerBookModule::OnCreate() {
    if (const Ref<PageTurnListener> listener = frontPage ? frontPage->GetComponent<PageTurnListener>() : nullptr) {
        listener->onPageTurnBegin.Add(this, &StickerBookModule::OnPageTurnBegin);
        listener->onPageTurnProgress.Add(this, &StickerBookModule::OnPageTurnProgress);
        listener->onPageTurned.Add(this, &StickerBookModule::OnPageTurned);
    }
    if (swipeArea) swipeArea->onSwipe.Add(this, &StickerBookModule::HandlePageSwipe);
    StartRoutine(StartUp());
}

Routine StickerBookModule::StartUp() {
    const Ref<StickerBookModule> self = this;
    // Locked before the early returns below, because PageTurnRoutine uses the book without a null
    // check and relies on this flag to be kept out until there is one.
    allowInputs = false;
    // Converted once, so the price on the tag, the test in BuyPage and the amount taken are the
    // same number.
    newPagePriceAdjusted = ShopContents::ConvertCardPrice(newPagePrice, {}, CardPriceCategory::NORMAL, true);
    if (!LoadStickerPictures()) co_return;
    PlayerProgress* progress = Progress();
    if (!progress) co_return;
    stickerbook = StickerBook::Of(*progress);
    lastVisitedPageNumber = progress->GetSetting<int32_t>(ProgressID::LastVisitedStickerBookPage, 0);
    // The book needs at least one page, since page lookups index the list directly; index 0 must
    // exist even after ClampPage.
    if (stickerbook->pages().empty()) {
        ProtoStickerBook::ProtoStickerBookPage first;
        if (!backgroundTextures.empty() && backgroundTextures[0]) first.pageBackground = backgroundTextures[0]->name;
        stickerbook->pages().push_back(first);
        Save();
    }
    // A stored page beyond the book (a shorter book restored, a damaged entry) opens the nearest page instead.
    const int stored = lastVisitedPageNumber;
    lastVisitedPageNumber = ClampPage(stored, stickerbook->pages().size());
    if (lastVisitedPageNumber != stored) Save();
    // Set before LoadPage, which then sees no change of page and does not save again.
    currentPageNumber = lastVisitedPageNumber;
    if (dummyPage) dummyPage->SetActive(currentPageNumber > 0);
    LoadPage(stickerObjectContainer, pageBackground, currentPageNumber);
    CheckPages(currentPageNumber);
    UpdateNewPagePriceTag();
    const Ref<Camera> camera = Camera::Main();
    // The camera's own pose is read before it jumps to the start pose; it is the goal of the glide
    // at the end.
    const Vec3 cameraPosition = camera ? camera->transform->LocalPosition() : Vec3(0);
    const Vec3 cameraAngles = camera ? camera->transform->LocalEulerAngles() : Vec3(0);
    if (camera && cameraStartPos) {
        camera->transform->SetLocalPosition(cameraStartPos->LocalPosition());
        camera->transform->SetLocalEulerAngles(cameraStartPos->LocalEulerAngles());
    }
    co_await LoadLatestPendingSticker();
    // The screen may be gone after the wait, so self is tested before a member is touched.
    if (!self) co_return;
    allowInputs = true;
    if (camera && cameraStartPos) {
        TweenLocalPosition(camera->transform, cameraPosition, CAMERA_GLIDE_SECONDS).Ease(Ease::CubicInOut);
        TweenLocalRotation(camera->transform, cameraAngles, CAMERA_GLIDE_SECONDS).Ease(Ease::CubicInOut);
    }
}

// Fills the lookup from identifier to picture that CreateSticker uses. A collection already set on
// the component is kept, and of two entries with one identifier the later wins.
bool StickerBookModule::LoadStickerPictures() {
    if (!stickerCollection) stickerCollection = Codec::LoadDataAsset<StickerCollection>(StickerCollection::RESOURCE);
    if (!stickerCollection) {
        Log::Error("Could not load sticker collection from Resources/Stickers.asset!");
        return false;
    }
    for (const StickerData& entry : stickerCollection->stickers)
        stickerSprites[entry.id] = entry.sprite;
    return true;
}

// Makes pageNumber the current page and rebuilds its stickers on the given layer, which is the
// front sheet for a backward turn. Turning from page 2 to 3 stores 3 as the last visited page;
// reloading the current page stores nothing. A negative number reloads the current page. Stickers
// are created in list order, which becomes their drawing order.
void StickerBookModule::LoadPage(Ref<RectTransform> layer, Ref<Image> background, int pageNumber) {
    if (pageNumber != currentPageNumber) {
        lastVisitedPageNumber = pageNumber;
        Save();
    }
    if (pageNumber >= 0) currentPageNumber = pageNumber;
    ProtoStickerBook::ProtoStickerBookPage& page = stickerbook->pages()[currentPageNumber];
    if (background) background->sprite = FindBackground(page.pageBackground.value_or(""));
    DestroyStickers(layer);
    for (ProtoStickerBook::ProtoSticker& record : page.stickers) {
        const Ref<StickerObject> object =
            CreateSticker(layer, record.stickerID, ToVec3(record.position), STICKER_SCALE);
        if (!object) continue;
        // The object gets a copy of the record. A later drag changes that copy, and
        // SendStickerToTop carries it back into the page.
        object->sticker = record;
        // The drag area is the lasting layer even for stickers made on the front sheet, because
        // OnPageTurned moves them there before inputs return.
        object->SetDraggable(this, stickerObjectContainer);
    }
}

// A name that no texture has is logged and falls back to the first background, so the page can
// still be shown.
std::shared_ptr<Sprite> StickerBookModule::FindBackground(const std::string& name) const {
    for (const std::shared_ptr<Sprite>& texture : backgroundTextures)
        if (texture && texture->name == name) return texture;
    Log::Error("Couldn't find background with name {}", name);
    return backgroundTextures.empty() ? nullptr : backgroundTextures[0];
}

// An identifier without a picture is logged but still gives an object, so its record stays
// represented on the page. Null comes back when the layer is missing or the prefab yields no
// StickerObject.
Ref<StickerObject> StickerBookModule::CreateSticker(Ref<RectTransform> parent, int32_t stickerID, Vec3 position,
                                                    float scale) {
    if (!parent) return nullptr;
    const Ref<SceneObject> made = Instantiate(stickerPrefab, parent->sceneObject);
    const Ref<StickerObject> object = made ? made->GetComponent<StickerObject>() : nullptr;
    if (!object) return nullptr;
    object->StickerID = stickerID;
    std::shared_ptr<Sprite> picture;
    if (const auto found = stickerSprites.find(stickerID); found != stickerSprites.end())
        picture = found->second;
    else
        Log::Error("Couldn't find sprite for sticker ID {}", stickerID);
    object->PositionAndScale(position, scale, picture, false);
    return object;
}

// With 3 pages, page 0 shows just the next button, page 1 both, and page 2 just the previous one.
// HandlePageSwipe reads these button states to decide whether a swipe may turn.
void StickerBookModule::CheckPages(int pageNumber) {
    const int count = stickerbook ? static_cast<int>(stickerbook->pages().size()) : 0;
    if (previousPageButton) previousPageButton->sceneObject->SetActive(pageNumber >= 1);
    if (nextPageButton) nextPageButton->sceneObject->SetActive(pageNumber < count - 1);
}

void StickerBookModule::TurnPage(int step) {
    if (allowInputs && step != 0) PageTurnRoutine(step);
}

// A swipe follows the paper: to the right brings back the previous page, to the left goes on to
// the next.
void StickerBookModule::HandlePageSwipe(SwipeDirection direction, Vec2 swipe) {
    if (!allowInputs) return;
    if (direction == SwipeDirection::RIGHT && previousPageButton && previousPageButton->sceneObject->ActiveSelf())
        PageTurnRoutine(-1);
    else if (direction == SwipeDirection::LEFT && nextPageButton && nextPageButton->sceneObject->ActiveSelf())
        PageTurnRoutine(1);
}

namespace {

/// A waiting sticker being dragged over a page is not yet the page's.
bool IsWaiting(const Ref<SceneObject>& child) {
    const Ref<StickerObject> sticker = child->GetComponent<StickerObject>();
    return sticker && sticker->IsPending;
}

}

// Keeping the local pose puts a sticker at the same spot of the other layer, wherever that layer
// is on the screen.
void StickerBookModule::MoveStickers(Ref<RectTransform> from, Ref<RectTransform> to) {
    if (!from || !to) return;
    for (const Ref<SceneObject>& child : from->sceneObject->Children())
        if (!IsWaiting(child)) child->SetParent(to->sceneObject, Keep::LocalPose);
}

// A waiting sticker is spared because picking it up already made it a child of the page's layer.
// Destroying it with the page would take it out of the child's hand.
void StickerBookModule::DestroyStickers(Ref<RectTransform> layer) {
    if (!layer) return;
    for (const Ref<SceneObject>& child : layer->sceneObject->Children())
        if (!IsWaiting(child)) DestroyNow(child);
}

// Prepares both layers and starts the animation; the page events do the rest. Forward, the page
// being left moves to the front sheet and the new page is built beneath it. Backward, the target
// page is built on the front sheet, which then comes down over the page being left.
void StickerBookModule::PageTurnRoutine(int step) {
    const bool backward = step < 0;
    const int target = ClampPage(currentPageNumber + step, stickerbook->pages().size());
    // At either end of the book the clamped target is the current page: nothing turns, and the
    // inputs stay on.
    if (target == currentPageNumber) return;
    if (!backward) {
        if (frontPageBackground && pageBackground) frontPageBackground->sprite = pageBackground->sprite;
        // Must come before LoadPage, which destroys the stickers still lying in the layer it
        // fills.
        MoveStickers(stickerObjectContainer, frontPageStickerContainer);
    }
    if (frontPage) frontPage->SetActive(true);
    if (frontPageBackground) frontPageBackground->sceneObject->SetActive(true);
    // Given the target directly, since currentPageNumber changes later, in LoadPage.
    CheckPages(target);
    if (backward) {
        LoadPage(frontPageStickerContainer, frontPageBackground, target);
    } else {
        LoadPage(stickerObjectContainer, pageBackground, target);
        if (backPage) backPage->SetActive(false);
    }
    if (frontPage)
        if (const Ref<Animator> animator = frontPage->GetComponent<Animator>())
            animator->SetTrigger(backward ? "TurnBackward" : "TurnForward");
    // Stays off until OnPageTurned, so a second turn cannot start while the layers are being
    // exchanged.
    allowInputs = false;
}

// The current page is already the target here. A turn back to page 0 hides dummyPage as it begins,
// whereas OnPageTurned would do so at the end.
void StickerBookModule::OnPageTurnBegin(int direction) {
    if (direction < 0 && currentPageNumber == 0 && dummyPage) dummyPage->SetActive(false);
    Play(turnPageSound);
}

// May run many times in one turn, so its steps can be repeated without harm. Backward, the page
// being left is cleared at the first report, which leaves the lasting layer empty for the stickers
// that OnPageTurned moves in. Forward, a progress of 0.4 shows backPage again, and from 0.5 on the
// sheet's old stickers and background go.
void StickerBookModule::OnPageTurnProgress(int direction, float progress) {
    if (direction < 0) {
        DestroyStickers(stickerObjectContainer);
        if (backPage) backPage->SetActive(false);
    } else if (progress < 0.5f) {
        if (backPage) backPage->SetActive(true);
    } else {
        DestroyStickers(frontPageStickerContainer);
        if (frontPageBackground) frontPageBackground->sceneObject->SetActive(false);
    }
}

// Ends with the current page on the lasting layer, which dropping, placing and reordering rely on.
// A forward turn built it there already; a backward one takes its background and stickers over
// from the front sheet. Inputs return last, when the layers agree with currentPageNumber.
void StickerBookModule::OnPageTurned(int direction) {
    if (frontPage) frontPage->SetActive(false);
    if (dummyPage) dummyPage->SetActive(currentPageNumber > 0);
    if (direction < 0) {
        if (backPage) backPage->SetActive(true);
        if (pageBackground && frontPageBackground) pageBackground->sprite = frontPageBackground->sprite;
        MoveStickers(frontPageStickerContainer, stickerObjectContainer);
    }
    UpdateNewPagePriceTag();
    allowInputs = true;
}

void StickerBookModule::UpdateNewPagePriceTag() {
    if (!stickerbook) return;
    if (newPagePriceTag) {
        if (const Ref<CoinCounterNew> counter = newPagePriceTag->GetComponentInChildren<CoinCounterNew>())
            counter->SetCoinCount(newPagePriceAdjusted);
        if (const Ref<Image> tag = newPagePriceTag->GetComponent<Image>())
            tag->color =
                Coins() < newPagePriceAdjusted ? ShopCard::PRICETAG_EXPENSIVE_COLOR : ShopCard::PRICETAG_DEFAULT_COLOR;
    }
    const size_t pages = stickerbook->pages().size();
    if (nextBackgroundImage && !backgroundTextures.empty())
        nextBackgroundImage->sprite = backgroundTextures[pages % backgroundTextures.size()];
    // It is the last page that counts, not the one on show, so looking through earlier pages does
    // not change the offer.
    const bool full = pages > 0 && stickerbook->pages().back().stickers.size() >= STICKERS_FOR_NEW_PAGE;
    if (newPageButton) {
        newPageButton->sceneObject->SetActive(full);
        if (full) newPageButton->SetInteractable(true);
    }
    // A price is shown only beside the button that pays it.
    if (newPagePriceTag) newPagePriceTag->SetActive(full);
    if (nextBackgroundImage) nextBackgroundImage->color = full ? Color(1, 1, 1, 1) : PREVIEW_LOCKED;
}

void StickerBookModule::BuyPage() {
    if (!allowInputs || !stickerbook) return;
    PlayerProgress* progress = Progress();
    if (!progress || progress->CoinCount() < newPagePriceAdjusted) {
        Play(failSound);
        return;
    }
    Play(buyPageSound);
    ProtoStickerBook::ProtoStickerBookPage page;
    if (!backgroundTextures.empty()) {
        // Chosen before the new page is added, while the number of pages is still the new page's
        // index.
        const auto& texture = backgroundTextures[stickerbook->pages().size() % backgroundTextures.size()];
        if (texture) page.pageBackground = texture->name;
    }
    stickerbook->pages().push_back(page);
    progress->ChangeCoinCount(-newPagePriceAdjusted);
    Save();
    // Turns straight to the new last page, however far away it is. With 4 pages after the purchase
    // and page 1 on show, the step is 4 - 1 - 1 = 2, which leads to page 3.
    PageTurnRoutine(static_cast<int>(stickerbook->pages().size()) - currentPageNumber - 1);
    // The test for a full last page now looks at the page just bought.
    UpdateNewPagePriceTag();
}

// Shows the last waiting identifier in the tray and makes it movable after its arrival. The
// identifier stays in the book's waiting list until the sticker is placed, so leaving the screen
// does not lose it.
Routine StickerBookModule::LoadLatestPendingSticker() {
    const Ref<StickerBookModule> self = this;
    // One sticker waits at a time; a second one would be placed under the first one's identifier.
    if (!stickerbook || stickerbook->PendingStickers().empty() || pendingObject) co_return;
    const int32_t stickerID = stickerbook->PendingStickers().back();
    const Ref<StickerObject> sticker = CreateSticker(stickerbuyPanel, stickerID, Vec3(0), 1);
    if (!sticker) co_return;
    sticker->sticker = {};
    sticker->sticker.stickerID = stickerID;
    sticker->IsPending = true;
    // It is not picked up while it arrives.
    if (sticker->draggableButton) sticker->draggableButton->dragEnabled = false;
    // Set before the wait, so a second call during the arrival stops at the test above.
    pendingObject = sticker;
    Play(smokePuffSound);
    if (smokeEffect)
        if (const Ref<AnimationPlayer> puff = smokeEffect->GetComponent<AnimationPlayer>()) puff->Play();
    co_await sticker->BuyingAnimation();
    if (!self || !sticker) co_return;
    // Turns dragging on again. The click handler has to follow it, because SetDraggable clears the
    // button's clicks.
    sticker->SetDraggable(this, stickerObjectContainer);
    if (sticker->button)
        sticker->button->onClick.Add(this, [self, sticker] {
            if (self && sticker) self->PlaceStickerToCurrentPage(sticker, true);
        });
}

// Finds a place for a tapped sticker. The wanted spot is kept when it is clear; otherwise the
// nearest grid spot with enough room is taken, and on a crowded page the spot with the most room.
// For a sticker 100 by 80 after scaling, the spacing is 90 and the grid step 30.
Vec3 StickerBookModule::FreeSpotNear(const StickerObject& sticker, Vec3 wanted) const {
    const Ref<RectTransform> own = sticker.sceneObject->GetComponent<RectTransform>();
    if (!own || !stickerObjectContainer) return wanted;
    // Two stickers this far apart barely touch.
    const Vec2 size = own->Size() * STICKER_SCALE;
    // The lower limit of 1 keeps the grid step above zero; with a sticker of no size the loops
    // below would not end.
    const float spacing = std::max(1.0f, std::max(size.x, size.y) * 0.9f);
    const Rect area = stickerObjectContainer->LocalRect();
    // Half a sticker is kept free at the edges. Where the area is too small for that, high is
    // raised to low, so the grid still has a spot.
    const Vec2 low = area.Min() + size * 0.5f, high = glm::max(low, area.Max() - size * 0.5f);

    std::vector<Vec2> taken;
    for (const ProtoStickerBook::ProtoSticker& placed : stickerbook->pages()[currentPageNumber].stickers)
        taken.push_back(Vec2(ToVec3(placed.position)));
    const auto clearance = [&](Vec2 spot) {
        // On an empty page this stays infinite, so the wanted spot is accepted at once.
        float nearest = std::numeric_limits<float>::infinity();
        for (const Vec2& other : taken)
            nearest = std::min(nearest, glm::distance(spot, other));
        return nearest;
    };
    if (clearance(Vec2(wanted)) >= spacing) return wanted;

    // Spots a third of the spacing apart over the page, nearest first.
    std::vector<Vec2> spots;
    const float step = spacing / 3;
    // The small allowance keeps rounding in the repeated additions from dropping the last row or
    // column.
    for (float y = low.y; y <= high.y + 0.01f; y += step)
        for (float x = low.x; x <= high.x + 0.01f; x += step)
            spots.emplace_back(x, y);
    // The stable sort leaves equally distant spots in grid order, so the same page gives the same
    // choice.
    std::ranges::stable_sort(spots, {}, [&](Vec2 spot) { return glm::distance(spot, Vec2(wanted)); });
    Vec2 best = Vec2(wanted);
    float bestClearance = clearance(best);
    for (const Vec2& spot : spots) {
        const float room = clearance(spot);
        if (room >= spacing) return Vec3(spot, wanted.z);
        // Spots come nearest first and a later one must have strictly more room, so among equals
        // the nearer stays.
        if (room > bestClearance) best = spot, bestClearance = room;
    }
    return Vec3(best, wanted.z);
}

// Turns the waiting sticker into one of the current page and starts the arrival of the next. A tap
// comes with animate and has a spot searched for it; a drop comes without, its position already
// recorded by CatchDrop.
void StickerBookModule::PlaceStickerToCurrentPage(Ref<StickerObject> sticker, bool animate) {
    if (!sticker || !sticker->IsPending) return;
    if (!allowInputs) {
        // Dropped while the page turns: it goes back to the tray and keeps waiting.
        if (stickerbuyPanel) sticker->sceneObject->SetParent(stickerbuyPanel->sceneObject, Keep::LocalPose);
        sticker->transform->SetLocalPosition(Vec3(0));
        sticker->sticker.position = {};
        return;
    }
    ProtoStickerBook::ProtoStickerBookPage& page = stickerbook->pages()[currentPageNumber];
    // Cleared before SetDraggable, which would otherwise add the pick-up handler of a waiting
    // sticker again.
    sticker->IsPending = false;
    if (sticker->button) sticker->button->onClick.Clear();
    sticker->SetDraggable(this, stickerObjectContainer);
    sticker->sceneObject->SetParent(stickerObjectContainer->sceneObject);
    // Searched before the record joins the page; afterwards the sticker would count as an obstacle
    // to itself.
    if (animate) sticker->sticker.position = ToProto(FreeSpotNear(*sticker, ToVec3(sticker->sticker.position)));
    sticker->PositionAndScale(ToVec3(sticker->sticker.position), STICKER_SCALE,
                              sticker->image ? sticker->image->sprite : nullptr, animate);
    page.stickers.push_back(sticker->sticker);
    // Emptied before the next arrival starts, since LoadLatestPendingSticker returns while a
    // sticker is still set here.
    if (pendingObject == sticker) pendingObject = nullptr;
    // The placed sticker's own identifier leaves the waiting list, not whichever arrived last.
    if (!RemovePending(stickerbook->PendingStickers(), sticker->StickerID))
        Log::Warning("Placed sticker {} was not among the waiting stickers", sticker->StickerID);
    // This sticker may be the one that fills the last page, which brings up the button for a new
    // page.
    UpdateNewPagePriceTag();
    Save();
    StartRoutine(LoadLatestPendingSticker());
}

// Raises the sticker in the drawing order and rewrites the page's list to match, so a reload draws
// the same one on top. This is also how the new position of a dragged sticker gets into the page.
// Nothing is stored here; that is left to the next Save.
void StickerBookModule::SendStickerToTop(Ref<StickerObject> sticker) {
    if (!sticker || !stickerbook || !stickerObjectContainer) return;
    sticker->sceneObject->SetAsLastSibling();
    // While a page turns the layer may still hold the page being left; its order is not this page's.
    if (!allowInputs || sticker->sceneObject->Parent() != stickerObjectContainer->sceneObject) return;
    // The layer holds this page's stickers in drawing order, so the page's list is read back from it.
    std::vector<ProtoStickerBook::ProtoSticker> records;
    for (const Ref<SceneObject>& child : stickerObjectContainer->sceneObject->Children())
        if (const Ref<StickerObject> placed = child->GetComponent<StickerObject>(); placed && !placed->IsPending)
            records.push_back(placed->sticker);
    stickerbook->pages()[currentPageNumber].stickers = std::move(records);
}

// Shows the bought sticker at once, even if another was waiting. That one's object goes, but its
// identifier stays in the list: with {4} waiting and 9 bought, the list is {4, 9}, 9 is offered
// first, and 4 follows when 9 has been placed.
Routine StickerBookModule::StickerPurchasedRoutine(int32_t stickerID) {
    const Ref<StickerBookModule> self = this;
    if (pendingObject) DestroyNow(pendingObject->sceneObject);
    // Emptied so that the test in LoadLatestPendingSticker lets the new sticker through.
    pendingObject = nullptr;
    stickerbook->PendingStickers().push_back(stickerID);
    // Saved before the animation, so the purchase is kept if the screen closes while it plays.
    Save();
    co_await LoadLatestPendingSticker();
    if (self) allowInputs = true;
}

// Stores the book and the last visited page, which are two separate settings of the progress.
void StickerBookModule::Save() {
    if (stickerbook) stickerbook->Save();
    if (PlayerProgress* progress = Progress())
        progress->SetSetting(ProgressID::LastVisitedStickerBookPage, TaggedValue(lastVisitedPageNumber));
}

// With the shop open, the first call just closes it and returns false; the next one leaves the
// screen.
bool StickerBookModule::ExitModule() {
    if (stickerShop && stickerShop->IsOpen()) {
        stickerShop->CloseShop();
        return false;
    }
    ForceExitModule();
    return true;
}

void StickerBookModule::ToggleShop() {
    if (!allowInputs || !stickerShop) return;
    stickerShop->ToggleShop();
    stickerShop->ColorizePriceTags();
}

void StickerBookModule::ForceExitModule() {
    // Saves first because a sticker moved since the last save has changed just the book's list in
    // memory.
    Save();
    DisableGUIButtons();
    WhereNext::Go(WhereNext::Place::levelSelector);
}

void StickerBookModule::ProcessModuleCheat() {
    if (PlayerProgress* progress = Progress()) progress->ChangeCoinCount(CHEAT_COINS);
}

void StickerBookButton::Describe(Description<StickerBookButton>& d) {
    d.Operation("OnClick", &StickerBookButton::OnClick);
}

void StickerBookButton::OnClick() {
    Game::Instance()->ActivateModule(SceneName::StickerBook);
}

}
