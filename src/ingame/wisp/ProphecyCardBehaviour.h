#pragma once

#include "economy/cards/TrialCardBehaviour.h"

namespace WendraGame {

class Wisp;

/// The in-level card that calls a wisp to show the right answers for a number of trials. Each finished trial puts
/// out one of its stars, and the wisp goes when the card expires.
class ProphecyCardBehaviour : public ExpiringTrialCardBehaviour {
public:
    static constexpr std::string_view WISP_FROM_CARD_NAME = "WispFromCard";

    static void Describe(Description<ProphecyCardBehaviour>& d);

    bool Use() override;

protected:
    bool CardUsed() const override { return cardUsed; }
    void OnExpire() override;
    void OnTrialEnded(bool& reduceDurationOnTrial) override;

private:
    Ref<SceneObject> wispTemplate;
    Ref<Wisp> wisp;
    bool cardUsed = false;
};

}
