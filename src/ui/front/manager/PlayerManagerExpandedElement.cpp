/*
 * Builds the large card that shows one player's details, and animates it open and shut.
 * SetupExpandedCard copies the state of a compact card and then rebuilds the list of rows: basic
 * information, the provider's statistics and the alerts, each cloned from a template or
 * instantiated by name. AnimateIn grows the card out of a given position and AnimateOut sends it
 * back there, so they run in that order. They share three tween ids and the isAnimating flag,
 * which blocks closing while either is running. When the closing animation ends, the manager is
 * told that no card is expanded.
 */
#include "ui/front/manager/PlayerManagerExpandedElement.h"

#include "core/text/Language.h"
#include "engine/base/Log.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "player/Player.h"
#include "player/stats/LearningGraphs.h"
#include "player/stats/PlayerStatsProvider.h"
#include "player/stats/StatFormats.h"
#include "shell/settings/GameSettings.h"
#include "ui/controls/Tooltip.h"
#include "ui/front/manager/GraphRowBehaviour.h"
#include "ui/front/manager/PlayerManager.h"
#include "ui/front/manager/StatRowViews.h"
#include "ui/front/settings/PlayerSettingsMenu.h"
#include "ui/menus/MenuManager.h"

#include <algorithm>

namespace WendraGame {

WENDRA_COMPONENT(PlayerManagerStatRow);

namespace {

// Gives one colour channel from its place t on the hue circle, where a full turn is 1. The channel
// climbs from p to q over the first sixth, holds q up to a half, falls back to p at two thirds and
// stays there; t = 1/12 gives the midpoint of p and q. Callers pass a hue from 0 to 1 shifted by
// at most a third, so a single wrap each way is enough.
float HueToChannel(float p, float q, float t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0f / 6) return p + (q - p) * 6 * t;
    if (t < 0.5f) return q;
    if (t < 2.0f / 3) return p + (q - p) * (2.0f / 3 - t) * 6;
    return p;
}

/// The colour with its lightness, as in hue, saturation and lightness, multiplied; fully opaque.
Color Lightened(Color color, float factor) {
    // Worked example: (0.2, 0.4, 0.6) with factor 1.05 has lightness 0.4, saturation 0.5 and hue
    // 3.5 / 6. The new lightness is 0.42, which makes q 0.63 and p 0.21, and the result is (0.21,
    // 0.42, 0.63).
    const float high = std::max({color.r, color.g, color.b});
    const float low = std::min({color.r, color.g, color.b});
    const float lightness = (high + low) / 2;
    float hue = 0, saturation = 0;
    // A grey has no range, and dividing by it would fail. Skipping the block leaves the saturation
    // at 0, which the early return below turns into a plain grey.
    if (high > low) {
        const float range = high - low;
        saturation = lightness > 0.5f ? range / (2 - high - low) : range / (high + low);
        // The hue is first counted in sixths of the circle, from the strongest channel: red around
        // 0, green around 2, blue around 4. Adding 6 when green is below blue keeps reds that lean
        // to blue from going negative.
        if (high == color.r)
            hue = (color.g - color.b) / range + (color.g < color.b ? 6 : 0);
        else if (high == color.g)
            hue = (color.b - color.r) / range + 2;
        else
            hue = (color.r - color.g) / range + 4;
        hue /= 6;
    }
    // The clamp keeps white at 1 instead of 1.05. Black stays black, as 0 times any factor is 0.
    const float l = std::clamp(lightness * factor, 0.0f, 1.0f);
    if (saturation == 0) return {l, l, l, 1};
    const float q = l < 0.5f ? l * (1 + saturation) : l + saturation - l * saturation;
    const float p = 2 * l - q;
    return {HueToChannel(p, q, hue + 1.0f / 3), HueToChannel(p, q, hue), HueToChannel(p, q, hue - 1.0f / 3), 1};
}

}

WENDRA_COMPONENT(PlayerManagerExpandedElement);

void PlayerManagerStatRow::Describe(Description<PlayerManagerStatRow>& d) {
    d.Base<Component>();
    d.Field("statName", &PlayerManagerStatRow::statName);
    d.Field("statValue", &PlayerManagerStatRow::statValue);
    d.Field("icon", &PlayerManagerStatRow::icon);
    d.Field("tooltip", &PlayerManagerStatRow::tooltip);
}

// The icon and tooltip start hidden; SetText and SetTooltip show them again when there is
// something to show.
void PlayerManagerStatRow::OnCreate() {
    if (icon) icon->sceneObject->SetActive(false);
    if (tooltip) tooltip->sceneObject->SetActive(false);
}

void PlayerManagerStatRow::SetText(const std::string& stat, const std::optional<std::string>& value,
                                   std::shared_ptr<Sprite> image) {
    if (statName) statName->text = stat;
    // Text rows pass no value, which blanks the label.
    if (statValue) statValue->text = value.value_or("");
    if (!icon) return;
    // The test has to come before the move, which leaves image empty.
    icon->sceneObject->SetActive(image != nullptr);
    if (image) icon->sprite = std::move(image);
}

void PlayerManagerStatRow::SetTooltip(const std::string& text) {
    if (!tooltip) return;
    tooltip->sceneObject->SetActive(!text.empty());
    tooltip->tooltipText = text;
}

void PlayerManagerStatRow::SetIconColor(Color color) {
    if (icon) icon->color = color;
}

void PlayerManagerExpandedElement::Describe(Description<PlayerManagerExpandedElement>& d) {
    d.Base<PlayerManagerElement>();
    d.Field("statAreaContent", &PlayerManagerExpandedElement::statAreaContent);
    d.Field("scrollArea", &PlayerManagerExpandedElement::scrollArea);
    d.Field("statRowTemplate", &PlayerManagerExpandedElement::statRowTemplate);
    d.Field("headingTemplate", &PlayerManagerExpandedElement::headingTemplate);
    d.Field("textRowTemplate", &PlayerManagerExpandedElement::textRowTemplate);
    d.Field("dummyPlayerCard", &PlayerManagerExpandedElement::dummyPlayerCard);
    d.Operation("CloseExpandedCard", &PlayerManagerExpandedElement::CloseExpandedCard);
    d.Operation("Scrolled", &PlayerManagerExpandedElement::Scrolled);
}

void PlayerManagerExpandedElement::OnCreate() {
    // The base version resets the toggle and hides the extra field, so it must still be called.
    PlayerManagerElement::OnCreate();
    if (dummyPlayerCard) dummyPlayerCard->sceneObject->SetActive(false);
}

// The tweens work on this card's transform, and the completion handlers capture this, so none may
// outlive the card.
void PlayerManagerExpandedElement::OnDestroy() {
    StopAnimations();
}

void PlayerManagerExpandedElement::StopAnimations() {
    for (const int id : {scaleTweenId, fadeTweenId, positionTweenId})
        Tween{id}.Stop();
}

// Picture, language text and progress are taken from the source card's widgets, not read again
// from the player, so the source must be fully set up. The card can be set up again for another
// source, because the old rows are cleared before new ones are added.
void PlayerManagerExpandedElement::SetupExpandedCard(Ref<PlayerManager> screen, Ref<PlayerManagerElement> source) {
    manager = screen;
    playerRef = source->playerRef;
    groupRef = source->groupRef;
    SetShared(source->IsShared());
    SetPlayerName(source->PlayerName());
    SetID(source->playerID);
    playerID = source->playerID;
    icon->sprite = source->icon->sprite;
    icon->SetEnabled(source->icon->Enabled());
    if (contentLanguageText && source->contentLanguageText) {
        contentLanguageText->text = source->contentLanguageText->text;
        contentLanguageText->sceneObject->SetActive(!contentLanguageText->text.empty());
    }
    if (playerSettingsButton)
        playerSettingsButton->SetActive(playerRef && PlayerSettingsMenu::HaveSettingsForPlayer(*playerRef));
    // The handler calls the virtual CardClicked, so a click on this card runs the override below,
    // which closes it.
    ReplaceClickHandlers(false);

    SetProgressValue(source->ProgressValue());
    SetProgressBarVisible(source->ProgressBarVisible());
    progressTextStr = source->progressTextStr;
    if (ProgressBarVisible() && progressText) {
        progressText->text = progressTextStr.value_or("");
        progressText->sceneObject->SetActive(!progressText->text.empty());
    } else if (progressText) {
        progressText->sceneObject->SetActive(false);
    }
    // Leaves room under the scroll area for the progress bar: the lower offset is 95 with the bar
    // and 28 without. The horizontal offset is kept.
    if (scrollArea) scrollArea->SetOffsetMin({scrollArea->OffsetMin().x, ProgressBarVisible() ? 95.0f : 28.0f});

    SetAlertLevel(source->AlertLevel());
    AlertCount = source->AlertCount;
    alertLevelDetailed = source->alertLevelDetailed;
    // Must follow SetAlertLevel, which writes the plain background colour. That reset also keeps
    // the lightening from adding up when the card is set up several times.
    LightenBackground();

    // Works on a copy of the child list, from the end, since destroying rows changes the real one.
    // They go at once, so no old row stands among the new ones added below.
    const std::vector<Ref<SceneObject>> rows = statAreaContent->Children();
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        DestroyNow(*row);
    // These references point into the rows just destroyed.
    graphList.clear();

    AddBasicInfo(*source);
    // Without a provider the card ends after the basic information. The two calls below use the
    // provider unchecked and rely on this return.
    if (!GameSettings::PlayerStatsProvider()) return;
    AddProviderRows();
    AddAlertRows();
}

void PlayerManagerExpandedElement::LightenBackground() {
    if (!background) return;
    // A lightness of 0.4 becomes 0.42. The result is fully opaque, even if the background colour
    // was not.
    background->color = Lightened(background->color, 1.05f);
}

void PlayerManagerExpandedElement::AddBasicInfo(PlayerManagerElement& source) {
    if (IsShared()) {
        const Ref<Image> sharedImage = sharedIcon ? sharedIcon->GetComponent<Image>() : nullptr;
        AddTextRow(Language::Get(groupRef ? "sharing_sharedGroupInfo" : "sharing_sharedPlayerInfo"), {},
                   sharedImage ? sharedImage->sprite : nullptr,
                   sharedImage ? std::optional<Color>(sharedImage->color) : std::nullopt);
        sharedIcon->SetActive(false);
    }
    AddStatHeading(Language::Get("playerManager_basicInfo"), {});
    // The times and dates are read from the source because SetupExpandedCard does not copy those
    // fields to this card.
    AddStatRow(Language::Get("playerManager_time"), StatFormats::GetPlayTimeString(source.playTimeValue), {}, {});
    AddStatRow(Language::Get("playerManager_levelTime"), source.levelPlayTime->text, {}, {});
    if (playerRef) {
        std::optional<GraphData> times = ReadingLevelGraph::GetTimesGraphDataFromPlayer(*playerRef);
        // A graph needs at least two points; with none or one, the row is left out. The type and
        // axis name are then set here for bars of minutes played.
        if (times && times->graphPoints.size() > 1) {
            times->graphType = GraphData::GraphType::bars;
            times->yName = Language::Get("playerManager_minutesPlayed");
            AddCustomStatRow(GraphRow("LetterLearningGraph", std::move(*times), 1));
        }
    }
    AddStatRow(Language::Get("playerManager_playedDate"), source.lastPlayedTimeStr, {}, {});
    AddStatRow(Language::Get("playerManager_createdDate"), source.createdTimeStr, {}, {});
}

void PlayerManagerExpandedElement::AddProviderRows() {
    if (!playerRef) return;
    for (const std::shared_ptr<BasicStatRow>& row : GameSettings::PlayerStatsProvider()->GetBasicStatRows(*playerRef)) {
        // The custom test comes first because a custom row is also a BasicStatRow and would
        // otherwise be shown as a plain one. Of the rest, a row with a value becomes a statistic
        // and a row without one becomes a heading.
        if (const auto custom = std::dynamic_pointer_cast<CustomStatRow>(row))
            AddCustomStatRow(*custom);
        else if (row->statValue)
            AddStatRow(row->statName, *row->statValue, row->tooltip, row->icon);
        else
            AddStatHeading(row->statName, row->tooltip);
    }
}

void PlayerManagerExpandedElement::AddAlertRows() {
    AddStatHeading(Language::Get("playerManager_alerts"), {});
    // The heading stays even when there is nothing to report. A card without a player, such as a
    // group's, takes this path as well.
    if (AlertLevel() == PlayerAlertLevel::NoAlert || !playerRef) {
        AddTextRow(Language::Get("playerManager_noAlerts"), {}, alertIcons.noAlert.icon, alertIcons.noAlert.color);
        return;
    }
    for (const std::shared_ptr<AlertRow>& row : GameSettings::PlayerStatsProvider()->GetAlertRows(*playerRef)) {
        // Each row takes the look of its own level, not the card's, so a card on high alert can
        // list milder rows in their own colours. Any level other than high or medium gets the low
        // alert look.
        const AlertIconsCollection::AlertIconInfo& look =
            row->alertLevel == PlayerAlertLevel::HighAlert     ? alertIcons.highAlert
            : row->alertLevel == PlayerAlertLevel::MediumAlert ? alertIcons.mediumAlert
                                                               : alertIcons.lowAlert;
        if (const auto custom = std::dynamic_pointer_cast<CustomAlertRow>(row))
            AddCustomAlertRow(*custom, look.icon, look.color);
        else
            AddTextRow(row->alertText, row->tooltip, look.icon, look.color);
    }
}

Ref<SceneObject> PlayerManagerExpandedElement::AddStatRow(const std::string& stat, const std::string& value,
                                                          const std::string& tooltip, std::shared_ptr<Sprite> image) {
    const Ref<SceneObject> row = Clone(statRowTemplate, statAreaContent);
    // Activated before it is filled: OnCreate hides the icon and tooltip, so it must not run after
    // SetText and SetTooltip have shown them.
    row->SetActive(true);
    const Ref<PlayerManagerStatRow> view = row->GetComponent<PlayerManagerStatRow>();
    view->SetText(stat, value, std::move(image));
    view->SetTooltip(tooltip);
    return row;
}

Ref<SceneObject> PlayerManagerExpandedElement::AddTextRow(const std::string& text, const std::string& tooltip,
                                                          std::shared_ptr<Sprite> image,
                                                          std::optional<Color> iconColor) {
    const Ref<SceneObject> row = Clone(textRowTemplate, statAreaContent);
    row->SetActive(true);
    const Ref<PlayerManagerStatRow> view = row->GetComponent<PlayerManagerStatRow>();
    view->SetText(text, std::nullopt, std::move(image));
    // Without a colour the icon keeps the one from the template.
    if (iconColor) view->SetIconColor(*iconColor);
    view->SetTooltip(tooltip);
    return row;
}

Ref<SceneObject> PlayerManagerExpandedElement::AddStatHeading(const std::string& title, const std::string& tooltip) {
    const Ref<SceneObject> row = Clone(headingTemplate, statAreaContent);
    row->SetActive(true);
    if (const Ref<Label> label = row->GetComponentInChildren<Label>()) label->text = title;
    // The search includes inactive objects, so a trigger that the template keeps switched off is
    // still found. It is shown only for headings that have a tooltip.
    if (const Ref<TouchTooltipTrigger> trigger = row->GetComponentInChildren<TouchTooltipTrigger>(Inactive::Include)) {
        trigger->tooltipText = tooltip;
        trigger->sceneObject->SetActive(!tooltip.empty());
    }
    return row;
}

// Returns null, after logging, both for a template that does not exist and for one that fails to
// load. Callers then skip that row, so one bad template costs a single row and not the whole card.
Ref<SceneObject> PlayerManagerExpandedElement::InstantiateRow(const std::string& templateName) {
    const std::string path = ROW_TEMPLATE_FOLDER + templateName;
    if (!Resources::Find(path, "yaml")) {
        Log::Error("No statistics row template named {}", templateName);
        return nullptr;
    }
    try {
        return Instantiate(path, statAreaContent);
    } catch (const std::exception& error) {
        Log::Error("Could not make the statistics row {}: {}", templateName, error.what());
        return nullptr;
    }
}

Ref<SceneObject> PlayerManagerExpandedElement::AddCustomStatRow(const CustomStatRow& row) {
    const Ref<SceneObject> object = InstantiateRow(row.templateName);
    if (!object) return nullptr;
    object->SetActive(true);
    // Graph rows are handled apart because their view takes the graph and its height, and is kept
    // in graphList so that Scrolled can reach its tooltip. If the view is missing, the row stays
    // in the list unfilled and the error is logged.
    if (const auto* graph = dynamic_cast<const GraphRow*>(&row)) {
        const Ref<GraphRowBehaviour> view = object->GetComponentInChildren<GraphRowBehaviour>(Inactive::Include);
        if (!view) {
            Log::Error("The graph row {} has no GraphRowBehaviour", row.templateName);
            return object;
        }
        view->PopulateWithGraph(graph->graph, graph->height);
        graphList.push_back(view);
        return object;
    }
    // A missing behaviour is no error here: the row stays as its template made it.
    if (const Ref<CustomStatRowBehaviour> view = object->GetComponentInChildren<CustomStatRowBehaviour>()) {
        view->PopulateWithData(row);
        view->SetTooltip(row.tooltip);
    }
    return object;
}

Ref<SceneObject> PlayerManagerExpandedElement::AddCustomAlertRow(const CustomAlertRow& row,
                                                                 std::shared_ptr<Sprite> image, Color iconColor) {
    const Ref<SceneObject> object = InstantiateRow(row.alertTemplateName);
    if (!object) return nullptr;
    object->SetActive(true);
    const Ref<CustomAlertBehaviour> view = object->GetComponentInChildren<CustomAlertBehaviour>(Inactive::Include);
    if (!view) {
        Log::Error("The alert row {} has no CustomAlertBehaviour", row.alertTemplateName);
        return object;
    }
    // The row must carry an alert, as the pointer is followed unchecked.
    view->PopulateWithAlert(*row.alert);
    view->SetIcon(std::move(image), iconColor);
    view->SetTooltip(row.tooltip);
    return object;
}

void PlayerManagerExpandedElement::AnimateIn(Vec3 startPosition) {
    StopAnimations();
    isAnimating = true;
    expandedFromPosition = startPosition;
    const Ref<RectTransform> rect = GetComponent<RectTransform>();
    // Zero offsets make the card fill its anchors. The resting place is read right after this and
    // before the card is moved to startPosition, or the position tween would have the wrong
    // target.
    rect->SetOffsets({0, 0}, {0, 0});
    const Vec3 place = transform->Position();
    transform->SetLocalScale(Vec3(ANIM_SCALE));
    // The scale tween runs longest, since the fade takes 0.9 and the move 0.8 of the duration, so
    // its completion is what ends isAnimating. BackOut swings slightly past full size before
    // settling. The tweens are unscaled, so a paused or slowed game clock does not hold them up.
    scaleTweenId = TweenScale(transform, Vec3(1), ANIM_DURATION)
                       .Ease(Ease::BackOut)
                       .Unscaled()
                       .OnComplete([this] { isAnimating = false; })
                       .id;
    // Reuses the group from an earlier opening if there is one.
    const Ref<CanvasGroup> fade = sceneObject->GetOrAddComponent<CanvasGroup>();
    fade->alpha = 0;
    fadeTweenId = TweenField(fade, fade->alpha, 1.0f, 0.9f * ANIM_DURATION).Ease(Ease::CubicOut).Unscaled().id;
    transform->SetPosition(startPosition);
    positionTweenId = TweenPosition(transform, place, 0.8f * ANIM_DURATION).Ease(Ease::CubicOut).Unscaled().id;
    if (manager) manager->DimBackground();
}

void PlayerManagerExpandedElement::AnimateOut() {
    StopAnimations();
    isAnimating = true;
    // Starts from full size, even if an opening animation was stopped halfway.
    transform->SetLocalScale(Vec3(1));
    // On completion the flag and the scale are restored first, so the card is ready to be opened
    // again by whatever follows. The manager hears of the closing before the event is raised, so
    // listeners run after its ExpandCard(nullptr) call.
    scaleTweenId = TweenScale(transform, Vec3(ANIM_SCALE), ANIM_DURATION)
                       .Ease(Ease::CubicOut)
                       .Unscaled()
                       .OnComplete([this] {
                           isAnimating = false;
                           transform->SetLocalScale(Vec3(1));
                           if (manager) manager->ExpandCard(nullptr);
                           OnExpandedCardClosed.Raise();
                       })
                       .id;
    const Ref<CanvasGroup> fade = sceneObject->GetOrAddComponent<CanvasGroup>();
    fade->alpha = 1;
    fadeTweenId = TweenField(fade, fade->alpha, 0.0f, ANIM_DURATION).Ease(Ease::CubicOut).Unscaled().id;
    // Heads for the position saved by AnimateIn, which must therefore have run before.
    positionTweenId =
        TweenPosition(transform, expandedFromPosition, 0.8f * ANIM_DURATION).Ease(Ease::CubicOut).Unscaled().id;
    // The background comes back as the closing starts, not when it ends.
    if (manager) manager->RestoreBackground();
}

void PlayerManagerExpandedElement::CloseExpandedCard() {
    // A second click during either animation is ignored, so closing cannot start twice.
    if (isAnimating || !sceneObject->ActiveInHierarchy()) return;
    MenuManager::Instance()->HideTooltip();
    AnimateOut();
}

// Ignores forceExpand, as the card is already expanded. While a tooltip is open, the first click
// only hides it and the next one closes the card.
void PlayerManagerExpandedElement::CardClicked(bool) {
    if (Tooltip::TooltipActive()) return MenuManager::Instance()->HideTooltip();
    CloseExpandedCard();
}

// There are two kinds of tooltip to hide: the common one, through the menu manager, and the one
// each graph row keeps for itself.
void PlayerManagerExpandedElement::Scrolled() {
    MenuManager::Instance()->HideTooltip();
    for (const Ref<GraphRowBehaviour>& graph : graphList)
        if (graph) graph->HideTooltip();
}

}
