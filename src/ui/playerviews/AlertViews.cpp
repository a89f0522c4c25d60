/*
 * Shows alerts as an icon with an optional tooltip, and letter mistakes as a row of coloured
 * pairs. PopulateWithAlert builds the pairs from a template in the scene, while SetIcon and
 * SetTooltip fill in the rest independently of it.
 */
#include "ui/playerviews/AlertViews.h"

#include "engine/base/Format.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ui/controls/Tooltip.h"

namespace WendraGame {

WENDRA_COMPONENT(LetterMistakePair);
WENDRA_COMPONENT(LetterMistakeAlertBehaviour);

namespace {

/// The smallest share of mistakes that raises an alert.
constexpr float MILDEST_MISTAKE = 0.06f;

}

void AlertIconsCollection::AlertIconInfo::Describe(Description<AlertIconInfo>& d) {
    d.Field("icon", &AlertIconInfo::icon);
    d.Field("color", &AlertIconInfo::color);
}

void AlertIconsCollection::Describe(Description<AlertIconsCollection>& d) {
    d.Field("highAlert", &AlertIconsCollection::highAlert);
    d.Field("mediumAlert", &AlertIconsCollection::mediumAlert);
    d.Field("lowAlert", &AlertIconsCollection::lowAlert);
    d.Field("noAlert", &AlertIconsCollection::noAlert);
}

void CustomAlertBehaviour::Describe(Description<CustomAlertBehaviour>& d) {
    d.Base<Component>();
    d.Field("tooltip", &CustomAlertBehaviour::tooltip);
}

// An empty tip hides the tooltip object; a view without a tooltip ignores the call.
void CustomAlertBehaviour::SetTooltip(const std::string& tip) {
    if (!tooltip) return;
    tooltip->sceneObject->SetActive(!tip.empty());
    tooltip->tooltipText = tip;
}

void LetterMistakePair::Describe(Description<LetterMistakePair>& d) {
    d.Base<Component>();
    d.Field("ballImage", &LetterMistakePair::ballImage);
    d.Field("letterText", &LetterMistakePair::letterText);
    d.Field("percentageText", &LetterMistakePair::percentageText);
}

void LetterMistakeAlertBehaviour::Describe(Description<LetterMistakeAlertBehaviour>& d) {
    d.Base<CustomAlertBehaviour>();
    d.Field("icon", &LetterMistakeAlertBehaviour::icon);
    d.Field("mistakesArea", &LetterMistakeAlertBehaviour::mistakesArea);
    d.Field("severityColorHigh", &LetterMistakeAlertBehaviour::severityColorHigh);
    d.Field("severityColorLow", &LetterMistakeAlertBehaviour::severityColorLow);
    d.Field("severityColorCurve", &LetterMistakeAlertBehaviour::severityColorCurve);
}

// Needs a LetterMistakesAlert, as the cast throws std::bad_cast for another kind, and a
// LetterMistakePair on the area's first child. That child is the template and is used up here, so
// the area is to be filled once. An empty list just removes it.
void LetterMistakeAlertBehaviour::PopulateWithAlert(const Alert& alert) {
    const Ref<SceneObject> model = mistakesArea->Child(0);
    for (const LetterMistake& mistake : dynamic_cast<const LetterMistakesAlert&>(alert).Mistakes) {
        // Shares run from 0 to 1. A share of 0.53 lies halfway between 0.06 and 1, so the curve is
        // read at 0.5, and its result blends the low colour into the high one.
        const float severity =
            severityColorCurve.Evaluate(Math::InverseLerp(MILDEST_MISTAKE, 1, mistake.wrongPercentage));
        const auto pair = Clone(model, mistakesArea)->GetComponent<LetterMistakePair>();
        pair->ballImage->color = Color::Lerp(severityColorLow, severityColorHigh, severity);
        pair->letterText->text = fmt::format("{},{}", mistake.letter, mistake.mistake);
        // The share becomes a whole percentage: 0.53 reads "53 %".
        pair->percentageText->text = Format::Composite("{0:0} %", mistake.wrongPercentage * 100);
    }
    // Removed after the loop, since every pair is cloned from it.
    Destroy(model);
}

// Replaces sprite and tint together, so neither is left over from an earlier icon.
void LetterMistakeAlertBehaviour::SetIcon(std::shared_ptr<Sprite> sprite, Color color) {
    icon->sprite = std::move(sprite);
    icon->color = color;
}

}
