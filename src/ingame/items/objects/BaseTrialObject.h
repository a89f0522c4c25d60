#pragma once

#include "adaptation/TrialItem.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class BaseTrialObject;
struct BaseEvent;
class Label;

using TrialObjects = std::vector<Ref<BaseTrialObject>>;
/// Gets the click on an answer object, which is the event's sender.
using ItemClickListener = std::function<void(const BaseEvent&)>;

/// Shown and clickable; shown but not clickable; hidden in the pool.
WENDRA_ENUM(TrialItemState, int32_t, ACTIVE, DISABLED, DEACTIVATED);

/// Says which item a scene object stands for. Games may put one on objects that are not trial objects.
class ItemHolder : public Component {
public:
    TrialItemPtr item;
};

/// The scene object of one answer: a card, a balloon, a button. Item factories make and reuse them.
class BaseTrialObject : public Component {
public:
    static void Describe(Description<BaseTrialObject>& d);

    /// A new object is ACTIVE, although Activate has not run.
    TrialItemState ItemState() const { return itemState; }
    /// A change calls Activate, Disable or Deactivate.
    virtual void SetItemState(TrialItemState value);

    /// Null in the pool.
    virtual TrialItemPtr Item() const;
    virtual void SetItem(TrialItemPtr item);
    Ref<ItemHolder> GetItemHolder() const;
    /// False without an item.
    bool IsTarget() const;

    /// Whether the label's object is active; false without a label.
    virtual bool TextEnabled() const;
    virtual void SetTextEnabled(bool value);

    /// The item's first sound, loaded on first use; null when it has none.
    AudioClipPtr SoundClip();

    /// Undoes what a trial did to the object, and hides it. A subclass's own version calls its base's last.
    virtual void ResetTrialObject();

    /// May be empty. Each kind finds its own in OnCreate unless the template names it.
    Ref<Label> text;
    /// The radius of the ring of particles around a right answer; 0 takes it from the object's size.
    float particleRadiusOverride = 0;

protected:
    virtual void Activate() = 0;
    virtual void Disable() = 0;
    virtual void Deactivate();

private:
    mutable Ref<ItemHolder> itemHolder;
    TrialItemState itemState = TrialItemState::ACTIVE;
    AudioClipPtr soundClip;
};

}
