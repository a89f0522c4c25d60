/*
 * Answers which parameters a game or an adaptation accepts, and which value type belongs to a
 * parameter. Games are looked up in their descriptors and then in a table for the kinds without
 * one, while adaptations have a single table. Both tables are compile-time constants, so the
 * lookups here change no state. A caller fetches a set, finds a key in it by name and then asks
 * for the key's type, as the override lists of a level do.
 */
#include "content/params/ParamsMappers.h"

#include "content/games/GameDescriptor.h"
#include "content/params/AdaptationParams.h"
#include "content/params/ModuleParams.h"
#include "engine/base/Exceptions.h"

#include <algorithm>

namespace WendraGame {

namespace {

// One table row that ties an owner to its parameters. The member name `params` matters:
// AnyDeclares reads it from these rows and from game descriptors alike.
template <class Owner>
struct OwnedParams {
    Owner owner;
    ParamSet params;
};

// The whole set that `E` declares, as a constant that the table rows below can hold.
template <class E>
constexpr ParamSet ALL = DeclaredParams(E{});

/// The kinds whose game is not written yet. A written game names its parameters in its descriptor.
constexpr OwnedParams<IngameModule> UNWRITTEN_GAME_PARAMS[] = {
    {IngameModule::StoryGame, ALL<StoryGameParams>},
    {IngameModule::StoryDemo, ALL<StoryGameParams>},
    {IngameModule::FlashingTextGame, ALL<FlashingTextGameParams>},
    {IngameModule::FlashingWordsGame, ALL<FlashingWordsGameParams>},
    {IngameModule::BubbleGame, ALL<BubbleGameParams>},
};

// An adaptation without a row here counts as having no parameters: ParamsOf then returns an empty
// set.
constexpr OwnedParams<AdaptationType> ADAPTATION_PARAMS[] = {
    {AdaptationType::CategoryAdaptation, ALL<CategoryAdaptationParams>},
    {AdaptationType::SentenceFormingAdaptation, ALL<SentenceFormingAdaptationParams>},
    {AdaptationType::GroupedSetsAdaptation, ALL<GroupedSetsAdaptationParams>},
    {AdaptationType::PseudoRandomAdaptation, ALL<PseudoRandomAdaptationParams>},
    {AdaptationType::TempleGameAdaptation, ALL<TempleGameAdaptationParams>},
    {AdaptationType::FlashingWordsAdaptation, ALL<FlashingWordsAdaptationParams>},
    {AdaptationType::WritingMissingPartAdaptation, ALL<WritingMissingPartAdaptationParams>},
    {AdaptationType::AuditoryDurationWritingAdaptation, ALL<AuditoryDurationWritingAdaptationParams>},
    {AdaptationType::FreestyleFormingAdaptation, ALL<FreestyleFormingAdaptationParams>},
    {AdaptationType::SentenceAdaptation, ALL<SentenceAdaptationParams>},
    {AdaptationType::PimoraWordAdaptation, ALL<PimoraWordAdaptationParams>},
    {AdaptationType::AuditoryDetection, ALL<AuditoryDetectionAdaptationParams>},
    {AdaptationType::LetterAdaptation, ALL<LetterAdaptationParams>},
    {AdaptationType::LetterSoundTestAdaptation, ALL<LetterSoundTestAdaptationParams>},
    {AdaptationType::DimensionAdaptation, ALL<DimensionAdaptationParams>},
    {AdaptationType::WordFormingAdaptation, ALL<WordFormingAdaptationParams>},
    {AdaptationType::PictureMatchingAdaptation, ALL<PictureMatchingAdaptationParams>},
    {AdaptationType::MemorySpanTaskAdaptation, ALL<MemorySpanTaskAdaptationParams>},
    {AdaptationType::DravikDimensionAdaptation, ALL<DravikAdaptationParams>},
    {AdaptationType::SoundAssemblyAdaptation, ALL<SoundAssemblyAdaptationParams>},
    {AdaptationType::MemoryGameAdaptation, ALL<MemoryGameAdaptationParams>},
    {AdaptationType::CookingGameAdaptation, ALL<CookingGameAdaptationParams>},
    {AdaptationType::GeneralDimensionAdaptation, ALL<GeneralDimensionAdaptationParams>},
};

// Searches by name but compares whole keys, because two sets may each declare a parameter of the
// same name. An absent name gives an empty optional, which equals no key.
bool Declares(ParamSet params, ParamKey key) {
    return ParamKey::Find(params, key.Name()) == key;
}

bool AnyDeclares(const auto& table, ParamKey key) {
    return std::ranges::any_of(table, [&](const auto& row) { return Declares(row.params, key); });
}

ParamSet ParamsOf(const auto& table, auto owner) {
    for (const auto& row : table) {
        if (row.owner == owner) return row.params;
    }
    return {};
}

}

ParamSet ModuleParamsMapper::GetParams(IngameModule gameModule) {
    if (gameModule == IngameModule::Generic) throw InvalidOperationException("Cannot instantiate Generic module");
    if (!IsDefined(gameModule)) throw NotSupportedException(fmt::format("Unknown game module {}", gameModule));
    // The descriptor wins, so a table row for a kind that also has a descriptor would be ignored
    // here.
    if (const GameDescriptor* game = GameDescriptors::FindGame(gameModule)) return game->params;
    return ParamsOf(UNWRITTEN_GAME_PARAMS, gameModule);
}

const ParamType& ModuleParamsMapper::GetExpectedType(ParamKey key) {
    // The sets serve as a membership test, since the type comes from the key itself. The common
    // parameters are tested on their own because GetParams leaves them out.
    if (Declares(ALL<BaseModuleParams>, key) || AnyDeclares(UNWRITTEN_GAME_PARAMS, key) ||
        AnyDeclares(GameDescriptors::All(), key)) {
        return key.ValueType();
    }
    throw Exception(fmt::format("{} not mapped - does the module class have ModuleParams enum with the Types "
                                "specified with a template attribute?",
                                key.Name()));
}

ParamSet AdaptationParamsMapper::GetParams(AdaptationType adaptation) {
    if (adaptation == AdaptationType::UNDEFINED) {
        throw InvalidOperationException("Cannot instantiate UNDEFINED adaptation");
    }
    if (!IsDefined(adaptation)) throw NotSupportedException(fmt::format("Unknown adaptation type {}", adaptation));
    return ParamsOf(ADAPTATION_PARAMS, adaptation);
}

const ParamType& AdaptationParamsMapper::GetExpectedType(ParamKey key) {
    if (AnyDeclares(ADAPTATION_PARAMS, key)) return key.ValueType();
    throw Exception(fmt::format("{} not mapped - does the adaptation class have AdaptationParams enum with the Types "
                                "specified with a template attribute?",
                                key.Name()));
}

std::optional<ParamKey> AdaptationParamsMapper::FindAnyParam(std::string_view name) {
    // Table order decides when several adaptations share a name, so moving rows can change which
    // key, and with it which value type, comes back.
    for (const auto& row : ADAPTATION_PARAMS) {
        if (const auto key = ParamKey::Find(row.params, name)) return key;
    }
    return std::nullopt;
}

}
