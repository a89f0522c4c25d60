#pragma once

#include "engine/base/Color.h"
#include "ui/front/passcode/PINBaseMenu.h"

namespace WendraGame {

class Image;
class Label;
class Toggle;
struct Sprite;
struct SpriteCollection;

/// One place of a picture code.
class PinSlot : public Component {
public:
    static constexpr int EMPTY = -1;

    static void Describe(Description<PinSlot>& d);

    bool IsFilled() const { return code != EMPTY; }

    Ref<Image> image;
    Ref<Label> text;
    /// The chosen picture's place in the grid, from 1.
    int code = EMPTY;
};

/// The pass code of pictures picked from a grid into a row of slots. It only collects the code: the caller compares.
class PlayerCodeDialog : public PINBaseMenu {
public:
    static void Describe(Description<PlayerCodeDialog>& d);

    void Init(int64_t seedTicks, const std::string& captionText) override;
    void Apply() override;

    /// Puts a picture of the grid into the first empty slot.
    void AssignNextPicture(Ref<Image> image);
    /// From 1; -1 for an image that is not in the grid.
    int GetNumber(Ref<Image> image) const;
    void RemoveAssigned(Ref<PinSlot> slot);
    void ClearPin();
    /// Whether the slots show their pictures, or only that they are filled.
    void ShowCode(bool value);

private:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void RandomizeImages() override;

    size_t numAssigned() const;
    void ShowSlots();

    std::shared_ptr<SpriteCollection> spriteCollection;
    std::vector<Ref<PinSlot>> selectedSlots;
    std::vector<Ref<Image>> availableImages;
    std::shared_ptr<Sprite> hiddenIcon;
    Ref<Label> caption;
    Color asteriskColor{0, 0, 1, 1};
    Ref<Toggle> showPinToggle;
    bool showCode = false;
};

}
