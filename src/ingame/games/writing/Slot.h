#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class BaseWritingGame;
class WordFormingItem;

/// The place of one block in the word. It is enabled, and takes clicks, only while it holds a block that may leave.
class Slot : public Component {
public:
    Ref<WordFormingItem> AttachedBlock() const { return attachedBlock; }
    void SetAttachedBlock(Ref<WordFormingItem> block);

    bool ShowBackground() const;
    void SetShowBackground(bool value);

    /// Whether the point lies strictly inside the slot's picture.
    bool Surrounds(Vec2 point) const;

private:
    void OnStart() override;
    void OnEnable() override { SetColliderEnabled(true); }
    void OnDisable() override { SetColliderEnabled(false); }
    void SetColliderEnabled(bool value);
    void SlotClicked();

    Ref<WordFormingItem> attachedBlock;
    Ref<BaseWritingGame> gameModule;
};

}
