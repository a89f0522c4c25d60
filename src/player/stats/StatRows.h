#pragma once

#include "player/alerts/Alert.h"
#include "player/stats/LearningGraphs.h"

#include <any>
#include <map>
#include <memory>

namespace WendraGame {

struct Sprite;

/// A line of statistics on a player's card. One without a value is a heading.
struct BasicStatRow {
    BasicStatRow(std::string statName, std::optional<std::string> statValue, std::string tooltip = {},
                 std::shared_ptr<Sprite> icon = {})
        : statName(std::move(statName)), statValue(std::move(statValue)), tooltip(std::move(tooltip)),
          icon(std::move(icon)) {}
    virtual ~BasicStatRow() = default;

    std::string statName;
    std::optional<std::string> statValue;
    std::string tooltip;
    std::shared_ptr<Sprite> icon;
};

/// A line drawn by the named view template, which reads what it shows from the named parameters.
struct CustomStatRow : BasicStatRow {
    CustomStatRow(std::string templateName, std::string tooltip = {})
        : BasicStatRow({}, std::nullopt, std::move(tooltip)), templateName(std::move(templateName)) {}

    std::string templateName;
    std::map<std::string, std::any> customParameters;
};

/// A line that draws a series with the named graph template.
struct GraphRow : CustomStatRow {
    GraphRow(std::string templateName, GraphData graph, float height)
        : CustomStatRow(std::move(templateName)), graph(std::move(graph)), height(height) {}

    GraphData graph;
    float height;
};

/// An alert on a player's card.
struct AlertRow {
    AlertRow(std::string alertText, const Alert& alert, std::string tooltip)
        : alertText(std::move(alertText)), alertLevel(alert.AlertLevel),
          alertLevelDetailed(alert.GetDetailedAlertLevel()), timestamp(alert.Timestamp), tooltip(std::move(tooltip)) {}
    virtual ~AlertRow() = default;

    std::string alertText;
    PlayerAlertLevel alertLevel;
    int alertLevelDetailed;
    DateTime timestamp;
    std::string tooltip;
};

/// An alert that the named template draws, through its CustomAlertBehaviour.
struct CustomAlertRow : AlertRow {
    CustomAlertRow(std::shared_ptr<Alert> alert, std::string alertTemplateName, std::string tooltip)
        : AlertRow({}, *alert, std::move(tooltip)), alert(std::move(alert)),
          alertTemplateName(std::move(alertTemplateName)) {}

    std::shared_ptr<Alert> alert;
    std::string alertTemplateName;
};

using StatRows = std::vector<std::shared_ptr<BasicStatRow>>;
using AlertRows = std::vector<std::shared_ptr<AlertRow>>;

}
