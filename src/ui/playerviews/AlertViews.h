// How alerts are drawn on a player's card.
#pragma once

#include "engine/base/Curve.h"
#include "engine/scene/Component.h"
#include "player/alerts/Alert.h"

namespace WendraGame {

class Image;
class Label;
class TouchTooltipTrigger;
struct Sprite;

/// The icon and colour that mark each alert level. A data asset.
struct AlertIconsCollection {
    struct AlertIconInfo {
        static void Describe(Description<AlertIconInfo>& d);

        std::shared_ptr<Sprite> icon;
        Color color;
    };

    static void Describe(Description<AlertIconsCollection>& d);

    AlertIconInfo highAlert;
    AlertIconInfo mediumAlert;
    AlertIconInfo lowAlert;
    AlertIconInfo noAlert;
};

/// The view of an alert that is more than a row of text. The card calls these three in order.
class CustomAlertBehaviour : public Component {
public:
    static void Describe(Description<CustomAlertBehaviour>& d);

    virtual void PopulateWithAlert(const Alert& alert) = 0;
    virtual void SetIcon(std::shared_ptr<Sprite> sprite, Color color) {}
    /// An empty tip hides the tooltip's trigger.
    virtual void SetTooltip(const std::string& tip);

private:
    Ref<TouchTooltipTrigger> tooltip;
};

/// One pair of confused letters.
class LetterMistakePair : public Component {
public:
    static void Describe(Description<LetterMistakePair>& d);

    Ref<Image> ballImage;
    Ref<Label> letterText;
    Ref<Label> percentageText;
};

/// Shows a LetterMistakesAlert as a ball for each pair, the stronger in colour the worse the confusion.
class LetterMistakeAlertBehaviour : public CustomAlertBehaviour {
public:
    static void Describe(Description<LetterMistakeAlertBehaviour>& d);

    /// Once: it uses up the model pair.
    void PopulateWithAlert(const Alert& alert) override;
    void SetIcon(std::shared_ptr<Sprite> sprite, Color color) override;

private:
    Ref<Image> icon;
    /// Its first child is the model that is copied for each pair.
    Ref<SceneObject> mistakesArea;
    Color severityColorHigh = Color::RED;
    Color severityColorLow = Color::WHITE;
    AnimationCurve severityColorCurve = AnimationCurve::Linear(0, 0, 1, 1);
};

}
