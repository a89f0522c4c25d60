#pragma once

#include "ingame/items/factories/ItemFactory.h"
#include "ingame/items/factories/LineLayout.h"

#include <functional>
#include <optional>

namespace WendraGame {

class Material;
struct Sprite;

/// The base of the factories whose answers stand in rows across the screen. Positions and sizes are logical (see
/// LineLayout), which needs a main camera that is orthographic, of size 1 and over the holders' origin.
class PositioningItemFactory : public ItemFactory {
public:
    static constexpr int DEFAULT_MAX_COLUMNS = 5;
    static constexpr float DEFAULT_ITEM_WIDTH = 0.36f;
    static constexpr Rect DEFAULT_ITEM_AREA{-0.9f, -0.99f, 1.8f, 1.7f};

    /// The full description of one object to make.
    struct ItemOptions {
        float itemSize = DEFAULT_ITEM_WIDTH;
        std::string text;
        bool showText = true;
        Vec2 position{0};
        /// For kinds whose items move.
        Vec2 speed{0};
    };

    static void Describe(Description<PositioningItemFactory>& d);

    /// The usual way to build a trial. A `columnCount` of 0 sets no limit.
    TrialObjects GenerateLineTrial(Trial& activeTrial, int columnCount, ItemClickListener clickListener,
                                   bool customLayout = false);
    virtual TrialObjects GenerateTrial(Trial& activeTrial, const LayoutParameter& layout,
                                       ItemClickListener clickListener) = 0;
    /// With the last trial's layout.
    TrialObjects GenerateTrial(Trial& activeTrial, ItemClickListener clickListener) override;

    virtual Ref<BaseTrialObject> CreateItem(TrialItemPtr item, const ItemOptions& options) = 0;
    /// These two show the item's own text.
    Ref<BaseTrialObject> CreateItem(TrialItemPtr item, float size);
    Ref<BaseTrialObject> CreateItem(TrialItemPtr item) override;

    /// Stores each item's `logicalPosition` and returns their size. A size of 0 stands for the factory's own.
    float PlaceItems(const TrialItems& placeItems, const LayoutParameter& layout, float defaultItemSize = 0,
                     Rect area = DEFAULT_ITEM_AREA) const;
    /// The same for objects that exist, which it then moves and scales unless the layout is custom.
    float PlaceItems(const TrialObjects& itemObjects, const LayoutParameter& layout, float defaultItemSize = 0,
                     Rect area = DEFAULT_ITEM_AREA) const;
    /// An object with a sprite renderer of its own is only scaled.
    static void PositionAndScaleItem(Ref<SceneObject> object, Vec2 position, float itemSize);

    std::optional<LayoutParameter> lastLayout;

    // Set in the scene; 0 overrides nothing.
    LayoutOrientation overridingOrientation = LayoutOrientation::AUTOMATIC;
    int overridingColumnCount = 0;
    int overridingRowCount = 0;
    float overridingItemSize = 0;

protected:
    /// Lays out the trial and makes an object for each item, the model at logical height `modelY`.
    TrialObjects CreateTrialObjects(Trial& activeTrial, const LayoutParameter& layout, ItemClickListener clickListener,
                                    float modelY);
    /// Takes the resource "ItemObject" when the scene names no template.
    void EnsureTemplate();
    bool HasCustomLayout() const { return lastLayout && lastLayout->customLayout; }

private:
    float ItemSizeOrDefault(float size) const;
    void ObjectClicked(const BaseEvent& e);

    ItemClickListener itemClickListener;
};

/// Makes answers that are sprites. Their labels share one size, and they are laid out anew when the screen changes.
class SpriteItemFactory : public PositioningItemFactory {
public:
    using PositioningItemFactory::CreateItem;
    using PositioningItemFactory::GenerateTrial;

    static void Describe(Description<SpriteItemFactory>& d);

    /// Returns every earlier object to the pool first.
    TrialObjects GenerateTrial(Trial& activeTrial, const LayoutParameter& layout,
                               ItemClickListener clickListener) override;
    /// Throws for a speed.
    Ref<BaseTrialObject> CreateItem(TrialItemPtr item, const ItemOptions& options) override;

    /// An answer's back at rest, and when it is marked right or wrong; a missing mark leaves it as it is.
    std::shared_ptr<Sprite> baseSprite;
    std::shared_ptr<Sprite> correctSprite;
    std::shared_ptr<Sprite> wrongSprite;
    /// Whether answers that carry an AnswerWidth widen, rather than shrink their text below a readable size.
    bool keepTextReadable = false;
    /// What readable answers keep clear of, as a logical rectangle: the figure that looks on, set by its game.
    std::function<std::optional<Rect>()> keepClearOf;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct ReadableFit {
        Rect area;
        LayoutParameter layout;
        float itemWidth;
    };

    void ResolutionChanged();
    ReadableFit FitInto(Rect area, int count, Vec2 size) const;
    void KeepFigureInSight(const TrialObjects& objects) const;
    static Vec2 LogicalSize(const BaseTrialObject& object);
    void KeepTextReadable(const TrialObjects& objects, const std::vector<Ref<Label>>& labels);
};

/// Makes answers that are meshes, and change their material under the pointer.
class MeshItemFactory : public PositioningItemFactory {
public:
    using PositioningItemFactory::CreateItem;
    using PositioningItemFactory::GenerateTrial;

    static void Describe(Description<MeshItemFactory>& d);

    TrialObjects GenerateTrial(Trial& activeTrial, const LayoutParameter& layout,
                               ItemClickListener clickListener) override;
    /// Empty without an item.
    Ref<BaseTrialObject> CreateItem(TrialItemPtr item, const ItemOptions& options) override;

    std::shared_ptr<Material> baseMaterial;
    std::shared_ptr<Material> highlightMaterial;
};

}
