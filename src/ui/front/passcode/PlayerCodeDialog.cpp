/*
 * Collects a code by letting the player tap pictures of a grid into a row of slots. Init draws the
 * arrangement, the tap operations change the slots' codes, and each change ends in ShowSlots,
 * which redraws the row and decides whether the dialog can be confirmed. Apply then turns the
 * slots into text for the listener.
 */
#include "ui/front/passcode/PlayerCodeDialog.h"

#include "engine/base/Log.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ui/visuals/SpriteCollection.h"

namespace WendraGame {

WENDRA_COMPONENT(PinSlot);
WENDRA_COMPONENT(PlayerCodeDialog);

void PinSlot::Describe(Description<PinSlot>& d) {
    d.Field("image", &PinSlot::image);
    d.Field("text", &PinSlot::text);
}

void PlayerCodeDialog::Describe(Description<PlayerCodeDialog>& d) {
    d.Base<PINBaseMenu>();
    d.Field("spriteCollection", &PlayerCodeDialog::spriteCollection);
    d.Field("selectedSlots", &PlayerCodeDialog::selectedSlots);
    d.Field("availableImages", &PlayerCodeDialog::availableImages);
    d.Field("hiddenIcon", &PlayerCodeDialog::hiddenIcon);
    d.Field("caption", &PlayerCodeDialog::caption);
    d.Field("asteriskColor", &PlayerCodeDialog::asteriskColor);
    d.Field("showPinToggle", &PlayerCodeDialog::showPinToggle);
    d.Operation("AssignNextPicture", &PlayerCodeDialog::AssignNextPicture);
    d.Operation("RemoveAssigned", &PlayerCodeDialog::RemoveAssigned);
    d.Operation("ClearPin", &PlayerCodeDialog::ClearPin);
    d.Operation("ShowCode", &PlayerCodeDialog::ShowCode);
}

void PlayerCodeDialog::Init(int64_t seedTicks, const std::string& captionText) {
    PINBaseMenu::Init(seedTicks, {});
    caption->text = captionText;
}

// The toggle is reset without notifying and ShowCode is called directly, so a reopened dialog
// starts with its code hidden.
void PlayerCodeDialog::OnEnable() {
    showPinToggle->SetIsOnWithoutNotify(false);
    ShowCode(false);
}

void PlayerCodeDialog::OnStart() {
    // A sprite in the first place means that Init has already drawn the arrangement.
    if (availableImages.at(0)->sprite) return;
    Log::Warning("Randomizing images on start");
    RandomizeImages();
}

void PlayerCodeDialog::OnDisable() {
    ClearPin();
    for (const Ref<Image>& image : availableImages)
        image->sprite = nullptr;
}

// Draws without repeats from a copy of the collection. From A, B, C, D, two draws of 1 give B and
// then C, because B has left the pool. The order of the collection and of the grid both shape the
// result, so reordering either changes what stored codes mean. With fewer sprites than places,
// `at` throws.
void PlayerCodeDialog::RandomizeImages() {
    SubtractiveRandom random = GetRandom();
    std::vector<std::shared_ptr<Sprite>> pool = spriteCollection->sprites;
    for (const Ref<Image>& image : availableImages) {
        const int drawn = random.Next(static_cast<int>(pool.size()));
        image->sprite = pool.at(drawn);
        pool.erase(pool.begin() + drawn);
    }
}

int PlayerCodeDialog::GetNumber(Ref<Image> image) const {
    const auto found = std::ranges::find(availableImages, image);
    return found == availableImages.end() ? -1 : static_cast<int>(found - availableImages.begin()) + 1;
}

void PlayerCodeDialog::AssignNextPicture(Ref<Image> image) {
    const auto empty = std::ranges::find_if_not(selectedSlots, &PinSlot::IsFilled);
    // An image outside the grid gives -1, which equals EMPTY, so the slot stays free. With all
    // slots filled the tap changes nothing.
    if (empty != selectedSlots.end()) (*empty)->code = GetNumber(image);
    ShowSlots();
}

// This may leave a gap in the row, which the next picture fills, since AssignNextPicture takes the
// first empty slot.
void PlayerCodeDialog::RemoveAssigned(Ref<PinSlot> slot) {
    slot->code = PinSlot::EMPTY;
    ShowSlots();
}

void PlayerCodeDialog::ClearPin() {
    for (const Ref<PinSlot>& slot : selectedSlots)
        slot->code = PinSlot::EMPTY;
    ShowSlots();
}

void PlayerCodeDialog::ShowCode(bool value) {
    showCode = value;
    ShowSlots();
}

size_t PlayerCodeDialog::numAssigned() const {
    return std::ranges::count_if(selectedSlots, &PinSlot::IsFilled);
}

void PlayerCodeDialog::ShowSlots() {
    for (const Ref<PinSlot>& slot : selectedSlots) {
        const bool revealed = showCode && slot->IsFilled();
        slot->image->sceneObject->SetActive(slot->IsFilled());
        slot->image->sprite = revealed ? availableImages.at(slot->code - 1)->sprite : hiddenIcon;
        slot->image->color = revealed ? Color() : asteriskColor;
        slot->text->text = revealed ? std::to_string(slot->code) : "";
    }
    // Either no code or a complete one can be confirmed; a partly filled row cannot.
    doneButton->interactable = numAssigned() == 0 || numAssigned() == selectedSlots.size();
}

void PlayerCodeDialog::Apply() {
    // An empty string tells the listener that no code was chosen, unlike the missing value of
    // Cancel.
    if (numAssigned() == 0) return Finish("");
    std::string code = GetPassCodeBuilder();
    // Digits follow slot order: pictures 3, 1, 4 and 2 under type 0 give "0_3142".
    for (const Ref<PinSlot>& slot : selectedSlots)
        code += std::to_string(slot->code);
    Finish(code);
}

}
