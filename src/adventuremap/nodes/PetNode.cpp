/*
 * Gives the player a new pet from a gift box on the map and lets the current pet follow the
 * figure. Each box enters itself in PetState, which sits on the map module's object and counts the
 * boxes and the open ones for the banner. A tap starts a text in OpenBox; when it ends,
 * OnConversationEnd opens the box, draws a pet weighted by price, stores it in the player's
 * inventory and saves the map. A PlayerPet waits a frame after its start and then follows if its
 * card is the current one.
 */
#include "adventuremap/nodes/PetNode.h"

#include "adventuremap/AdventureMapLevelSelector.h"
#include "adventuremap/AvatarNavigation.h"
#include "adventuremap/quests/Banners.h"
#include "adventuremap/quests/QuestTexts.h"
#include "avatar/pets/PlayerPets.h"
#include "core/sound/SoundEngine.h"
#include "economy/PlayerInventory.h"
#include "economy/cards/Card.h"
#include "economy/cards/CardsMap.h"
#include "economy/cards/PetCardBehaviour.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "shell/settings/GameSettings.h"

#include <algorithm>

namespace WendraGame {

WENDRA_COMPONENT(MapPetNode);
WENDRA_COMPONENT(PlayerPet);
WENDRA_COMPONENT(PetState);

void PetState::Describe(Description<PetState>&) {}

// Looks the component up, or adds it, only while none is remembered. Callers must expect null when
// there is no map module.
Ref<PetState> PetState::Instance() {
    if (instance) return instance;
    AdventureMapLevelSelector* module = AdventureMapLevelSelector::Instance();
    if (!module) {
        Log::Error("AdventureMapLevelSelector instance is needed for PetState!");
        return nullptr;
    }
    // Made in the call, so that it counts at once whether or not its hooks have run.
    instance = module->sceneObject->GetOrAddComponent<PetState>();
    return instance;
}

// A component that is already remembered keeps its place, whether it came through Instance or was
// created otherwise.
void PetState::OnCreate() {
    if (!instance) instance = Ref<PetState>(this);
}

// Only the remembered component clears the reference, so the end of a second one does not lose the
// registry in use.
void PetState::OnDestroy() {
    if (instance.Get() == this) instance = {};
}

// A box listed twice would count twice in both numbers of the banner, so the second entry is
// refused.
void PetState::RegisterPetNode(MapPetNode& node) {
    if (std::ranges::find(petPlacements, Ref<MapPetNode>(&node)) != petPlacements.end()) {
        Log::Error("Pet placement {} already registered!", node.sceneObject->name);
        return;
    }
    petPlacements.emplace_back(&node);
}

// The cast serves only to build a Ref for comparing; the node is not changed. A box that was never
// registered removes nothing.
void PetState::UnregisterPetNode(const MapPetNode& node) {
    std::erase(petPlacements, Ref<MapPetNode>(const_cast<MapPetNode*>(&node)));
}

// A reference that has become empty is not counted as open.
int PetState::UsedPetPlacements() const {
    return static_cast<int>(
        std::ranges::count_if(petPlacements, [](const Ref<MapPetNode>& node) { return node && node->IsOpened; }));
}

void MapPetNode::Describe(Description<MapPetNode>& d) {
    d.Base<MapNodeState>();
    d.Field("openingParticles", &MapPetNode::openingParticles);
    d.Field("openingSounds", &MapPetNode::openingSounds);
    d.Field("fluff", &MapPetNode::fluff);
    d.Field("animator", &MapPetNode::animator);
    d.Operation("OpenBox", &MapPetNode::OpenBox);
    d.Operation("ShowFluff", &MapPetNode::ShowFluff);
}

void MapPetNode::OnCreate() {
    // Without the map module there is no registry, and the box counts nothing.
    if (AdventureMapLevelSelector::Instance())
        if (const Ref<PetState> pets = PetState::Instance()) pets->RegisterPetNode(*this);
    // An animator that is already set wins; otherwise the children are searched, switched-off ones
    // included.
    if (!animator) animator = GetComponentInChildren<AnimationPlayer>(Inactive::Include);
    canClick = true;
}

// HasInstance is asked first because Instance would create a registry, or log an error, while the
// map is being taken down.
void MapPetNode::OnDestroy() {
    if (PetState::HasInstance()) PetState::Instance()->UnregisterPetNode(*this);
}

// Besides a box loaded as opened, a closed one that has no pet to give is turned into an opened
// one here, so a tap brings only the "already open" text. Its givenPetID stays 0. The saved state
// has to be loaded before this runs.
void MapPetNode::OnStart() {
    int owned = 0;
    if (!IsOpened && CanGivePets(PlayerHandler::CurrentPlayer().get(), owned)) {
        ShowFluff(true);
        return;
    }
    IsOpened = true;
    if (animator) animator->Play("AlreadyOpened");
    ShowFluff(false);
}

void MapPetNode::ShowFluff(bool shown) {
    if (fluff) fluff->SetActive(shown);
}

// Only talks: the box opens and gives its pet in OnConversationEnd, once the text is over.
void MapPetNode::OpenBox() {
    if (!canClick) return;
    if (IsOpened) {
        QuestTexts::DisplayQuestText(QuestTexts::GetRandomText("pets_GiftBoxAlreadyOpen"), {}, sceneObject, {});
        return;
    }
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    // Decides only which text is shown. A missing player or progress counts as owning no pet, and
    // both are tested before the inventory is reached.
    const bool ownsAPet = player && player->progress() &&
                          !PlayerInventory::Of(*player->progress())->GetCardsOfCategory(CardCategory::PETS).empty();
    // The callback holds a Ref instead of "this" and tests it, since the box may be gone by the
    // time the text ends.
    const Ref<MapPetNode> self(this);
    QuestTexts::DisplayQuestText(QuestTexts::GetRandomText(ownsAPet ? "pets_GiftBoxFound" : "pets_FirstGiftBoxFound"),
                                 {}, sceneObject, [self] {
                                     if (self) self->OnConversationEnd();
                                 });
}

// The box opens first and the pet is sought afterwards, so a box that fails to give one is open
// all the same.
void MapPetNode::OnConversationEnd() {
    ShowFluff(false);
    // Must come before the boxes are counted, so that the banner includes this one: with three
    // boxes and one opened earlier, it gets 2 of 3.
    IsOpened = true;
    if (animator) animator->Play("Open");
    // Taps are ignored for TAP_PAUSE, three seconds, while the box opens.
    canClick = false;
    CallAfter(TAP_PAUSE, [this] { canClick = true; });
    // The sounds start one after another, at 0.8, 1.0, 1.2 seconds and so on. Each callback holds
    // its own clip and does not touch the box; the sound engine is looked up only when the time
    // comes.
    for (size_t i = 0; i < openingSounds.size(); ++i)
        CallAfter(0.8 + 0.2 * static_cast<double>(i), [clip = openingSounds[i]] {
            if (clip && SoundEngine::HasInstance()) SoundEngine::Instance()->Play(clip);
        });
    if (openingParticles) openingParticles->Play();
    const Ref<PetState> pets = PetState::HasInstance() ? PetState::Instance() : nullptr;
    const int used = pets ? pets->UsedPetPlacements() : 0;
    const int total = pets ? pets->TotalPetPlacements() : 0;
    // Without the map module the banner opens with no picture and no pet is given.
    if (!AdventureMapLevelSelector::HasInstance()) {
        PetBannerPopup::Open(BANNER_DELAY, nullptr, used, total);
        return;
    }
    // From here on a failed check logs an error and returns, and no banner opens.
    if (!HasAny(GameSettings::cardSettings.availableCardCategories, CardCategory::PETS)) {
        Log::Error("Pets are not enabled in this game! (PETS card category)");
        return;
    }
    if (PlayerPets::Instance().Count() == 0) {
        Log::Error("No pet assets available!");
        return;
    }
    CardInfo chosen;
    if (!GiveRandomPet(chosen)) {
        Log::Error("Could not give a new pet");
        return;
    }
    givenPetID = chosen.prefabID;
    const Ref<Card> card = CardsMap::Instance().GetCard(chosen.prefabID);
    if (!card) {
        Log::Error("Didn't find pet card for {}", chosen.name);
        return;
    }
    // A child without a pet yet takes the new one along at once; another one waits in the inventory.
    if (PlayerPets::CurrentPlayerPetID() == 0) card->Use();
    PetBannerPopup::Open(BANNER_DELAY, card->GetPictureOrOverride(), used, total);
    // Comes after card->Use(), so that the module handles the pet chosen just now. Save is last,
    // to take in the opened box and its givenPetID.
    if (AdventureMapLevelSelector* module = AdventureMapLevelSelector::Instance()) {
        module->HandlePlayerPet();
        module->Save();
    }
}

// With prices 100, 50 and 10 the raw weights are 0.1, 0.6 and 1.0, in sum 1.7, which makes chances
// of about 0.06, 0.35 and 0.59. Taking the share from 1.1 and not from 1 leaves the dearest pet a
// small chance instead of none.
std::vector<float> MapPetNode::PetWeights(const std::vector<CardInfo>& candidates) {
    int32_t dearest = 0;
    for (const CardInfo& card : candidates)
        dearest = std::max(dearest, card.price);
    std::vector<float> weights;
    float sum = 0;
    for (const CardInfo& card : candidates) {
        // Free pets all alike weigh as much as the cheapest would.
        weights.push_back(dearest > 0 ? 1.1f - static_cast<float>(card.price) / static_cast<float>(dearest) : 1.0f);
        sum += weights.back();
    }
    // Brings the sum to 1, as GiveRandomPet compares the running total with one random draw. An
    // empty list skips the loop, so nothing is divided by zero.
    for (float& weight : weights)
        weight /= sum;
    return weights;
}

// "chosen" is written only once there is a candidate; on false the caller must not use it.
bool MapPetNode::GiveRandomPet(CardInfo& chosen) {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    if (!player || !player->progress()) return false;
    const auto inventory = PlayerInventory::Of(*player->progress());
    const std::vector<CardInfo> owned = inventory->GetCardsOfCategory(CardCategory::PETS);
    if (static_cast<int>(owned.size()) >= PlayerPets::Instance().Count()) {
        Log::Error("The player has {} pets of {}, none to give", owned.size(), PlayerPets::Instance().Count());
        return false;
    }
    std::vector<CardInfo> candidates;
    // Candidates are pet cards whose prefabID the player does not own yet, kept in the list's
    // order so that each weight matches its card by index.
    for (const CardInfo& card : CardsMap::Instance().GetFilteredCardInfoList())
        if (card.cardCategory == CardCategory::PETS &&
            std::ranges::none_of(owned, [&](const CardInfo& mine) { return mine.prefabID == card.prefabID; }))
            candidates.push_back(card);
    if (candidates.empty()) {
        Log::Error("Should have pets to give here, but don't!");
        return false;
    }
    const std::vector<float> weights = PetWeights(candidates);
    const float r = Random::Value();
    float running = 0;
    // Rounding may leave the sum a hair below the draw: the last candidate then.
    chosen = candidates.back();
    // The first candidate whose running total reaches the draw is taken. With chances 0.06, 0.35
    // and 0.59 and a draw of 0.3, the totals go 0.06, 0.41, and the second one wins.
    for (size_t i = 0; i < candidates.size(); ++i) {
        running += weights[i];
        if (running >= r) {
            chosen = candidates[i];
            break;
        }
    }
    inventory->AddCard(chosen);
    // Set again after AddCard, so that the progress holds the inventory with the new pet in it.
    player->progress()->SetSetting(ProgressID::playerInventory, inventory);
    return true;
}

// Writes a zero byte, the opened flag and, for an opened box only, the pet's ID. DeserializeBytes
// must read in the same order and under the same condition.
std::optional<Bytes> MapPetNode::SerializeBytes() {
    ByteWriter writer;
    writer.WriteByte(0);
    writer.WriteBool(IsOpened);
    if (IsOpened) writer.WriteInt32(givenPetID);
    return std::move(writer.bytes);
}

// The first byte is read only to step over it. The ID is reset at the start, so a closed box does
// not keep one from before.
void MapPetNode::DeserializeBytes(ByteSpan bytes) {
    givenPetID = 0;
    ByteReader reader(bytes);
    reader.ReadByte();
    IsOpened = reader.ReadBool();
    if (IsOpened) givenPetID = reader.ReadInt32();
}

void PlayerPet::Describe(Description<PlayerPet>& d) {
    d.Base<SaveableScript>();
    d.Field("petBehaviour", &PlayerPet::petBehaviour);
    d.Field("PetCardID", &PlayerPet::PetCardID);
}

// The newest pet takes over the reference, unlike in PetState, where the first one stays. The
// check in OnDestroy then keeps an older pet's end from clearing the newer one.
void PlayerPet::OnCreate() {
    instance = Ref<PlayerPet>(this);
}

void PlayerPet::OnStart() {
    StartRoutine(StartFollowing());
}

void PlayerPet::OnDestroy() {
    if (instance.Get() == this) instance = {};
}

Routine PlayerPet::StartFollowing() {
    // A frame later the map's figure and a loaded card are in place.
    co_await NextFrame();
    // Compared after the wait, so a change of the current pet made during that frame still counts.
    // PetCardID must be loaded by then.
    if (PlayerPets::CurrentPlayerPetID() == PetCardID && petBehaviour) petBehaviour->FollowAvatar();
}

std::optional<Bytes> PlayerPet::SerializeBytes() {
    ByteWriter writer;
    writer.WriteByte(SAVE_VERSION);
    writer.WriteInt32(PetCardID);
    return std::move(writer.bytes);
}

// The version byte is skipped, not compared, so a change of layout would need a branch here as
// well as a new SAVE_VERSION.
void PlayerPet::DeserializeBytes(ByteSpan bytes) {
    ByteReader reader(bytes);
    reader.ReadByte();
    PetCardID = reader.ReadInt32();
}

}
