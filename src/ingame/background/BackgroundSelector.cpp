/*
 * Turns a background setting into either a camera colour or a sprite on one scene object that is
 * found again by its tag. That object is made when first needed, then hidden and reused rather
 * than destroyed. Choosing a colour hides the picture first, and a null sprite hides it too before
 * the default gradient is brought in. The still backdrop is switched off whenever the picture is
 * hidden, and on again only after the picture has its sprite and has been fitted.
 */
#include "ingame/background/BackgroundSelector.h"

#include "core/ResourceList.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "ingame/background/ModuleBackground.h"
#include "shell/Tolvani.h"
#include "ui/objects/GameObjectExtensions.h"
#include "ui/visuals/scenery/StillBackdrop.h"

namespace WendraGame::BackgroundSelector {
namespace {

constexpr std::string_view COLOR_PREFIX = "RGB:";
constexpr std::string_view PICTURES[] = {"Field", "HauntedHouse", "Hills", "Island", "Nature"};

// Parts after the third are ignored, and one that is not a whole number makes the whole colour
// grey. Channels are divided by 255 without clamping, so "255,51,0" becomes 1, 0.2 and 0.
Color ParseColor(std::string_view channels) {
    const std::vector<std::string> parts = Text::Split(channels, ',');
    if (parts.size() < 3) return Color::GRAY;
    const std::optional<int> red = Format::TryParseInt(parts[0]);
    const std::optional<int> green = Format::TryParseInt(parts[1]);
    const std::optional<int> blue = Format::TryParseInt(parts[2]);
    return red && green && blue ? Color{*red / 255.0f, *green / 255.0f, *blue / 255.0f, 1} : Color::GRAY;
}

Ref<SpriteRenderer> FindPicture() {
    const Ref<SceneObject> object = SceneObject::FindWithTag(GameObjectType::BACKGROUNDIMAGE);
    return object ? object->GetComponent<SpriteRenderer>() : nullptr;
}

Ref<StillBackdrop> FindStill(const Ref<SpriteRenderer>& picture) {
    return picture ? picture->sceneObject->GetComponent<StillBackdrop>() : nullptr;
}

/// The picture stands still, so it is painted once into a picture of the view, and each frame starts from a copy of
/// that, where it would read every pixel of a screen-sized picture anew.
Ref<SpriteRenderer> CreatePicture() {
    const Ref<SceneObject> object = SceneObject::Create("Background");
    object->tag = GameObjectType::BACKGROUNDIMAGE;
    // ModuleBackground later sets x and y when it fits the picture but keeps this depth.
    object->transform->SetPosition({0, 0, 5});
    const Ref<SpriteRenderer> picture = object->AddComponent<SpriteRenderer>();
    picture->sortingLayer = SortingLayer::Background;
    const Ref<Camera> painter = SceneObject::Create("Painter", object)->AddComponent<Camera>();
    painter->SetEnabled(false);
    painter->orthographic = true;
    const Ref<StillBackdrop> still = object->AddComponent<StillBackdrop>();
    // Stays off until SetBackgroundSprite has given the picture a sprite and fitted it.
    still->SetEnabled(false);
    still->layers = {picture};
    still->painter = painter;
    return picture;
}

}

void SelectBackground(std::string_view background) {
    if (background.empty())
        SetBackgroundColor(Color::GRAY);
    else if (background.starts_with(COLOR_PREFIX))
        SetBackgroundColor(ParseColor(background.substr(COLOR_PREFIX.size())));
    else
        SetBackgroundSprite(background);
}

void GenerateBackground() {
    SetBackgroundSprite(fmt::format("Backgrounds/{}", Random::Pick(PICTURES)));
}

void SetBackgroundSprite(std::string_view spriteResPath) {
    std::shared_ptr<Sprite> sprite = ResourceList::Instance().GetSprite(spriteResPath);
    if (!sprite) Log::Warning("Could not load background {}", spriteResPath);
    SetBackgroundSprite(std::move(sprite));
}

// The order matters: the fitting takes its scale from the size of the sprite, so the sprite must
// be in place first, and the still backdrop comes last so that it works from the fitted picture.
void SetBackgroundSprite(std::shared_ptr<Sprite> sprite) {
    if (!sprite) {
        ResetBackground();
        return SetDefaultBackgroundColor();
    }
    Ref<SpriteRenderer> picture = FindPicture();
    if (!picture) picture = CreatePicture();
    picture->sprite = std::move(sprite);
    picture->SetEnabled(true);
    picture->sceneObject->GetOrAddComponent<ModuleBackground>()->AdjustBackground();
    // A tagged picture that was not made by CreatePicture may have no StillBackdrop, and is then
    // shown directly.
    if (const Ref<StillBackdrop> still = FindStill(picture)) still->SetEnabled(true);
}

void SetBackgroundColor(Color color) {
    // The picture would cover the camera's colour if it stayed.
    ResetBackground();
    Camera::Main()->backgroundColor = color;
}

void ResetBackground() {
    const Ref<SpriteRenderer> picture = FindPicture();
    // The still picture would show the backdrop while it stood for it.
    if (const Ref<StillBackdrop> still = FindStill(picture)) still->SetEnabled(false);
    if (picture) picture->SetEnabled(false);
}

void SetDefaultBackgroundColor() {
    Instantiate(Tolvani::Velunar ? "DefaultBackgrounds/BlueGradientBackground"
                                 : "DefaultBackgrounds/YellowGradientBackground");
}

}
