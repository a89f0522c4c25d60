#pragma once

#include "ingame/items/objects/TrialObject.h"

namespace WendraGame {

/// A colour to pick in the colour memory task: its item's picture alone, without the back of a card, and darker while
/// the child may not touch it.
class TrialColorObject : public SpriteTrialObject {
public:
    /// How much each channel of the picture darkens while the colour cannot be picked.
    static constexpr float colorValueDecrement = 0.5f;

    void SetItem(TrialItemPtr item) override;

    /// The picture's own colour, as the template gave it.
    Color colorOnAwake;

protected:
    void OnCreate() override;
    void Activate() override;
    void Disable() override;
};

}
