#pragma once

#include "economy/stickers/StickerBook.h"
#include "engine/audio/AudioClip.h"
#include "engine/input/PointerEvent.h"
#include "engine/scene/Event.h"
#include "shell/GameModule.h"
#include "ui/input/Gestures.h"

#include <map>

namespace WendraGame {

class Animator;
class Button;
class DraggableButton;
class Image;
class PriceTag;
class RectTransform;
class StickerBookModule;
class StickerShop;
class Tween;

/// One sticker, on a page or waiting in the tray. A waiting sticker goes onto the page when tapped, or where it is
/// dropped; a placed one can be dragged about the page and comes to the front when dropped.
class StickerObject : public Component {
public:
    static void Describe(Description<StickerObject>& d);

    void SetDraggable(Ref<StickerBookModule> module, Ref<RectTransform> dragArea);
    void SetDragParent(Ref<RectTransform> area) { parent = area; }
    void PositionAndScale(Vec3 position, float scale, std::shared_ptr<Sprite> picture, bool animate);
    void CatchDrop(Ref<StickerBookModule> module);
    /// Grows out of nothing in the tray.
    Routine BuyingAnimation();

    /// A shop sticker's price; 0 without a price tag.
    int32_t Price() const;
    void SetPrice(int32_t value);
    bool TooExpensive() const { return tooExpensive; }
    void SetTooExpensive(bool value);
    /// Makes it a shop sticker, which a tap buys.
    void SetBuyable(int32_t price, int32_t stickerID);
    void BuySticker();
    /// Switches the layout components of the sticker and its price tag, so that an open shop stands still.
    void EnableLayout(bool enabled);

    ProtoStickerBook::ProtoSticker sticker;
    float animationtime = 3;
    int32_t StickerID = 0;
    bool IsPending = false;
    Ref<Image> image;
    Ref<Button> button;
    /// The button again, on a sticker of the book, which can also be dragged.
    Ref<DraggableButton> draggableButton;
    Ref<StickerShop> stickershop;
    Ref<SceneObject> priceTag;
    Ref<PriceTag> priceCoins;

private:
    bool tooExpensive = false;
    Ref<RectTransform> parent;
    Ref<StickerBookModule> module;
};

/// Passes the page-turn clip's events on. A progress value carries the turn's direction in its sign: below zero
/// for a backward turn, and its size is how far the turn has gone.
class PageTurnListener : public Component {
public:
    static void Describe(Description<PageTurnListener>& d);

    void OnPageTurnBegin(int direction) { onPageTurnBegin.Raise(direction); }
    void OnPageTurned(int direction) { onPageTurned.Raise(direction); }
    void OnPageTurnProgress(float signedProgress);

    Event<int> onPageTurnBegin;
    Event<int> onPageTurned;
    Event<int, float> onPageTurnProgress;
};

/// The sticker book: one page open at a time, the newest sticker still to be placed waiting in the tray, arrows and
/// swipes that turn the page, and a button to buy a new page once the last one holds enough stickers.
class StickerBookModule : public GameModule {
public:
    static void Describe(Description<StickerBookModule>& d);
    static constexpr float STICKER_SCALE = 1.5f;
    /// A new page can be bought once the last page holds this many stickers.
    static constexpr size_t STICKERS_FOR_NEW_PAGE = 5;

    /// The page the book opens at: the stored one, kept within the pages there are.
    static int ClampPage(int page, size_t pageCount);
    /// Takes one `stickerID` out of the waiting stickers, the newest of them; false when it was not there.
    static bool RemovePending(std::vector<int32_t>& pending, int32_t stickerID);

    void TurnPage(int step);
    void HandlePageSwipe(SwipeDirection direction, Vec2 swipe);
    void BuyPage();
    void OnPageTurnBegin(int direction);
    void OnPageTurnProgress(int direction, float progress);
    void OnPageTurned(int direction);
    void PlaceStickerToCurrentPage(Ref<StickerObject> sticker, bool animate);
    void SendStickerToTop(Ref<StickerObject> sticker);
    Routine StickerPurchasedRoutine(int32_t stickerID);
    Routine LoadLatestPendingSticker();
    void Save();
    bool ExitModule() override;
    void ForceExitModule();
    void ProcessModuleCheat() override;
    /// The shop button: opens or closes the sticker shop.
    void ToggleShop();

    bool AllowInputs() const { return allowInputs; }
    void SetAllowInputs(bool value) { allowInputs = value; }
    int CurrentPageNumber() const { return currentPageNumber; }
    const std::shared_ptr<StickerBook>& Book() const { return stickerbook; }
    Ref<StickerObject> PendingObject() const { return pendingObject; }

    /// The resource "Stickers" unless the scene gives its own.
    std::shared_ptr<StickerCollection> stickerCollection;
    std::vector<std::shared_ptr<Sprite>> backgroundTextures;
    std::string stickerPrefab;
    Ref<RectTransform> stickerObjectContainer;
    Ref<Image> pageBackground;
    Ref<RectTransform> stickerbuyPanel;
    Ref<SceneObject> newPagePriceTag;
    int32_t newPagePrice = 100;
    Ref<Image> nextBackgroundImage;
    Ref<Button> newPageButton;
    Ref<Button> nextPageButton;
    Ref<Button> previousPageButton;
    Ref<SceneObject> frontPage;
    Ref<SceneObject> backPage;
    Ref<SceneObject> dummyPage;
    Ref<Image> frontPageBackground;
    Ref<RectTransform> frontPageStickerContainer;
    AudioClipPtr turnPageSound;
    AudioClipPtr buyPageSound;
    AudioClipPtr placeStickerSound;
    AudioClipPtr smokePuffSound;
    AudioClipPtr failSound;
    Ref<SceneObject> smokeEffect;
    /// Swipes over it turn the page.
    Ref<SwipeEventTrigger> swipeArea;
    Ref<StickerShop> stickerShop;
    /// The camera glides in from here, in its parent's space, as the screen opens.
    Ref<Transform> cameraStartPos;

    static constexpr float CAMERA_GLIDE_SECONDS = 2;

protected:
    void OnCreate() override;

private:
    Routine StartUp();
    /// Whether the pictures are there; the screen stays shut without them.
    bool LoadStickerPictures();
    void LoadPage(Ref<RectTransform> layer, Ref<Image> background, int pageNumber);
    std::shared_ptr<Sprite> FindBackground(const std::string& name) const;
    Ref<StickerObject> CreateSticker(Ref<RectTransform> parent, int32_t stickerID, Vec3 position, float scale);
    void CheckPages(int pageNumber);
    void PageTurnRoutine(int step);
    void UpdateNewPagePriceTag();
    void MoveStickers(Ref<RectTransform> from, Ref<RectTransform> to);
    /// `wanted` when no sticker of the open page lies there; otherwise the free spot of the page nearest to it, so
    /// that a tapped sticker never hides one placed before. With the page full, the spot farthest from the others.
    Vec3 FreeSpotNear(const StickerObject& sticker, Vec3 wanted) const;
    static void DestroyStickers(Ref<RectTransform> layer);

    std::map<int32_t, std::shared_ptr<Sprite>> stickerSprites;
    std::shared_ptr<StickerBook> stickerbook;
    int newPagePriceAdjusted = 100;
    int currentPageNumber = 0;
    int lastVisitedPageNumber = 0;
    bool allowInputs = false;
    Ref<StickerObject> pendingObject;
};

/// Opens the sticker book.
class StickerBookButton : public Component {
public:
    static void Describe(Description<StickerBookButton>& d);
    void OnClick();
};

}
