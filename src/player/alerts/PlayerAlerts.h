#pragma once

#include "data/Serializable.h"
#include "engine/base/OrderedMap.h"
#include "player/alerts/Alert.h"

namespace WendraGame {

class ProgressOverview;

/// A player's current alerts by key. They are saved inside the progress overview.
class PlayerAlerts : public IWendraSerializable {
public:
    using Entry = std::pair<std::string, std::shared_ptr<Alert>>;

    static constexpr int ALERTS_BINARY_VERSION = 2;
    static constexpr const char* KEY_ALERTS = "alerts";
    static constexpr const char* ALERT_LOCALIZATION_PREFIX = "playerManager_alert_";

    /// An empty set when the overview has none that can be read.
    static std::shared_ptr<PlayerAlerts> DeserializeFrom(const ProgressOverview& overview);
    void SerializeTo(ProgressOverview& overview) const;

    /// Throws for an unknown type.
    static std::shared_ptr<Alert> ConstructAlertForType(PlayerAlertType type);
    /// The localised advice for an alert; empty when there is none.
    static std::string GetAlertTooltip(const std::string& key, const Alert& alert);

    bool HasAlerts() const { return !alerts.empty(); }
    int AlertCount() const { return static_cast<int>(alerts.size()); }
    bool HasAlert(const std::string& name) const { return alerts.contains(name); }
    /// Null when there is none.
    std::shared_ptr<Alert> GetAlert(const std::string& name) const;
    std::vector<Entry> GetAlertsAsList() const { return {alerts.begin(), alerts.end()}; }
    /// The first of the most severe alerts, with its key; a null alert when the set is empty.
    Entry GetHighestLevelAlert() const;

    /// Null removes the entry.
    void SetAlert(const std::string& name, std::shared_ptr<Alert> alert);
    void RemoveAlert(const std::string& name) { alerts.erase(name); }
    void Clear() { alerts.clear(); }

    WendraSerializableID GetSerializableID() const override { return WendraSerializableID::PlayerAlerts; }
    Bytes Serialize() override;
    void Deserialize(ByteSpan data) override;

private:
    OrderedMap<std::string, std::shared_ptr<Alert>> alerts;
};

}
