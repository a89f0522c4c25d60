#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Component.h"
#include "player/stats/StatRows.h"

namespace WendraGame {

class Image;
class Label;
class TouchTooltipTrigger;

/// A row of the expanded card made from a template that fills itself from its CustomStatRow.
class CustomStatRowBehaviour : public Component {
public:
    static void Describe(Description<CustomStatRowBehaviour>& d);

    virtual void PopulateWithData(const CustomStatRow& statRow) = 0;
    /// An empty tip hides the trigger.
    virtual void SetTooltip(const std::string& tip);

    Ref<TouchTooltipTrigger> tooltip;
};

/// One item that the player often gets wrong: how often it was tried, the share wrong, and the answers given in its
/// place, the most frequent first, with those after the fourth grouped into one.
class ItemMistakeRowBehaviour : public CustomStatRowBehaviour {
public:
    static constexpr int GROUP_MISTAKES_AFTER = 4;

    static void Describe(Description<ItemMistakeRowBehaviour>& d);

    /// Once: it uses up the entry model. Throws for a row without an "item" of item statistics.
    void PopulateWithData(const CustomStatRow& statRow) override;

    Ref<Label> itemText;
    Ref<Label> itemAttempts;
    Ref<Label> itemPercentage;
    Ref<TouchTooltipTrigger> itemTooltip;
    /// Child 0 shows the answer and child 1 its count.
    Ref<SceneObject> mistakeModel;
    Ref<SceneObject> mistakesHolder;
    Color mistakeHighColor = Color::RED;
    Color mistakeLowColor = Color::RED;
};

}
