/*
 * Picks the next levels for the current player and decides which levels the player may get.
 * FindNextPlayLevels tries the main stream first, then the first available level not yet passed,
 * then a random training level. The static helpers hold the availability rules and build offers,
 * turning one generic level into several copies that the module chooser fills in. GetNextPlayLevel
 * is virtual, so a subclass can change which level comes next and keep the rest.
 */
#include "content/choosers/DefaultLevelChooser.h"

#include "content/GameLevels.h"
#include "content/choosers/ChooserTools.h"
#include "content/choosers/GenericModuleChooser.h"
#include "content/params/ModuleParams.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "player/records/AnalysisData.h"
#include "shell/settings/GameSettings.h"
#include "shell/settings/LevelSelectionSettings.h"

namespace WendraGame {

using namespace ChooserTools;

namespace {

// Each entry is a prefix compared without regard to case, so one entry can shut out a whole group
// of levels whose names begin alike.
bool IsDisallowed(std::string_view levelName) {
    for (const std::string& prefix : Progress().GetSetting<std::vector<std::string>>(ProgressID::disallowedLevels)) {
        if (!Text::StartsWithIgnoreCase(levelName, prefix)) continue;
        Log::Info("{} not allowed. Skipping {}.", prefix, levelName);
        return true;
    }
    return false;
}

/// `limit` is a content type and the percentage of it that must be known: "Letters|50".
bool MeetsDimensionLimit(const GameLevel& level, const std::string& limit) {
    const std::vector<std::string> parts = Text::Split(limit, '|');
    const auto content = FindEnumMember<ContentType>(parts[0]);
    // The caller catches this, so a malformed limit ends up letting the level through.
    if (!content || parts.size() < 2) throw FormatException(fmt::format("Invalid dimension limit '{}'", limit));
    // A percentage that is not a number counts as 0.
    const int minimum = Format::TryParseInt(parts[1]).value_or(0);

    const auto& states = CurrentPlayer().analysisData()->DimensionAdaptationStates();
    // Without any recorded state nothing is known about the player, so the level is refused
    // whatever the minimum.
    if (states.empty()) return false;
    // The last state is the one that counts. For "Letters|50", a known percentage of 60 passes and
    // 40 is refused.
    const int known = states.back().dimensions.at(static_cast<size_t>(*content));
    if (known >= minimum) return true;
    Log::Info(" - level {} disallowed, dimension {} known percentage {} < {}", level.FullName(), *content, known,
              minimum);
    return false;
}

bool MeetsDimensionLimits(const GameLevel& level) {
    if (!level.settings || !level.moduleSettings().HasSetting(BaseModuleParams::DimensionLimit)) return true;
    try {
        const std::string limits = level.moduleSettings().GetModuleParam(BaseModuleParams::DimensionLimit, "");
        // Limits are separated by commas and all must be met. Checking stops at the first one that
        // is not, so a malformed limit after it is not looked at.
        return std::ranges::all_of(Text::Split(limits, ','),
                                   [&](const std::string& limit) { return MeetsDimensionLimit(level, limit); });
    } catch (const std::exception& error) {
        // A slip in the levels file must not lock a child out of the level.
        Log::Exception(error, level.FullName());
        return true;
    }
}

// Each entry is its own deep copy, so a module can be chosen for one without changing the others.
// A count of 0 or less gives an empty list.
LevelList Copies(const GameLevel& level, int count) {
    LevelList copies;
    for (int i = 0; i < count; ++i)
        copies.push_back(level.DeepCopy());
    return copies;
}

}

LevelList DefaultLevelChooser::FindNextPlayLevels(int preferredCount, IGenericModuleChooser& genericModuleChooser,
                                                  const LevelNames& restrictToLevels) {
    RejectRestriction(restrictToLevels);
    const GameLevels& levels = GameLevels::Instance();

    if (const std::string& mainStream = GameSettings::levelSelection->levelStreamName; !mainStream.empty()) {
        LevelList drawn = GetRandomLevelsFromStream(levels, mainStream, preferredCount);
        // An empty stream, or a preferred count of 0, falls through to the choice by order below.
        if (!drawn.empty()) {
            genericModuleChooser.ChooseGenericModules(drawn);
            return drawn;
        }
    }

    auto level = GetNextPlayLevel(levels);
    if (!level) level = GetRandomTrainingLevel();
    return Offer(level, preferredCount, genericModuleChooser);
}

std::shared_ptr<GameLevel> DefaultLevelChooser::GetNextPlayLevel(const GameLevels& levels) {
    return CopyOf(levels.GetFirstApplicableLevel(IsAvailableAndNotPassed));
}

LevelList DefaultLevelChooser::GetRandomLevelsFromStream(const GameLevels& gameLevels, std::string_view levelStreamName,
                                                         int preferredCount) {
    LevelList levels = gameLevels.CopyStream(levelStreamName)->streamLevels;
    Random::Shuffle(levels);
    // The lower bound of 0 matters because a negative count would turn into a huge size in resize.
    if (std::ssize(levels) > preferredCount) levels.resize(std::max(preferredCount, 0));
    // Three games wanted from a stream with a single generic level give three copies of it. The
    // caller still has to have their modules chosen.
    if (levels.size() == 1 && levels[0]->IsGeneric()) return Copies(*levels[0], preferredCount);
    return levels;
}

std::shared_ptr<GameLevel> DefaultLevelChooser::GetRandomTrainingLevel() {
    // This list is local, so erasing from it leaves the global level list as it was.
    LevelList levels = GameLevels::Instance().GetLevelList();
    std::erase_if(levels, [](const auto& level) {
        return !level->settings || level->analysisSettings().levelIntention != LevelIntention::LEVEL;
    });
    return levels.empty() ? nullptr : Random::Pick(levels)->DeepCopy();
}

bool DefaultLevelChooser::IsLevelAllowed(std::string_view levelName) {
    const auto level = GameLevels::Instance().GetLevel(levelName);
    // A name that matches no level is refused.
    return level && IsLevelAllowed(*level);
}

bool DefaultLevelChooser::IsLevelAllowed(const GameLevel& level) {
    return !IsDisallowed(level.FullName()) && MeetsDimensionLimits(level);
}

bool DefaultLevelChooser::IsAvailable(const GameLevel& level) {
    // The check for settings must come first, as the next condition dereferences them.
    return level.settings && !level.settings->inactive && IsLevelAllowed(level);
}

bool DefaultLevelChooser::IsAvailableAndNotPassed(const GameLevel& level) {
    return IsAvailable(level) && !IsPassed(level);
}

void DefaultLevelChooser::RejectRestriction(const LevelNames& restrictToLevels) {
    if (!restrictToLevels.empty()) throw NotSupportedException("restrictToLevels not implemented");
}

// A missing level gives an empty offer. A level that is not generic is offered once, however many
// were wanted, since copies of it would all be the same game.
LevelList DefaultLevelChooser::Offer(std::shared_ptr<GameLevel> level, int preferredCount,
                                     IGenericModuleChooser& genericModuleChooser) {
    if (!level) return {};
    if (!level->IsGeneric()) return {level};
    // A generic level is still offered once when the count is 0 or less.
    if (preferredCount <= 1) {
        genericModuleChooser.ChooseGenericModule(*level);
        return {level};
    }
    LevelList games = Copies(*level, preferredCount);
    genericModuleChooser.ChooseGenericModules(games);
    return games;
}

LevelList DefaultLevelChooser::OfferWithStory(std::shared_ptr<GameLevel> level, std::string_view storyStreamName,
                                              int preferredCount, IGenericModuleChooser& genericModuleChooser) {
    const LevelList stories = GameLevels::Instance().CopyStream(storyStreamName)->streamLevels;
    // Without a story no place needs to be kept free, so the full count goes to the level.
    if (stories.empty()) return Offer(level, preferredCount, genericModuleChooser);

    // Keeps one place for the story: with a count of 3, a generic level gives two games and the
    // story comes third.
    LevelList offer = Offer(level, preferredCount - 1, genericModuleChooser);
    // Added after the modules are chosen, so the module chooser does not touch the story.
    offer.push_back(stories.front());
    return offer;
}

}
