/*
 * Handles map cards picked in the inventory and the marker that shows a change in coins. An
 * activated card closes the inventory and is played by the UseCard routine, which locks the
 * controls and holds back saving meanwhile. The coin marker compares the balance with the static
 * lastCoinCount, so a change made between two visits to the map still shows.
 */
#include "core/run/Game.h"
#include "core/sound/SoundEngine.h"
#include "economy/cards/Card.h"
#include "economy/coins/CoinCounterNew.h"
#include "economy/inventory/InventoryActivator.h"
#include "economy/inventory/InventoryCard.h"
#include "economy/inventory/InventoryHandler.h"
#include "engine/base/Log.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Camera.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "levelselector/map/MapCard.h"
#include "levelselector/map/MapScreen.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"

namespace WendraGame {

// Cards of other categories, and no card at all, leave the selecting state as it was.
void MapScreen::HandleCardChanged(Ref<Card> card) {
    if (!inventory || !inventory->selectedCard) return;
    const bool usable = card && card->CanUse() &&
                        (card->Category() == CardCategory::MAP || card->Category() == CardCategory::INVENTORY);
    if (card && (card->Category() == CardCategory::MAP || card->Category() == CardCategory::INVENTORY))
        inventory->selectedCard->SetEnableSelecting(usable);
}

void MapScreen::HandleCardActivated(Ref<Card> card) {
    if (!card || card->Category() != CardCategory::MAP) return;
    if (inventoryActivator) inventoryActivator->CloseInventory();
    StartRoutine(UseCard(card));
}

Routine MapScreen::UseCard(Ref<Card> card) {
    AnimatingCard = true;
    // A pending save would otherwise fall due while the card is playing; a new one is scheduled at
    // the end.
    StopDelayedSaveLevels();
    if (Game::IsDebugBuild) Log::Info("Card \"{}\" is selected", card->sceneObject->name);
    if (spinningMapCard) {
        if (const Ref<Card> shown = spinningMapCard->Card()) {
            Destroy(shown->sceneObject);
            spinningMapCard->SetCard(nullptr);
        }
        spinningMapCard->sceneObject->SetActive(true);
        // The copy is made before the first wait, and the given card is not read after it. The
        // previous copy was destroyed above, so they do not pile up.
        const Ref<Card> copy = Clone(card, spinningMapCard->sceneObject);
        copy->sceneObject->SetActive(false);
        spinningMapCard->SetCard(copy);
    }
    if (cardUseAudio) SoundEngine::Instance()->Play(cardUseAudio, 1, 1);
    SetEnableInputs(false);
    if (spinningMapCard) co_await spinningMapCard->PlayCard();
    SetEnableInputs(true);
    AvatarButtonManager::UpdateButtonsAvailability();
    DelayedSaveLevels(DEFAULT_SAVE_LEVEL_DELAY);
    AnimatingCard = false;
}

// Shows the signed difference: from 40 to 55 coins the marker reads 15, from 40 to 30 it reads
// -10.
void MapScreen::UpdateReceivedCoinCount(bool showCoinMarker) {
    const int coins = PlayerHandler::CurrentPlayer()->progress()->CoinCount();
    const Ref<Camera> camera = Camera::Main();
    if (showCoinMarker && coins != lastCoinCount && coinCountChangeIndicator && camera) {
        const Ref<Canvas> canvas = coinCountChangeIndicator->GetComponentInParent<Canvas>();
        const Vec3 screen = camera->WorldToScreenPoint(playerPawn->Position() + Vec3(1.25f, 2, 0));
        const Ref<RectTransform> marker = coinCountChangeIndicator->GetComponent<RectTransform>();
        coinCountChangeIndicator->SetActive(true);
        // Screen pixels become canvas units: at a scale factor of 2, (800, 600) turns into (400,
        // 300).
        marker->SetAnchoredPosition(Vec2(screen) / (canvas ? canvas->ScaleFactor() : 1.0f));
        if (const Ref<Label> text = coinCountChangeIndicator->GetComponentInChildren<Label>())
            text->text = fmt::format("{}", coins - lastCoinCount);
        const Ref<Transform> moved = coinCountChangeIndicator->transform;
        const Vec3 ownScale = moved->LocalScale();
        moved->SetLocalScale(Vec3(0.01f));
        TweenScale(moved, ownScale, 1.0f).Ease(Ease::ElasticOut);
        const Ref<CanvasGroup> group = coinCountChangeIndicator->GetComponent<CanvasGroup>();
        if (group) {
            group->alpha = 1;
            // Delay and length add up to 1.9 seconds, as they do for the flight below, so the
            // marker fades out just as it arrives.
            TweenAlpha(group, 0.0f, 0.5f).Delay(1.4f).Ease(Ease::CubicIn);
        }
        const Ref<SceneObject> indicator = coinCountChangeIndicator;
        const Ref<CoinCounterNew> counter = coinCounter;
        // Without a counter position the target is the marker's own place: it stays put, but the
        // completion still runs and hides it.
        TweenPosition(moved, coinCounterPosition ? coinCounterPosition->Position() : moved->Position(), 1.0f)
            .Delay(0.9f)
            .Ease(Ease::QuintInOut)
            .OnComplete([indicator, counter, ownScale] {
                // The captured references are checked because the objects may be gone by the time
                // the flight ends.
                if (counter) counter->CanAnimate = true;
                if (indicator) {
                    indicator->transform->SetLocalScale(ownScale);
                    indicator->SetActive(false);
                }
            });
    }
    // Stored even when no marker was shown, so that a later call does not report the same change.
    lastCoinCount = coins;
}

}
