/*
 * Keeps a player's alerts in a keyed map and moves them to and from a versioned binary form stored
 * in the progress overview. Loading goes from the overview's bytes through the serializer to an
 * alerts object, with an empty set as the fallback when that yields nothing or throws. Reading an
 * entry depends on its type byte, which selects the class that then reads its own fields. Null
 * alerts are kept out of the map, and the severity search and the writer rely on that when they
 * follow the pointers unchecked.
 */
#include "player/alerts/PlayerAlerts.h"

#include "core/text/Language.h"
#include "data/WendraSerializer.h"
#include "engine/base/Log.h"
#include "player/records/ProgressOverview.h"

namespace WendraGame {

WENDRA_SERIALIZABLE_CLASS(PlayerAlerts, WendraSerializableID::PlayerAlerts);

// Absent data, a result without a value and an exception during reading all end at the same empty
// set, so one unreadable record does not stop the caller.
std::shared_ptr<PlayerAlerts> PlayerAlerts::DeserializeFrom(const ProgressOverview& overview) {
    try {
        if (const ByteSpan data = overview.GetVaryingData(KEY_ALERTS); !data.empty()) {
            if (auto stored = WendraSerializer::Deserialize<std::shared_ptr<PlayerAlerts>>(data)) return *stored;
        }
    } catch (const std::exception& error) {
        Log::Warning("Could not read a player's alerts: {}", error.what());
    }
    return std::make_shared<PlayerAlerts>();
}

void PlayerAlerts::SerializeTo(ProgressOverview& overview) const {
    overview.SetVaryingData(KEY_ALERTS, WendraSerializer::Serialize(*this));
}

// Deserialize turns a stored type byte into an object here, so a new alert type needs a case
// before saved data can contain it.
std::shared_ptr<Alert> PlayerAlerts::ConstructAlertForType(PlayerAlertType type) {
    switch (type) {
    case PlayerAlertType::SimpleAlert: return std::make_shared<Alert>();
    case PlayerAlertType::DetailedAlert: return std::make_shared<DetailedAlert>();
    case PlayerAlertType::CustomAlert_LetterMistakes: return std::make_shared<LetterMistakesAlert>();
    }
    const std::string message = fmt::format("Unsupported player alert type: {}", type);
    Log::Error("{}", message);
    throw NotSupportedException(message);
}

std::string PlayerAlerts::GetAlertTooltip(const std::string& key, const Alert& alert) {
    const std::string tipKey = ALERT_LOCALIZATION_PREFIX + key + "_tip";
    const std::string severeKey = tipKey + "_severe";
    // From MediumAlert upwards the severe text is tried first. For the key "x" that is
    // "playerManager_alert_x_tip_severe", and without it the plain "playerManager_alert_x_tip" is
    // used.
    if (alert.AlertLevel >= PlayerAlertLevel::MediumAlert && Language::Has(severeKey)) return Language::Get(severeKey);
    return Language::Has(tipKey) ? Language::Get(tipKey) : std::string();
}

// The result shares ownership with the map, so a change made through it also changes the stored
// alert.
std::shared_ptr<Alert> PlayerAlerts::GetAlert(const std::string& name) const {
    const auto* alert = alerts.TryGet(name);
    return alert ? *alert : nullptr;
}

PlayerAlerts::Entry PlayerAlerts::GetHighestLevelAlert() const {
    // Pairs compare by AlertLevel first and use the detailed level only to break a tie: (2, 0)
    // beats (1, 9).
    const auto highest = std::ranges::max_element(alerts, {}, [](const auto& entry) {
        return std::pair(entry.second->AlertLevel, entry.second->GetDetailedAlertLevel());
    });
    return highest != alerts.end() ? Entry(*highest) : Entry();
}

void PlayerAlerts::SetAlert(const std::string& name, std::shared_ptr<Alert> alert) {
    if (alert)
        alerts.insert_or_assign(name, std::move(alert));
    else
        RemoveAlert(name);
}

// An entry is its key, a type byte and then the alert's own bytes, with no length in between. The
// count has 16 bits, so it can express at most 65535 entries.
Bytes PlayerAlerts::Serialize() {
    ByteWriter writer;
    writer.WriteByte(ALERTS_BINARY_VERSION);
    writer.WriteUInt16(static_cast<uint16_t>(alerts.size()));
    for (const auto& [key, alert] : alerts) {
        writer.WriteString(key);
        writer.WriteByte(static_cast<uint8_t>(alert->GetAlertType()));
        alert->Serialize(writer);
    }
    return std::move(writer.bytes);
}

void PlayerAlerts::Deserialize(ByteSpan data) {
    // Old entries go first, so the result holds the stored alerts alone rather than a mix.
    Clear();
    ByteReader reader(data);
    const int version = reader.ReadByte();
    if (version > ALERTS_BINARY_VERSION)
        Log::Warning("PlayerAlert data version {} is newer than code version {}", version, ALERTS_BINARY_VERSION);

    for (int left = reader.ReadUInt16(); left > 0; --left) {
        const std::string key = reader.ReadString();
        // An unknown type throws here, because without a stored length the reader cannot skip to
        // the next entry. Entries read before it stay in the map.
        auto alert = ConstructAlertForType(PlayerAlertType{reader.ReadByte()});
        alert->Deserialize(reader, version);
        SetAlert(key, std::move(alert));
    }
}

}
