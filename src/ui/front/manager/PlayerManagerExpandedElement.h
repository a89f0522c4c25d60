#pragma once

#include "engine/scene/Event.h"
#include "player/stats/StatRows.h"
#include "ui/front/manager/PlayerManagerElement.h"

namespace WendraGame {

class GraphRowBehaviour;
class RectTransform;
class TouchTooltipTrigger;

/// A line of the expanded card: a statistic and its value, a text with an icon, or a heading.
class PlayerManagerStatRow : public Component {
public:
    static void Describe(Description<PlayerManagerStatRow>& d);

    void SetText(const std::string& stat, const std::optional<std::string>& value, std::shared_ptr<Sprite> image);
    /// None or empty hides the tooltip's trigger.
    void SetTooltip(const std::string& text);
    void SetIconColor(Color color);

    Ref<Label> statName;
    Ref<Label> statValue;
    Ref<Image> icon;
    Ref<TouchTooltipTrigger> tooltip;

private:
    void OnCreate() override;
};

/// The large card with one player's statistics: the basic facts, a graph of the minutes played, the edition's
/// statistics rows and the alerts. It lives in a scene of its own, laid over the player manager or a game, and is
/// set up anew, its rows rebuilt, each time it opens.
class PlayerManagerExpandedElement : public PlayerManagerElement {
public:
    static constexpr float ANIM_DURATION = 0.333f;
    static constexpr float ANIM_SCALE = 0.2f;
    /// Where the templates of custom rows are found.
    static constexpr const char* ROW_TEMPLATE_FOLDER = "GUI/PlayerManager/";

    static void Describe(Description<PlayerManagerExpandedElement>& d);

    /// Without a screen the card is shown outside the player manager.
    void SetupExpandedCard(Ref<PlayerManager> screen, Ref<PlayerManagerElement> source);
    void AnimateIn(Vec3 startPosition);
    void AnimateOut();
    void CloseExpandedCard();
    void Scrolled();
    /// A tooltip showing is hidden first; only the next click closes the card.
    void CardClicked(bool forceExpand) override;
    bool IsAnimating() const { return isAnimating; }

    Ref<SceneObject> AddStatRow(const std::string& stat, const std::string& value, const std::string& tooltip,
                                std::shared_ptr<Sprite> image);
    Ref<SceneObject> AddTextRow(const std::string& text, const std::string& tooltip, std::shared_ptr<Sprite> image,
                                std::optional<Color> iconColor = {});
    Ref<SceneObject> AddStatHeading(const std::string& title, const std::string& tooltip);
    Ref<SceneObject> AddCustomStatRow(const CustomStatRow& row);
    Ref<SceneObject> AddCustomAlertRow(const CustomAlertRow& row, std::shared_ptr<Sprite> image, Color iconColor);

    Ref<PlayerManagerElement> dummyPlayerCard;
    Event<> OnExpandedCardClosed;

private:
    void OnCreate() override;
    void OnDestroy() override;

    void AddBasicInfo(PlayerManagerElement& source);
    void AddProviderRows();
    void AddAlertRows();
    Ref<SceneObject> InstantiateRow(const std::string& templateName);
    void LightenBackground();
    void StopAnimations();

    Ref<SceneObject> statAreaContent;
    Ref<RectTransform> scrollArea;
    Ref<SceneObject> statRowTemplate;
    Ref<SceneObject> headingTemplate;
    Ref<SceneObject> textRowTemplate;
    bool isAnimating = false;
    Vec3 expandedFromPosition;
    int scaleTweenId = 0;
    int fadeTweenId = 0;
    int positionTweenId = 0;
    std::vector<Ref<GraphRowBehaviour>> graphList;
};

}
