#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"

namespace WendraGame {

class Card;
class CanvasLabel;
class Image;
class InventoryItem;
class ParticleSystem;

/// The large view of the inventory's chosen card: its picture, title and description, and the button that uses it.
/// Using turns the card over, shows its back, and turns it face up again once the card has done its work.
class InventoryCard : public Component {
public:
    static void Describe(Description<InventoryCard>& d);

    Ref<InventoryItem> SelectedItem() const { return selectedItem; }
    /// Shows the tile's card; wearables and pets are shown by the figure instead, so the view stays empty for them.
    void SetSelectedItem(Ref<InventoryItem> item);
    bool ShowCardContent() const { return showCardContent; }
    void SetShowCardContent(bool value);
    /// Whether the use button is offered; the module decides it for each card.
    bool EnableSelecting() const;
    void SetEnableSelecting(bool value);
    Ref<SceneObject> UseButton() const { return useButton; }
    /// Turns the card over and uses `card`, the one whose button was pressed; about 1.2 s.
    Routine PlayCardEffect(Ref<Card> card);
    Routine RotateCard(float targetAngle, float duration, Ease ease);
    /// Puts the card face up again, as it is when no turn is under way.
    void ResetTurn();

    Ref<Image> cardBackground;
    Ref<Image> cardPicture;
    Ref<SceneObject> useButton;
    Ref<CanvasLabel> header;
    Ref<CanvasLabel> description;
    Ref<ParticleSystem> particleEffect;
    AudioClipPtr cardUseAudio;

protected:
    void OnCreate() override;

private:
    Routine PlayParticleEffect(float delay);

    bool showCardContent = true;
    Ref<InventoryItem> selectedItem;
};

}
