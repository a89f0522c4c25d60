#pragma once

#include "engine/base/Enum.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace WendraGame {

class Card;

/// The inventory screen, as the scenes that host it see it.
class BaseInventory : public Component {
public:
    WENDRA_NESTED_ENUM(InventoryTab, int, None = -1, Cards, Wearables, Pets);

    virtual InventoryTab CurrentTab() const = 0;
    virtual void SetCurrentTab(InventoryTab tab) = 0;

    /// The child pressed the selected card's use button.
    Event<Ref<Card>> CardActivatedListeners;
    /// Passes the card that is now selected, if any. The host module listens and decides which cards may be used
    /// there, showing the use button for them.
    Event<Ref<Card>> CardChangedListeners;

protected:
    void OnCardActivated(Ref<Card> card) { CardActivatedListeners.Raise(card); }
    void OnCardChanged(Ref<Card> card) { CardChangedListeners.Raise(card); }
};

}
