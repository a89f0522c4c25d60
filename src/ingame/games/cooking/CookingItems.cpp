/*
 * Holds the cooking game's lookup tables and scene components. The tables turn a written colour
 * into a Color and a tool id into its tool. CookingTrialObject wraps a button's toggle and icon so
 * that callers need not check for either. SpriteGroup is filled by SetSprites and then fans its
 * sprites out in OnUpdate, while SimplePatrol sends a character from point to point with pauses
 * between.
 */
#include "ingame/games/cooking/CookingItems.h"

#include "avatar/motion/AvatarAnimationAdjuster.h"
#include "core/ResourceList.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "ui/visuals/motion/Movers.h"

namespace WendraGame {
namespace {

constexpr float MODIFIER_STEP = 0.25f;
constexpr float SPRITE_TILT = 15;
constexpr float SPREAD_DRIFT = 2;

// Shifts the three colour channels by the same amount, held within 0 to 1; alpha is kept. A
// negative amount darkens.
Color Brighten(Color color, float by) {
    return {std::clamp(color.r + by, 0.0f, 1.0f), std::clamp(color.g + by, 0.0f, 1.0f),
            std::clamp(color.b + by, 0.0f, 1.0f), color.a};
}

/// The scale that gives a sprite's larger side that many local units.
float ScaleFor(const Sprite& sprite, float size) {
    const Vec2 extent = sprite.Size();
    const float larger = std::max(extent.x, extent.y);
    // A sprite without extent keeps scale 1 instead of dividing by zero.
    return larger > 0 ? size / larger : 1;
}

}

void NamedColors::NamedColor::Describe(Description<NamedColor>& d) {
    d.Field("name", &NamedColor::name);
    d.Field("synonym", &NamedColor::synonym);
    d.Field("color", &NamedColor::color);
}

void NamedColors::Describe(Description<NamedColors>& d) {
    d.Field("colors", &NamedColors::colors);
}

Color NamedColors::GetColor(const std::string& name, const std::string& modifier) const {
    Color color = Color::WHITE;
    for (const NamedColor& entry : colors) {
        if (Text::EqualsIgnoreCase(entry.name, name) || Text::EqualsIgnoreCase(entry.synonym, name)) {
            color = entry.color;
            break;
        }
    }
    const std::string lower = Text::ToLower(modifier);
    if (lower == "bright" || lower == "light") return Brighten(color, MODIFIER_STEP);
    if (lower == "dark" || lower == "dim") return Brighten(color, -MODIFIER_STEP);
    return color;
}

// Splits at the first space, so "dark red" is the name "red" with the modifier "dark", and a name
// after a modifier may itself contain spaces. Text with no space, or starting with one, is taken
// whole as a name.
Color NamedColors::ParseColor(const std::string& descriptor) const {
    const std::size_t space = descriptor.find(' ');
    if (space == std::string::npos || space < 1) return GetColor(Text::Trim(descriptor), "");
    return GetColor(Text::Trim(descriptor.substr(space + 1)), Text::Trim(descriptor.substr(0, space)));
}

void CookingTool::Describe(Description<CookingTool>& d) {
    d.Field("id", &CookingTool::id);
    d.Field("buttonSprite", &CookingTool::buttonSprite);
    d.Field("wearableItem", &CookingTool::wearableItem);
    d.Field("audio", &CookingTool::audio);
}

void CookingTools::Describe(Description<CookingTools>& d) {
    d.Field("tools", &CookingTools::tools);
}

// Returns a pointer into the tools list, so it is valid only while that list stays unchanged. An
// unknown id is logged and gives null, which callers must check.
const CookingTool* CookingTools::Get(const std::string& id) const {
    for (const CookingTool& tool : tools)
        if (Text::EqualsIgnoreCase(tool.id, id)) return &tool;
    Log::Error("Unknown tool '{}'!", id);
    return nullptr;
}

WENDRA_COMPONENT(CookingTrialObject);

void CookingTrialObject::Describe(Description<CookingTrialObject>& d) {
    d.Base<UITrialObject>();
    d.Field("icon", &CookingTrialObject::icon);
    d.Field("toggle", &CookingTrialObject::toggle);
}

void CookingTrialObject::OnWired() {
    // A toggle that was set explicitly is kept; otherwise the one on the same object is used.
    if (!toggle) toggle = sceneObject->GetComponent<Toggle>();
}

// A button without a toggle can't be selected and always reads as off.
bool CookingTrialObject::IsSelected() const {
    return toggle && toggle->IsOn();
}

void CookingTrialObject::SetSelected(bool on) {
    if (toggle) toggle->SetIsOn(on);
}

// Asks whether there is a sprite, not whether it is showing; IconEnabled answers the latter.
bool CookingTrialObject::HasIcon() const {
    return icon && icon->sprite;
}

bool CookingTrialObject::IconEnabled() const {
    return icon && icon->Enabled();
}

void CookingTrialObject::SetIconEnabled(bool enabled) {
    if (icon) icon->SetEnabled(enabled);
}

std::shared_ptr<Sprite> CookingTrialObject::GetIcon() const {
    return icon ? icon->sprite : nullptr;
}

void CookingTrialObject::SetIcon(std::shared_ptr<Sprite> sprite) {
    if (!icon) return;
    icon->sprite = std::move(sprite);
    // Reads the icon's own field because the parameter has been moved from. A null sprite hides
    // the image.
    icon->SetEnabled(icon->sprite != nullptr);
}

// An empty path clears the icon without looking up a resource.
void CookingTrialObject::SetIcon(const std::string& resourcePath) {
    SetIcon(resourcePath.empty() ? nullptr : ResourceList::Instance().GetSprite(resourcePath));
}

WENDRA_COMPONENT(SpriteGroup);

void SpriteGroup::Describe(Description<SpriteGroup>& d) {
    d.Field("spriteModel", &SpriteGroup::spriteModel);
    d.Field("horizontalSpreadStart", &SpriteGroup::horizontalSpreadStart);
    d.Field("horizontalSpreadEnd", &SpriteGroup::horizontalSpreadEnd);
    d.Field("spriteSize", &SpriteGroup::spriteSize);
    d.Field("spreadDuration", &SpriteGroup::spreadDuration);
    d.Field("spreadDelay", &SpriteGroup::spreadDelay);
}

// Lays the sprites out in a row and restarts the spread. Child objects are reused between calls:
// missing ones are cloned, surplus ones hidden, so each child's position in the list matches its
// sprite's index.
void SpriteGroup::SetSprites(const std::vector<std::shared_ptr<Sprite>>& sprites) {
    // Starting below zero makes OnUpdate hold the first layout until the delay has passed.
    timer = -spreadDelay;
    while (sceneObject->ChildCount() < static_cast<int>(sprites.size())) {
        // The clone is parented to this object, which raises ChildCount and lets the loop end.
        const Ref<SceneObject> child = Clone(spriteModel, sceneObject);
        child->name = fmt::format("Sprite{}", sceneObject->ChildCount() - 1);
    }
    const std::vector<Ref<SceneObject>> all = sceneObject->Children();
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i]->SetActive(i < sprites.size());

    // Rebuilt to hold only the children in use, so OnUpdate doesn't move hidden ones.
    children.clear();
    childOffset.clear();
    const std::size_t count = sprites.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Ref<SceneObject>& child = all[i];
        children.push_back(child->transform);
        // How far this sprite will have moved up or down once the spread is complete.
        childOffset.push_back(Random::Range(-SPREAD_DRIFT, SPREAD_DRIFT));
        const Ref<SpriteRenderer> renderer = child->GetComponentInChildren<SpriteRenderer>(Inactive::Include);
        if (renderer) renderer->sprite = sprites[i];
        const float share = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.5f;
        // Three sprites with a start of 1 stand at -1, 0 and 1. A single sprite stays in the
        // centre, which also avoids dividing by count - 1 when that is zero.
        const float x = count > 1 ? glm::mix(-horizontalSpreadStart, horizontalSpreadStart, share) : 0;
        child->transform->SetLocalPosition({x, 0, 0});
        child->transform->SetLocalEulerAngles({0, 0, Random::Range(-SPRITE_TILT, SPRITE_TILT)});
        if (const Ref<AutoRotation> rotation = child->GetComponent<AutoRotation>())
            rotation->autoRotationSpeed = {0, 0, Random::Range(-SPRITE_TILT, SPRITE_TILT)};
        const float scale = sprites[i] ? ScaleFor(*sprites[i], spriteSize) : 1;
        child->transform->SetLocalScale(Vec3(scale));
    }
}

// Widens the row from its start to its end width over spreadDuration, while each sprite drifts to
// its own height.
void SpriteGroup::OnUpdate() {
    timer += Time::deltaTime;
    // A lone sprite has nothing to spread from, and the division by count - 1 below needs at least
    // two.
    if (children.size() < 2 || timer < 0) return;
    // A duration of zero or less jumps straight to the full spread. The clamp holds the final
    // layout once the time is up.
    const float t = std::clamp(spreadDuration > 0 ? timer / spreadDuration : 1.0f, 0.0f, 1.0f);
    // Halfway through a spread from 1 to 3 this is 2, so the outermost sprites stand at -2 and 2.
    const float halfWidth = glm::mix(horizontalSpreadStart, horizontalSpreadEnd, t);
    const std::size_t count = children.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!children[i]) continue;
        const float share = static_cast<float>(i) / static_cast<float>(count - 1);
        children[i]->SetLocalPosition({glm::mix(-halfWidth, halfWidth, share), glm::mix(0.0f, childOffset[i], t), 0});
    }
}

WENDRA_COMPONENT(SimplePatrol);

void SimplePatrol::Describe(Description<SimplePatrol>& d) {
    d.Field("patrolPoints", &SimplePatrol::patrolPoints);
    d.Field("idleTimeMin", &SimplePatrol::idleTimeMin);
    d.Field("idleTimeMax", &SimplePatrol::idleTimeMax);
    d.Field("alwaysTurnWhenIdle", &SimplePatrol::alwaysTurnWhenIdle);
}

void SimplePatrol::OnStart() {
    movement = sceneObject->GetComponent<AvatarAnimationAdjuster>();
    // The first pause is always the longest one; later pauses are random.
    idleTime = idleTimeMax;
}

// Sends the character to the next point once it has stood still long enough. Time spent walking
// isn't counted, because the timer advances only while it isn't moving.
void SimplePatrol::OnUpdate() {
    if (!movement || movement->IsMoving() || patrolPoints.empty()) return;
    timer += Time::deltaTime;
    if (timer <= idleTime) return;
    timer = 0;
    idleTime = Random::Range(idleTimeMin, idleTimeMax);
    ++currentPoint;
    // The counter keeps growing and the remainder wraps it, so the points are visited in order and
    // then from the start again.
    movement->targetPosition = patrolPoints[currentPoint % patrolPoints.size()];
    // Decided anew for each leg: turning while idle is allowed about half the time, or every time
    // when the option is on.
    movement->AllowRotationWhileIdling = alwaysTurnWhenIdle || Random::Chance(0.5f);
}

}
