/*
 * Checks what a screen shows, by geometry and by pixels. ExpectTidyScreen collects the labels in
 * sight, testing each for raw keys, edges and contrast, then compares them in pairs and measures
 * the buttons. The picture checks take one screenshot with a prepared still picture in use and one
 * drawn without it, and count the pixels that differ. They change the screen's resolution and
 * leave it at the last size tried. Apart from the assertions that a still background exists,
 * failures are reported without ending the check, so one run can list several.
 */
#include "support/game/ScreenCheck.h"

#include "engine/base/Color.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Mask.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/StillGraphics.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Picture.h"
#include "engine/render/Rendering.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Label.h"
#include "support/Harness.h"
#include "ui/visuals/scenery/StillBackdrop.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>

namespace WendraGame {
namespace {

/// Room for the side bearings of glyphs and for rounding.
constexpr float SLACK = 4;
constexpr float LEAST_CONTRAST = 7;
// In canvas units, not pixels: at a scale factor of 1.5 a button needs 96 pixels on its shorter
// side.
constexpr float LEAST_TARGET = 64;

// Undoes the sRGB encoding of one channel, given from 0 to 1, because luminance may be summed only
// from linear light.
float Linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

float RelativeLuminance(Color color) {
    return 0.2126f * Linear(color.r) + 0.7152f * Linear(color.g) + 0.0722f * Linear(color.b);
}

// All four corners are taken because a rotated rectangle's extremes need not lie at its local
// minimum and maximum. The result is the upright box around them.
Rect OnScreen(const RectTransform& rect, Rect local) {
    const Vec2 corners[] = {rect.LocalToScreen(local.Min()), rect.LocalToScreen(local.Max()),
                            rect.LocalToScreen({local.x, local.Max().y}), rect.LocalToScreen({local.Max().x, local.y})};
    Vec2 low = corners[0], high = corners[0];
    for (const Vec2& corner : corners) {
        low = glm::min(low, corner);
        high = glm::max(high, corner);
    }
    return Rect::FromMinMax(low, high);
}

// A negative amount shrinks the rectangle: {10, 10, 20, 20} by -2 becomes {12, 12, 16, 16}.
Rect Grown(Rect rect, float by) {
    return {rect.x - by, rect.y - by, rect.width + 2 * by, rect.height + 2 * by};
}

bool Within(const Rect& inner, const Rect& outer) {
    const Rect room = Grown(outer, SLACK);
    return inner.x >= room.x && inner.y >= room.y && inner.Max().x <= room.Max().x && inner.Max().y <= room.Max().y;
}

/// The part of the rectangle that the masks above it leave in sight.
Rect Unmasked(const SceneObject& object, Rect rect, bool& masked) {
    masked = false;
    // Starts at the parent, so a mask on the object itself is not counted. Nested masks narrow the
    // rectangle one after another.
    for (Ref<SceneObject> at = object.Parent(); at; at = at->Parent())
        if (at->GetComponent<Mask>())
            if (const Ref<RectTransform> clip = at->GetComponent<RectTransform>()) {
                rect = rect.Intersection(OnScreen(*clip, clip->LocalRect()));
                masked = true;
            }
    return rect;
}

/// The colour of the object's own plain image under the point; empty when it has none there, and `unknown` when
/// what it draws there cannot be told (a picture).
std::optional<Color> ImageUnder(const SceneObject& object, Vec2 point, bool& unknown) {
    // `unknown` is written only when an image counts here; on the early return it keeps the
    // caller's value.
    const Ref<Image> image = object.GetComponent<Image>();
    const Ref<RectTransform> rect = object.GetComponent<RectTransform>();
    if (!image || !image->IsActiveAndEnabled() || !rect || image->color.a <= 0.01f ||
        !OnScreen(*rect, rect->LocalRect()).Contains(point))
        return std::nullopt;
    unknown = image->sprite || image->overrideSprite;
    return image->color;
}

/// What the label is printed on, if what is drawn before it there is known: earlier siblings' images and parents'
/// on the way out, translucent ones laid over the first opaque one.
std::optional<Color> FaceBehind(const Label& label, Vec2 inkCenter) {
    // Filled from the nearest layer to the farthest, so the opaque one that ends the search is
    // last.
    std::vector<Color> layers;
    const auto opaqueReached = [&](const SceneObject& object, bool& unknown) {
        const std::optional<Color> color = ImageUnder(object, inkCenter, unknown);
        if (color && !unknown) layers.push_back(*color);
        return unknown || (color && color->a >= 0.9f);
    };
    bool unknown = false;
    // Climbs from the label towards the root, trying at each level the siblings drawn before it
    // and then the parent. Only a sibling's own image is looked at, not those of its descendants.
    for (Ref<SceneObject> at = label.sceneObject; at->Parent() && !unknown; at = at->Parent()) {
        const Ref<SceneObject> parent = at->Parent();
        bool reached = false;
        // Backwards, since the sibling just before is drawn last and lies nearest beneath.
        for (int i = at->SiblingIndex() - 1; i >= 0 && !reached; i--)
            if (parent->Child(i)->ActiveInHierarchy()) reached = opaqueReached(*parent->Child(i), unknown);
        if (!reached) reached = opaqueReached(*parent, unknown);
        if (reached && !unknown) {
            // Starts from the opaque layer and blends the others in from far to near.
            // Half-transparent black over opaque white gives the layers {black 0.5, white 1}: the
            // face starts white and ends as middle grey.
            Color face = layers.back().WithAlpha(1);
            for (auto layer = layers.rbegin() + 1; layer != layers.rend(); ++layer)
                face = Color::Lerp(face, layer->WithAlpha(1), layer->a);
            return face;
        }
    }
    // Reached when a picture lies beneath or nothing opaque is found; the caller then leaves out
    // the contrast check.
    return std::nullopt;
}

struct ShownLabel {
    Ref<Label> label;
    Rect ink;
};

// A label can be enabled and still show nothing: its text may be empty or not yet revealed, or its
// own colour or a canvas group may have faded it to half or less.
bool IsShown(const Label& label) {
    const Color drawn = label.color * label.faceColor;
    return label.IsActiveAndEnabled() && !label.text.empty() && label.maxVisibleCharacters > 0 && drawn.a > 0.5f &&
           CanvasGroup::EffectOn(*label.sceneObject).alpha > 0.5f && label.GetComponentInParent<Canvas>();
}

std::vector<ShownLabel> LabelsOnShow(Vec2 screenSize, const std::string& where, Edges edges) {
    const Rect screen{0, 0, screenSize.x, screenSize.y};
    // Must match the whole text and needs an underscore: "menu_start" counts as a raw key, while
    // "Start" and "menu_start now" do not.
    const std::regex rawKey("[A-Za-z0-9]+_[A-Za-z0-9_]+");
    std::vector<ShownLabel> shown;
    for (const Ref<Label>& label : FindComponents<Label>()) {
        if (!IsShown(*label)) continue;
        const std::string path = where + ": " + label->sceneObject->Path() + " \"" + label->text + "\"";
        EXPECT_FALSE(std::regex_match(label->text, rawKey)) << "a raw key, " << path;

        const Ref<RectTransform> rect = label->GetComponent<RectTransform>();
        const Bounds bounds = label->TextBounds();
        if (!rect || bounds.size.x <= 0) continue;
        const Rect ink = OnScreen(*rect, Rect::FromMinMax(Vec2(bounds.Min()), Vec2(bounds.Max())));
        bool masked = false;
        const Rect seen = Unmasked(*label->sceneObject, ink, masked);
        if (seen.width <= 0 || seen.height <= 0) continue;
        // A label partly cut by a mask, as at the edge of a scrolled list, is neither measured nor
        // compared with others. Its raw key check has already been done.
        if (masked && seen != ink) continue;

        if (edges == Edges::Hold) EXPECT_TRUE(Within(ink, screen)) << "letters off the screen, " << path;
        const Rect box = OnScreen(*rect, rect->LocalRect());
        // A box under one pixel in either direction sets no bounds for the text, so it is not held
        // against the letters.
        if (box.width >= 1 && box.height >= 1) EXPECT_TRUE(Within(ink, box)) << "letters outside their box, " << path;
        // An outline separates the letters from their background, so only labels without one are
        // tested against the face.
        if (label->outline <= 0)
            if (const std::optional<Color> face = FaceBehind(*label, ink.Center()))
                EXPECT_GE(ContrastRatio(label->color * label->faceColor, *face), LEAST_CONTRAST)
                    << "letters too faint on their face, " << path;
        shown.push_back({label, ink});
    }
    return shown;
}

void ExpectApart(const std::vector<ShownLabel>& labels, const std::string& where) {
    for (size_t i = 0; i < labels.size(); i++)
        for (size_t j = i + 1; j < labels.size(); j++) {
            const SceneObject& a = *labels[i].label->sceneObject;
            const SceneObject& b = *labels[j].label->sceneObject;
            // Compared by address: labels under different root canvases may lie over each other,
            // as when one screen covers another.
            if (&labels[i].label->GetComponentInParent<Canvas>()->RootCanvas() !=
                &labels[j].label->GetComponentInParent<Canvas>()->RootCanvas())
                continue;
            // Each box gives up 2 pixels on every side, so an overlap of up to 4 is let pass. Ink
            // from 0 to 100 and from 96 to 200 shrinks to edges that meet at 98, with no shared
            // width.
            const Rect shared = Grown(labels[i].ink, -SLACK / 2).Intersection(Grown(labels[j].ink, -SLACK / 2));
            EXPECT_FALSE(shared.width > 0 && shared.height > 0)
                << where << ": letters run into each other, " << a.Path() << " \"" << labels[i].label->text << "\" and "
                << b.Path() << " \"" << labels[j].label->text << "\"";
        }
}

void ExpectLargeTargets(Vec2 screenSize, const std::string& where) {
    for (const Ref<Button>& button : FindComponents<Button>()) {
        if (!button->IsActiveAndEnabled() || !button->IsInteractable()) continue;
        const Ref<RectTransform> rect = button->GetComponent<RectTransform>();
        const Ref<Canvas> canvas = button->GetComponentInParent<Canvas>();
        if (!rect || !canvas) continue;
        const Rect box = OnScreen(*rect, rect->LocalRect());
        // Buttons wholly off the screen are not judged; one that is partly on it is measured at
        // its full size.
        if (!Rect{0, 0, screenSize.x, screenSize.y}.Overlaps(box)) continue;
        // Pixels are divided by the root canvas's scale, so the same limit holds at any
        // resolution. The half unit below forgives rounding: 63.5 passes.
        const float units = std::min(box.width, box.height) / canvas->RootCanvas().ScaleFactor();
        EXPECT_GE(units + 0.5f, LEAST_TARGET) << where << ": a small target, " << button->sceneObject->Path();
    }
}

}

Rect ScreenRectOf(const RectTransform& rect) {
    return OnScreen(rect, rect.LocalRect());
}

float CapitalShare(Label& label) {
    // Called for its effect on the label, its result unused; the font size is read only
    // afterwards.
    label.GetLayout();
    const Ref<Camera> camera = Camera::Main();
    const Vec3 base = camera->WorldToScreenPoint(label.transform->TransformPoint(Vec3(0)));
    // The two points lie 0.71 of the font size apart in the label's own space, so its scale and
    // the camera both enter the result. A distance of 36 pixels on a screen 720 high gives 0.05.
    const Vec3 top = camera->WorldToScreenPoint(label.transform->TransformPoint(Vec3(0, 0.71f * label.fontSize, 0)));
    return glm::distance(base, top) / float(Screen::Height());
}

float ContrastRatio(Color a, Color b) {
    const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

void ExpectTidyScreen(Vec2 screenSize, const std::string& where, Edges edges) {
    ExpectApart(LabelsOnShow(screenSize, where, edges), where);
    ExpectLargeTargets(screenSize, where);
}

// The size is taken from `a`, so `b` must be at least as large. A pixel counts once if any of red,
// green or blue differs by more than the step; alpha is ignored. With a step of 2, 100 against 102
// does not count and 100 against 103 does.
int PixelsDifferingByMoreThan(const Picture& a, const Picture& b, int step) {
    int differing = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const Color32 p = a.At(x, y);
            const Color32 q = b.At(x, y);
            differing += std::abs(p.r - q.r) > step || std::abs(p.g - q.g) > step || std::abs(p.b - q.b) > step;
        }
    return differing;
}

void ExpectTheStillPictureIsWhatItsLayersPaint(Harness& harness, StillBackdrop& still, int differingPixels, int step) {
    for (const Resolution size : {Resolution{800, 600}, Resolution{1280, 720}, Resolution{1600, 720}}) {
        SCOPED_TRACE(fmt::format("{}x{}", size.width, size.height));
        Screen::SetResolution(size.width, size.height, false);
        harness.Run(0.5);
        const Camera& camera = still.standsFor ? *still.standsFor : *Camera::Main();
        // A failed assertion returns from this function, so the remaining sizes are not tried.
        ASSERT_TRUE(camera.stillBackground) << "the picture does not stand for the layers";
        for (const Ref<Renderer>& layer : still.layers)
            EXPECT_TRUE(still.Shows(*layer)) << layer->sceneObject->name;
        // No step is run between the two screenshots; otherwise anything that moves would add
        // differences of its own.
        const Picture shown = Rendering::Screenshot();
        still.SetEnabled(false);
        const Picture painted = Rendering::Screenshot();
        still.SetEnabled(true);
        // Lets the re-enabled picture take effect again before the next size is tried.
        harness.Step();
        EXPECT_LE(PixelsDifferingByMoreThan(shown, painted, step), differingPixels);
    }
}

void ExpectTheStillGraphicsLookAsDrawnLive(Harness& harness, StillGraphics& graphics) {
    for (const Resolution size : {Resolution{800, 600}, Resolution{1600, 720}, Resolution{1280, 720}}) {
        SCOPED_TRACE(fmt::format("{}x{}", size.width, size.height));
        Screen::SetResolution(size.width, size.height, false);
        // Frames are drawn as well as stepped here, and only after them must the picture be in
        // use.
        for (int frame = 0; frame < 30; frame++) {
            harness.Step();
            Rendering::DrawFrame();
        }
        EXPECT_TRUE(graphics.ShowsPicture());
        const Picture shown = Rendering::Screenshot();
        graphics.SetEnabled(false);
        const Picture live = Rendering::Screenshot();
        graphics.SetEnabled(true);
        // No pixel may differ by more than 2 in a channel; unlike the other picture checks, this
        // one takes no allowance from the caller.
        EXPECT_EQ(PixelsDifferingByMoreThan(shown, live, 2), 0);
    }
}

Picture ScreenshotDrawnWhole(Camera& camera) {
    // Both the still background and `draws` are taken off the camera for one screenshot and then
    // put back, so the caller finds the camera as it was.
    const auto background = std::exchange(camera.stillBackground, nullptr);
    const auto draws = std::exchange(camera.draws, nullptr);
    const Picture whole = Rendering::Screenshot();
    camera.stillBackground = background;
    camera.draws = draws;
    return whole;
}

void ExpectTheStillSceneryLooksAsDrawnWhole(Harness& harness, int differingPixels, int step) {
    for (const Resolution size : {Resolution{800, 600}, Resolution{1280, 720}}) {
        SCOPED_TRACE(fmt::format("{}x{}", size.width, size.height));
        Screen::SetResolution(size.width, size.height, false);
        // The first frame finds what the machine draws with, and so how well it can draw.
        Rendering::DrawFrame();
        harness.Run(1);
        // Makes six comparisons at each size. The steps come first, so the one labelled "frame 0"
        // is made after 10 steps and the one labelled "frame 50" after 60.
        for (int frame = 0; frame < 60; frame += 10) {
            harness.Step(10);
            Camera& camera = *Camera::Main();
            ASSERT_TRUE(camera.stillBackground) << "the picture stands for nothing";
            const Picture shown = Rendering::Screenshot();
            const Picture whole = ScreenshotDrawnWhole(camera);
            EXPECT_LE(PixelsDifferingByMoreThan(shown, whole, step), differingPixels) << "frame " << frame;
        }
    }
}

}
