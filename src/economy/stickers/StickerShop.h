#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class Button;
class ContentSizeFitter;
class GridLayoutGroup;
class ScrollView;
class StickerBookModule;
class StickerObject;
struct Sprite;

/// The sticker book's shop: every sticker of the book's collection at a price, as often as the child likes. A bought
/// sticker closes the shop and waits in the tray to be stuck on a page. The stickers are made once, a few a frame,
/// and the grid's layout is frozen while the shop is open.
class StickerShop : public Component {
public:
    static void Describe(Description<StickerShop>& d);

    void ToggleShop();
    void OpenShop();
    void CloseShop();
    bool IsOpen() const { return isOpen; }
    /// Marks each sticker whose price is above the player's coins.
    void ColorizePriceTags();
    /// Under adaptive prices the dearest sticker costs twice the child's recent average of correct answers.
    int32_t GetStickerPrice(int32_t stickerID, int32_t highestPrice) const;
    Routine HandleStickerBuying(Ref<StickerObject> sticker);
    const std::vector<Ref<StickerObject>>& Stickers() const { return stickers; }
    bool IsLoading() const;

    Ref<StickerBookModule> mainModule;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    Routine StartShop();
    Routine LoadStickers();
    Routine EnableStickerObjects();
    Ref<StickerObject> CreateShopSticker(const std::shared_ptr<Sprite>& picture, int32_t stickerID,
                                         int32_t highestPrice);
    void EnableLayouts(bool enabled);
    void ShowAll(const std::vector<Ref<SceneObject>>& objects, bool shown);

    Ref<GridLayoutGroup> stickerContainer;
    std::string stickerObjectPrefab;
    std::vector<Ref<SceneObject>> shopRelated;
    std::vector<Ref<SceneObject>> deskRelated;
    std::vector<Ref<StickerObject>> stickers;
    Ref<Button> toggleShopButton;
    AudioClipPtr buySound;
    AudioClipPtr failSound;
    Ref<ScrollView> scrollPanel;
    Ref<SceneObject> loadingAnim;
    bool firstTimeOpen = true;
    bool disableLayouts = false;
    int64_t shopOpenedFrame = 0;
    bool shouldUseContentSizeFitter = true;
    float averageCorrectAnswers = 0;
    bool isOpen = false;
    RoutineHandle loading;
};

}
