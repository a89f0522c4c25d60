#pragma once

#include "adventuremap/MapNodes.h"
#include "adventuremap/pets/PetBehaviours.h"
#include "engine/audio/AudioClip.h"

#include <vector>

namespace WendraGame {

class AnimationPlayer;
class ParticleSystem;
struct CardInfo;

class MapPetNode;

/// The gift boxes of the loaded map, so that a box can say how many of them are open. It sits on the map module's
/// object and lives as long as the module.
class PetState : public Component {
public:
    static void Describe(Description<PetState>& d);

    /// Taken from or added to the map module; none, with an error, without the module.
    static Ref<PetState> Instance();
    static bool HasInstance() { return static_cast<bool>(instance); }

    void RegisterPetNode(MapPetNode& node);
    void UnregisterPetNode(const MapPetNode& node);
    int UsedPetPlacements() const;
    int TotalPetPlacements() const { return static_cast<int>(petPlacements.size()); }

    std::vector<Ref<MapPetNode>> petPlacements;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static inline Ref<PetState> instance;
};

/// A gift box on the map. Tapped, it has a word with the child, opens with a burst, and gives a pet the child has
/// not got yet; a banner shows the pet. It stays open for good.
class MapPetNode : public MapNodeState, public IPathBlockingObject {
public:
    static constexpr float BANNER_DELAY = 1.9f;
    static constexpr float TAP_PAUSE = 3;

    static void Describe(Description<MapPetNode>& d);

    NodeType Type() const override { return NodeType::PetSurpriseNode; }
    bool PostponeLevelCreation() const override { return IsOpened; }
    void UnblockPath() override {}
    bool BlocksPathUntilActivated() const override { return false; }

    bool NeedsToSave() const override { return true; }
    std::optional<Bytes> SerializeBytes() override;
    void DeserializeBytes(ByteSpan bytes) override;

    void OpenBox();
    void OnConversationEnd();
    void ShowFluff(bool shown);
    /// Puts a pet the player does not own into the inventory, the cheaper ones more often.
    static bool GiveRandomPet(CardInfo& chosen);
    /// The candidates' chances, in catalogue order: 1.1 less each price's share of the dearest.
    static std::vector<float> PetWeights(const std::vector<CardInfo>& candidates);

    Ref<ParticleSystem> openingParticles;
    std::vector<AudioClipPtr> openingSounds;
    Ref<SceneObject> fluff;
    Ref<AnimationPlayer> animator;
    int32_t givenPetID = 0;
    bool canClick = true;
    bool IsOpened = false;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
};

/// The child's pet on the map. Its behaviour, configured on the template, flies or walks it after the figure while
/// it is the child's current pet; a pet whose card is no longer current stays where it is.
class PlayerPet : public SaveableScript {
public:
    static constexpr std::string_view TEMPLATE_FOLDER = "PetAssets/Prefabs/";
    static constexpr uint8_t SAVE_VERSION = 0;

    static void Describe(Description<PlayerPet>& d);
    static Ref<PlayerPet> Instance() { return instance; }
    static bool HasInstance() { return static_cast<bool>(instance); }

    std::optional<Bytes> SerializeBytes() override;
    void DeserializeBytes(ByteSpan bytes) override;

    Ref<BasePetBehaviour> petBehaviour;
    int32_t PetCardID = 0;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Routine StartFollowing();

    static inline Ref<PlayerPet> instance;
};

}
