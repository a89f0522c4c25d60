/*
 * Builds trials whose answers stand in rows, as sprites or as meshes. GenerateTrial passes through
 * CreateTrialObjects, which remembers the layout and the listener, has PlaceItems write each laid
 * out item's logical position, and then calls the subclass's CreateItem for every item. The sprite
 * factory afterwards evens out the labels, widens answers whose text is too small and moves them
 * off the watching figure. It repeats the layout from `lastLayout` when the resolution changes, so
 * that field must be set before any of these later steps run.
 */
#include "ingame/items/factories/PositioningItemFactory.h"

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Description.h"
#include "engine/text/WorldLabel.h"
#include "ingame/items/ItemTextResizer.h"
#include "ingame/items/effects/ItemHighlighter.h"
#include "ingame/items/objects/AnswerWidth.h"
#include "ingame/items/objects/TrialObject.h"
#include "ingame/wisp/WispTarget.h"
#include "ui/input/EventDispatcher.h"
#include "ui/layout/ResolutionChange.h"
#include "ui/objects/GameObjectExtensions.h"

#include <algorithm>

namespace WendraGame {
namespace {

constexpr float SMALLEST_ITEM_SIZE = 0.01f;
constexpr float POSTVIEW_Y = -0.5f;
// Runs from -0.99 to 0.71, as y grows downwards. The cropped area below keeps the lower edge at
// 0.71 and is 1.49 high.
constexpr Rect AREA = PositioningItemFactory::DEFAULT_ITEM_AREA;
/// The item area without its top, where a ball in the corner would reach the pause button.
constexpr Rect BELOW_PAUSE_BUTTON{AREA.x, -0.78f, AREA.width, AREA.y + AREA.height + 0.78f};

bool IsChoice(const TrialItem& item) {
    return item.itemType == ItemType::SELECTION || item.itemType == ItemType::DISTRACTOR;
}

// Models and postviews stay out of the rows, because CreateTrialObjects gives them fixed places.
// An empty item is accepted, as pooled objects may hold none.
bool IsInLayout(const TrialItemPtr& item) {
    return item && (IsChoice(*item) || item->itemType == ItemType::TEXT);
}

bool ShowsText(const TrialItem& item, const PositioningItemFactory::ItemOptions& options) {
    return options.showText && !options.text.empty() && item.itemType != ItemType::TEXT;
}

/// At scale 1: of the renderer's own sprite, or without one of all the sprites below it.
Bounds SpriteBounds(const SpriteRenderer& renderer) {
    if (renderer.sprite) return renderer.LocalBounds();
    Bounds bounds;
    for (const Ref<SpriteRenderer>& part : renderer.GetComponentsInChildren<SpriteRenderer>())
        if (part->sprite) bounds.Encapsulate(part->LocalBounds());
    return bounds;
}

}

void PositioningItemFactory::Describe(Description<PositioningItemFactory>& d) {
    d.Base<ItemFactory>();
    d.Field("overridingOrientation", &PositioningItemFactory::overridingOrientation);
    d.Field("overridingColumnCount", &PositioningItemFactory::overridingColumnCount);
    d.Field("overridingRowCount", &PositioningItemFactory::overridingRowCount);
    d.Field("overridingItemSize", &PositioningItemFactory::overridingItemSize);
}

TrialObjects PositioningItemFactory::GenerateLineTrial(Trial& activeTrial, int columnCount,
                                                       ItemClickListener clickListener, bool customLayout) {
    // A column count set in the scene wins over the caller's; the row limit comes from the scene
    // alone.
    const LayoutParameter layout{.orientation = overridingOrientation,
                                 .maxColumns = overridingColumnCount != 0 ? overridingColumnCount : columnCount,
                                 .maxRows = overridingRowCount,
                                 .customLayout = customLayout};
    return GenerateTrial(activeTrial, layout, std::move(clickListener));
}

TrialObjects PositioningItemFactory::GenerateTrial(Trial& activeTrial, ItemClickListener clickListener) {
    // Before the first trial there is no last layout, and the default one applies: automatic and
    // without limits.
    return GenerateTrial(activeTrial, lastLayout.value_or(LayoutParameter()), std::move(clickListener));
}

Ref<BaseTrialObject> PositioningItemFactory::CreateItem(TrialItemPtr item) {
    return CreateItem(std::move(item), ItemSizeOrDefault(0));
}

Ref<BaseTrialObject> PositioningItemFactory::CreateItem(TrialItemPtr item, float size) {
    // `item` is copied rather than moved, because the other argument still reads its text and the
    // order of evaluation is not fixed.
    return CreateItem(item, ItemOptions{.itemSize = size, .text = item ? item->RichText() : ""});
}

float PositioningItemFactory::ItemSizeOrDefault(float size) const {
    // Sizes below 0.01 count as not given. The size set in the scene comes next, and 0.36 is the
    // last resort.
    if (size >= SMALLEST_ITEM_SIZE) return size;
    return overridingItemSize >= SMALLEST_ITEM_SIZE ? overridingItemSize : DEFAULT_ITEM_WIDTH;
}

void PositioningItemFactory::EnsureTemplate() {
    if (!itemTemplate) itemTemplate = Resources::LoadTemplate("ItemObject")->GetComponent<TrialObject>();
}

float PositioningItemFactory::PlaceItems(const TrialItems& placeItems, const LayoutParameter& layout,
                                         float defaultItemSize, Rect area) const {
    // Compute returns exactly one position per item, in the same order, which the indexing below
    // relies on. The items must not be empty pointers.
    const LineLayout line = LineLayout::Compute(static_cast<int>(placeItems.size()), layout,
                                                ItemSizeOrDefault(defaultItemSize), area, Camera::Main()->Aspect());
    for (size_t index = 0; index < placeItems.size(); ++index)
        placeItems[index]->logicalPosition = line.positions[index];
    return line.itemSize;
}

float PositioningItemFactory::PlaceItems(const TrialObjects& itemObjects, const LayoutParameter& layout,
                                         float defaultItemSize, Rect area) const {
    // Objects without an item take up no place in the rows, and the loop further down skips them
    // too.
    TrialItems items;
    for (const Ref<BaseTrialObject>& object : itemObjects)
        if (object->Item()) items.push_back(object->Item());
    const float size = PlaceItems(items, layout, defaultItemSize, area);
    if (layout.customLayout) return size;

    for (const Ref<BaseTrialObject>& object : itemObjects) {
        if (!object->Item()) continue;
        const Vec2 position = object->Item()->logicalPosition;
        PositionAndScaleItem(object->sceneObject, position, size);
        // PositionAndScaleItem does not move an object that has a sprite renderer, so the position
        // is set here for both kinds.
        GameObjectExtensions::SetLogicalPosition(object->sceneObject, position.x, position.y);
    }
    return size;
}

void PositioningItemFactory::PositionAndScaleItem(Ref<SceneObject> object, Vec2 position, float itemSize) {
    const Ref<SpriteRenderer> renderer = object->GetComponent<SpriteRenderer>();
    if (!renderer) {
        // Without a sprite the present width is measured and the scale corrected by the ratio, so
        // a second call with the same size changes nothing.
        const float width = GameObjectExtensions::GetLogicalWidth(object);
        if (width > 0) object->transform->SetLocalScale(object->transform->LocalScale() * (itemSize / width));
        return GameObjectExtensions::SetLogicalPosition(object, position.x, position.y);
    }

    const Bounds bounds = SpriteBounds(*renderer);
    const Camera& camera = *Camera::Main();
    // The viewport is 1 wide and the logical screen 2, hence the factor. At aspect 1.5 a sprite
    // one unit wide covers a third of the viewport, or 0.667 logical units, and a size of 0.36
    // gives a scale of 0.54. Bounds without width leave the scale alone.
    const float width =
        2 * std::abs(camera.WorldToViewportPoint(bounds.Max()).x - camera.WorldToViewportPoint(bounds.Min()).x);
    if (width > 0) object->transform->SetUniformScale(itemSize / width);
}

TrialObjects PositioningItemFactory::CreateTrialObjects(Trial& activeTrial, const LayoutParameter& layout,
                                                        ItemClickListener clickListener, float modelY) {
    // Stored before any object is made, because CreateItem asks HasCustomLayout whether it may
    // scale the object.
    lastLayout = layout;
    itemClickListener = std::move(clickListener);
    TrialItems inLayout;
    std::ranges::copy_if(activeTrial.items, std::back_inserter(inLayout), IsInLayout);
    // The size must be known before the objects exist, since CreateItem scales each one to it.
    // Models and postviews get the same size, though they do not count towards the grid.
    const float size = PlaceItems(inLayout, layout);

    TrialObjects objects;
    for (const TrialItemPtr& item : activeTrial.items) {
        const Ref<SceneObject> object = objects.emplace_back(CreateItem(item, size))->sceneObject;
        // Not every kind of object drops its listeners in the pool.
        EventDispatcher::RemoveEventListener<MouseClickedEvent>(object, this, &PositioningItemFactory::ObjectClicked);
        // A model gets no listener even when its item can be clicked.
        if (item->canClick && item->itemType != ItemType::MODEL)
            EventDispatcher::AddEventListener<MouseClickedEvent>(object, this, &PositioningItemFactory::ObjectClicked);

        // CreateItem worked with the default position of 0, so the real place is set here.
        Vec2 position = item->logicalPosition;
        if (item->itemType == ItemType::MODEL) position = {0, modelY};
        if (item->itemType == ItemType::POSTVIEW) position = {0, POSTVIEW_Y};
        GameObjectExtensions::SetLogicalPosition(object, position.x, position.y);
    }
    return objects;
}

// Clicks are dropped when the trial was generated with an empty listener.
void PositioningItemFactory::ObjectClicked(const BaseEvent& e) {
    // A copy, because the answer may lead to the next trial.
    if (const ItemClickListener listener = itemClickListener) listener(e);
}

WENDRA_COMPONENT(SpriteItemFactory);

void SpriteItemFactory::Describe(Description<SpriteItemFactory>& d) {
    d.Base<PositioningItemFactory>();
    d.Field("baseSprite", &SpriteItemFactory::baseSprite);
    d.Field("correctSprite", &SpriteItemFactory::correctSprite);
    d.Field("wrongSprite", &SpriteItemFactory::wrongSprite);
    d.Field("keepTextReadable", &SpriteItemFactory::keepTextReadable);
}

void SpriteItemFactory::OnEnable() {
    ResolutionChange::Instance().AttachListener(this, &SpriteItemFactory::ResolutionChanged, true);
}

void SpriteItemFactory::OnDisable() {
    ResolutionChange::DetachListener(this, &SpriteItemFactory::ResolutionChanged);
}

void SpriteItemFactory::ResolutionChanged() {
    // There is nothing to repeat before the first trial, and in a custom layout the game places
    // the objects itself.
    if (!lastLayout || lastLayout->customLayout) return;
    // A copy, since the erasing below would otherwise throw objects out of the pool itself.
    TrialObjects shown = trialItemPool;
    std::erase_if(shown, [](Ref<BaseTrialObject> object) {
        return !object || !object->sceneObject->ActiveSelf() || !IsInLayout(object->Item());
    });
    if (shown.empty()) return;
    if (!keepTextReadable) return void(PlaceItems(shown, *lastLayout));

    // The same order as in GenerateTrial, from a clean start: the widths of the last fit are
    // undone first, then the balls go back to their plain size. Otherwise the widening would start
    // from balls that are already long.
    std::vector<Ref<Label>> labels;
    for (const Ref<BaseTrialObject>& object : shown) {
        if (const Ref<AnswerWidth> width = object->GetComponent<AnswerWidth>()) width->Restore();
        if (const Ref<WorldLabel> label = object->GetComponentInChildren<WorldLabel>(); label && !label->text.empty())
            labels.push_back(label);
    }
    PlaceItems(shown, *lastLayout);
    ItemTextResizer::NormalizeRichTextSize(labels, true);
    KeepTextReadable(shown, labels);
    KeepFigureInSight(shown);
}

/// A ball whose word would come out smaller than a beginning reader can read grows sideways into a long ball, with the
/// letters at the smallest readable size: wider letters would take more rows, and a ball that grew in both directions
/// would fit fewer of them. Every answer of the trial gets the same width, so that its shape gives nothing away, and
/// the line wraps into more rows when the long balls no longer fit across.
void SpriteItemFactory::KeepTextReadable(const TrialObjects& objects, const std::vector<Ref<Label>>& labels) {
    // Of the long ball's height; more would crowd its rim.
    constexpr float LONG_BALL_EM = 0.46f;
    // Leaves early in the usual case. The first label can speak for all of them, because both
    // callers have just brought the labels to one size.
    if (!keepTextReadable || labels.empty()) return;
    if (labels.front()->fontSize >= ItemTextResizer::ReadableFontSize(*labels.front())) return;

    TrialObjects widened;
    std::ranges::copy_if(objects, std::back_inserter(widened), [](const Ref<BaseTrialObject>& object) {
        return object->GetComponent<AnswerWidth>() && IsInLayout(object->Item());
    });
    if (widened.empty()) return;
    // A long ball is as high on every screen: on a wide one the round ball is higher, and would take too many rows.
    const float slimmer = std::min(1.0f, ItemTextResizer::ReadableFontSize(*labels.front()) / LONG_BALL_EM);
    for (const Ref<BaseTrialObject>& object : widened)
        object->transform->SetLocalScale(object->transform->LocalScale() * slimmer);

    // Asked again instead of reusing the earlier value, because the balls that carry the labels
    // have just been scaled.
    const float readable = ItemTextResizer::ReadableFontSize(*labels.front());
    for (const Ref<Label>& label : labels)
        label->fontSize = readable;
    // Measured only after every label has its final font size, so that the widest text fits the
    // common width.
    const float textWidth = ItemTextResizer::WidestText(labels);
    for (const Ref<BaseTrialObject>& object : widened)
        object->GetComponent<AnswerWidth>()->FitText(textWidth);

    // Measured after FitText, and on one ball only, since all of them now have the same width.
    const Vec2 size = LogicalSize(*widened.front());
    const ReadableFit fit = FitInto(BELOW_PAUSE_BUTTON, static_cast<int>(widened.size()), size);
    PlaceItems(widened, fit.layout, fit.itemWidth, fit.area);
}

SpriteItemFactory::ReadableFit SpriteItemFactory::FitInto(Rect area, int count, Vec2 size) const {
    // Needs a last layout, which CreateTrialObjects sets. The columns of the trial are only ever
    // reduced here, to the number that fits side by side but at least one.
    LayoutParameter wrapped = *lastLayout;
    const int across = std::max(1, static_cast<int>(area.width / size.x));
    wrapped.maxColumns = wrapped.maxColumns > 0 ? std::min(wrapped.maxColumns, across) : across;
    // Only when the rows would overlap do the letters get smaller than readable.
    const int rows = (count + wrapped.maxColumns - 1) / wrapped.maxColumns;
    // Balls of 0.5 by 0.6 in an area of 1.8 by 1.49 fit three across, so 8 of them need 3 rows and
    // a height of 1.8. They shrink by 1.49 / 1.8 to a width of about 0.41. Rows that fit keep the
    // full width.
    return {area, wrapped, size.x * std::min(1.0f, area.height / (static_cast<float>(rows) * size.y))};
}

/// The figure that looks on is part of the page, and a ball over its face hides it while the child answers. When
/// the answers would cover it, they move into the part of the area above the figure or, failing that, beside it,
/// at the same size and with as many rows as that part needs. Moving them costs the child nothing, whereas smaller
/// letters would cost the reading: when neither part holds them at their size, they stay where they were.
void SpriteItemFactory::KeepFigureInSight(const TrialObjects& objects) const {
    // Air between a ball and the figure, which sways and cheers; logical units.
    constexpr float FIGURE_MARGIN = 0.04f;
    // The function is asked on every call, so the figure may have moved or gone since the last
    // layout. Without one, or in a custom layout, the answers stay put.
    const std::optional<Rect> figure = keepClearOf && !HasCustomLayout() ? keepClearOf() : std::nullopt;
    if (!figure) return;
    TrialObjects placed;
    // Only objects with a sprite renderer of their own can be measured by LogicalSize.
    std::ranges::copy_if(objects, std::back_inserter(placed), [](const Ref<BaseTrialObject>& object) {
        return IsInLayout(object->Item()) && object->GetComponent<SpriteRenderer>();
    });
    if (placed.empty()) return;

    const Rect clear = Rect::FromMinMax(figure->Min() - FIGURE_MARGIN, figure->Max() + FIGURE_MARGIN);
    const Vec2 size = LogicalSize(*placed.front());
    // Treats a ball as the rectangle around its centre. Both overlaps must be above zero, so a
    // ball that only touches the margin does not cover the figure.
    const auto covers = [&](Vec2 at) {
        const Rect ball = Rect::FromMinMax(at - size / 2.0f, at + size / 2.0f);
        return ball.Intersection(clear).width > 0 && ball.Intersection(clear).height > 0;
    };
    if (std::ranges::none_of(placed, [&](const Ref<BaseTrialObject>& object) {
            return covers({GameObjectExtensions::GetLogicalPositionX(object->sceneObject),
                           GameObjectExtensions::GetLogicalPositionY(object->sceneObject)});
        }))
        return;

    const Rect area = BELOW_PAUSE_BUTTON;
    // The upper part ends where the figure's margin begins, and the other part is the strip to its
    // right at full height. Either may come out too small or even negative, which the size check
    // in the loop turns away.
    const Rect above = Rect::FromMinMax(area.Min(), {area.Max().x, std::min(area.Max().y, clear.Min().y)});
    const Rect beside = Rect::FromMinMax({std::max(area.Min().x, clear.Max().x), area.Min().y}, area.Max());
    const int count = static_cast<int>(placed.size());
    for (const Rect& part : {above, beside}) {
        if (part.width < size.x || part.height < size.y) continue;
        const ReadableFit fit = FitInto(part, count, size);
        // A trial run that touches neither items nor objects, so a part that is rejected leaves
        // everything in place.
        const LineLayout line =
            LineLayout::Compute(count, fit.layout, fit.itemWidth, fit.area, Camera::Main()->Aspect());
        // The positions are checked even inside a part that is clear of the figure, because a
        // single row stands at height 0 of the screen and not in the middle of its part.
        if (fit.itemWidth < size.x || std::ranges::any_of(line.positions, covers)) continue;
        PlaceItems(placed, fit.layout, fit.itemWidth, fit.area);
        return;
    }
}

Vec2 SpriteItemFactory::LogicalSize(const BaseTrialObject& object) {
    // With a camera of size 1, a world unit is one logical unit high but only 1 / aspect wide. At
    // aspect 1.5, a ball of 0.75 by 0.5 measures 0.5 by 0.5.
    return Vec2(object.GetComponent<SpriteRenderer>()->WorldBounds().size) / Vec2(Camera::Main()->Aspect(), 1);
}

TrialObjects SpriteItemFactory::GenerateTrial(Trial& activeTrial, const LayoutParameter& layout,
                                              ItemClickListener clickListener) {
    constexpr float MODEL_Y = -0.7f;
    // Comes first, so that the objects of the last trial are back in the pool when CreateItem
    // looks for one to reuse.
    ResetTrialItems();
    const TrialObjects objects = CreateTrialObjects(activeTrial, layout, std::move(clickListener), MODEL_Y);

    std::vector<Ref<Label>> labels;
    for (const Ref<BaseTrialObject>& object : objects) {
        const Ref<WorldLabel> label = object->GetComponentInChildren<WorldLabel>();
        if (label && !label->text.empty()) labels.push_back(label);
    }
    // The order matters: KeepTextReadable compares the common font size set here, and
    // KeepFigureInSight needs the final size and place of each ball.
    ItemTextResizer::NormalizeRichTextSize(labels, true);
    KeepTextReadable(objects, labels);
    KeepFigureInSight(objects);
    return objects;
}

Ref<BaseTrialObject> SpriteItemFactory::CreateItem(TrialItemPtr item, const ItemOptions& options) {
    // Checked before the pool is touched, so a refused call leaves no object half set up.
    if (options.speed != Vec2(0)) throw NotSupportedException("Sprite items cannot be given a speed");
    EnsureTemplate();
    Ref<BaseTrialObject> trialObject = ReusePooledObject(item);
    // Only a new object is given the base sprite here; a reused one skips this block.
    if (!trialObject) {
        trialObject = AddPooledObject();
        if (const Ref<SpriteTrialObject> sprite = trialObject.As<SpriteTrialObject>()) sprite->baseSprite = baseSprite;
        ResetItemObject(trialObject);
    }

    const Ref<SceneObject> object = trialObject->sceneObject;
    PutInTrial(trialObject, item);
    if (!HasCustomLayout()) PositionAndScaleItem(object, options.position, options.itemSize);
    object->GetOrAddComponent<WispTarget>();

    // A picture without words hides the text child. Any other item shows its text, unless the
    // options forbid it, the text is empty or the item is itself of type TEXT.
    if (item && !item->image.empty() && item->RichText().empty()) {
        if (const Ref<SceneObject> text = object->FindChild("Text")) text->SetActive(false);
    } else if (item && ShowsText(*item, options)) {
        SetText(object, options.text, OverrideFont());
    }
    return trialObject;
}

WENDRA_COMPONENT(MeshItemFactory);

void MeshItemFactory::Describe(Description<MeshItemFactory>& d) {
    d.Base<PositioningItemFactory>();
    d.Field("baseMaterial", &MeshItemFactory::baseMaterial);
    d.Field("highlightMaterial", &MeshItemFactory::highlightMaterial);
}

TrialObjects MeshItemFactory::GenerateTrial(Trial& activeTrial, const LayoutParameter& layout,
                                            ItemClickListener clickListener) {
    constexpr float MODEL_Y = -0.8f;
    const TrialObjects objects = CreateTrialObjects(activeTrial, layout, std::move(clickListener), MODEL_Y);
    // Postviews are made and returned but start hidden, so the result still has one object per
    // item in the trial's order.
    for (const Ref<BaseTrialObject>& object : objects)
        if (object->Item()->itemType == ItemType::POSTVIEW) object->sceneObject->SetActive(false);
    return objects;
}

Ref<BaseTrialObject> MeshItemFactory::CreateItem(TrialItemPtr item, const ItemOptions& options) {
    // Unlike the sprite factory, which also makes objects without an item.
    if (!item) return nullptr;
    EnsureTemplate();
    Ref<BaseTrialObject> trialObject = ReusePooledObject(item);
    if (!trialObject) trialObject = AddPooledObject();

    const Ref<SceneObject> object = trialObject->sceneObject;
    PutInTrial(trialObject, item);
    if (!HasCustomLayout()) PositionAndScaleItem(object, options.position, options.itemSize);
    if (ShowsText(*item, options)) SetText(object, options.text, OverrideFont());

    // Only answers that can be clicked and show a background take the factory's materials. The
    // highlighter is looked up before one is added, so a reused object does not collect several.
    if (IsChoice(*item) && item->canClick && item->showBackground) {
        if (const Ref<Renderer> renderer = object->GetComponent<Renderer>()) renderer->SetSharedMaterial(baseMaterial);
        const Ref<MeshItemHighlighter> highlighter = object->GetOrAddComponent<MeshItemHighlighter>();
        highlighter->baseMaterial = baseMaterial;
        highlighter->highlightMaterial = highlightMaterial;
    }
    return trialObject;
}

}
