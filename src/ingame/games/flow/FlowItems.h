#pragma once

#include "core/math/MersenneTwister.h"
#include "engine/base/Color.h"
#include "engine/base/Random.h"
#include "ingame/games/flow/FlowScenery.h"
#include "ingame/items/factories/PositioningItemFactory.h"
#include "ingame/items/objects/TrialObject.h"

namespace WendraGame {

class Label;
class SpriteRenderer;
struct BaseEvent;
struct Sprite;

namespace flowgame {

class FlowGame;

/// An answer of the flow game: a slowly spinning floating thing with the item's text on it. It lights up under the
/// pointer, and its text greys while it cannot be tapped.
class FlowItem : public Component {
public:
    struct FlowItemSprite {
        std::shared_ptr<Sprite> normal;
        std::shared_ptr<Sprite> highlighted;
        static void Describe(Description<FlowItemSprite>& d);
    };
    /// One kind of floating thing, with its pictures.
    struct FlowItemType {
        int selectedSpriteIndex = 0;
        std::vector<FlowItemSprite> sprites;
        static void Describe(Description<FlowItemType>& d);

        const FlowItemSprite* SelectedSprite() const;
        const FlowItemSprite* RandomizeSprite();
    };

    static void Describe(Description<FlowItem>& d);

    void UpdateSprite(bool isHighlighted);
    FlowItemType* SelectedFlowItemType();

    Ref<SpriteRenderer> graphicObject;
    Ref<Label> text;
    std::vector<FlowItemType> flowItemTypes;
    float rotationSpeed = 0;
    int selectedFlowItemIndex = 0;
    bool clickable = true;
    Color clickableColor;
    Color disabledTextColor{0.5f, 0.5f, 0.5f, 1};

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void PointerEntered(const BaseEvent& e);
    void PointerExited(const BaseEvent& e);

    /// The spin not yet shown, in degrees: it is shown in calm steps.
    float unshownTurn = 0;
    CalmSteps spinSteps;
};

/// The flow game's answers, pooled and reused: each gives back its text and its look when it is reset.
class FlowTrialObject : public TrialObject {
public:
    void ResetTrialObject() override;
};

/// Lays a trial's items out on a ring around the middle of the view, all of one kind of floating thing, filling up
/// with distractors to the level's least number of items.
class FlowItemFactory : public PositioningItemFactory {
public:
    using PositioningItemFactory::CreateItem;
    using PositioningItemFactory::GenerateTrial;

    static void Describe(Description<FlowItemFactory>& d);

    TrialObjects GenerateTrial(Trial& activeTrial, const LayoutParameter& layout,
                               ItemClickListener clickListener) override;
    Ref<BaseTrialObject> CreateItem(TrialItemPtr item, const ItemOptions& options) override;

    /// The order in which the ring shows a trial's items, before the shuffle.
    static TrialItems RingItems(const Trial& trial, int maxOnScreen, int minItems, MersenneTwister& rand);

    MersenneTwister rand;
    Ref<FlowGame> module;
    Color textColor;

private:
    void ObjectClicked(const BaseEvent& e);

    ItemClickListener itemClickListener;
};

}

}
