#pragma once

#include "engine/input/PointerEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace WendraGame {

class Image;
class Label;

/// The small clock whose hand goes round once for each session length that the child has played. It also tells its
/// screen whether extra activities are open. Hidden in editions without a session length.
class SessionClock : public Component, public HoverHandler {
public:
    static void Describe(Description<SessionClock>& d);
    /// "12m 5s", and with hours from 61 minutes on.
    static std::string GetTimeString(float sessionSeconds);

    Event<> sessionFullEvent;
    /// Follows sessionFullEvent while exactly one session length has been played.
    Event<> sessionTimeReachedEvent;
    Event<> extrasLockedEvent;

    float Percentage() const { return percentage; }
    /// 0 to 1.
    void SetPercentage(float value);
    void UpdateTimes();

    void OnPointerEnter(PointerEvent&) override;
    void OnPointerExit(PointerEvent&) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void AnnounceSessionState(int timesFinished, bool extrasAvailable) const;

    Ref<Transform> clockHand;
    Ref<Image> fillImage;
    /// These show the rest of the round.
    std::vector<Ref<Image>> invertedFills;
    Ref<SceneObject> tooltip;
    Ref<Label> sessionTimeText;
    Ref<Label> totalTimeText;
    Ref<Label> timesReachedText;
    float percentage = 0;
};

}
