/*
 * Takes one demonstration after another out of a level's settings and turns each into a level that
 * can be played. GetDemoLevel first strips sounds that nothing follows, then tries the sequence,
 * the single demo level and the join text, in that order. What it takes is removed from the
 * settings it was given, so repeated calls move forward, and a caller who needs those settings
 * intact must pass a copy. Join demonstrations are built as new levels, while named ones are
 * copied from GameLevels.
 */
#include "ingame/DemoParser.h"

#include "content/GameLevels.h"
#include "core/run/Game.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"

namespace WendraGame::DemoParser {
namespace {

constexpr char LEVEL_MARK = '#';
constexpr char SOUND_MARK = '$';
constexpr char JOIN_MARK = '@';

std::vector<std::string> Tokens(const std::string& sequence) {
    std::vector<std::string> tokens = Text::Split(sequence, '|');
    for (std::string& token : tokens)
        token = Text::Trim(token);
    return tokens;
}

// The copy lets TakeFromSequence set instruction sounds without changing the level that GameLevels
// holds.
std::shared_ptr<GameLevel> CopyOfLevel(const std::string& name) {
    const std::shared_ptr<GameLevel> level = GameLevels::Instance().GetLevel(name);
    return level ? level->DeepCopy() : nullptr;
}

/// The first demonstration of a sequence: either join items or a level with its sounds.
struct SequenceStep {
    std::vector<std::string> joinItems;
    std::string levelName;
    std::vector<std::string> sounds;
    // Counts the tokens up to and including the last one taken for this demonstration, so sounds
    // read after it stay in the sequence.
    int tokensUsed = 0;
};

// Gathers neighbouring "@" tokens into one join demonstration, but takes only one "#" level. From
// "@a|$s|#L" it uses one token and leaves "$s|#L", so the sound still precedes its level on the
// next call.
SequenceStep ReadStep(const std::vector<std::string>& tokens) {
    SequenceStep step;
    for (int index = 0; index < std::ssize(tokens); ++index) {
        const std::string& token = tokens[index];
        if (token.starts_with(SOUND_MARK)) {
            step.sounds.push_back(token.substr(1));
        } else if (token.starts_with(JOIN_MARK)) {
            std::string item;
            // The exchange empties the list, so a sound goes with one item only: "$s|@Hi|@Yo"
            // gives the items "$s,Hi" and "Yo".
            for (const std::string& sound : std::exchange(step.sounds, {}))
                item += SOUND_MARK + sound + ",";
            step.joinItems.push_back(item + token.substr(1));
            step.tokensUsed = index + 1;
        } else if (token.starts_with(LEVEL_MARK)) {
            if (step.joinItems.empty()) {
                step.levelName = token.substr(1);
                step.tokensUsed = index + 1;
            }
            break;
        } else {
            throw ArgumentException("Parse error in demosequence element: invalid token '" + token + "'");
        }
    }
    return step;
}

std::shared_ptr<GameLevel> TakeFromSequence(GameLevel& level) {
    std::string& sequence = level.settings->demoSettings.demoSequence;
    const std::vector<std::string> tokens = Tokens(sequence);
    const SequenceStep step = ReadStep(tokens);
    // Written back before the level is looked up, so a name that does not exist is used up too.
    sequence = Text::Join("|", {tokens.begin() + step.tokensUsed, tokens.end()});

    if (!step.joinItems.empty()) {
        const std::string joinText = Text::Join("|", step.joinItems);
        if (Game::IsDebugBuild) Log::Info("Add join demos: {}", joinText);
        return CreateJoinDemo(level, joinText, {});
    }
    std::shared_ptr<GameLevel> demo = CopyOfLevel(step.levelName);
    if (demo) demo->settings->instructionSettings.instructionSounds = Text::Join(",", step.sounds);
    return demo;
}

}

void DropTrailingSounds(GameLevel& level) {
    std::string& sequence = level.settings->demoSettings.demoSequence;
    std::vector<std::string> tokens = Tokens(sequence);
    while (!tokens.empty() && tokens.back().starts_with(SOUND_MARK))
        tokens.pop_back();
    sequence = Text::Join("|", tokens);
}

std::shared_ptr<GameLevel> GetDemoLevel(GameLevel& level) {
    DropTrailingSounds(level);
    LevelSettings::DemoSettings& demos = level.settings->demoSettings;
    if (!demos.demoSequence.empty()) return TakeFromSequence(level);

    if (!demos.demoLevel.empty()) {
        if (Game::IsDebugBuild) Log::Info("Add demo level: {}", demos.demoLevel);
        return CopyOfLevel(std::exchange(demos.demoLevel, {}));
    }
    if (demos.joinDemo.empty()) throw InvalidOperationException("No demo defined");
    if (Game::IsDebugBuild) Log::Info("Add join demo: {}", demos.joinDemo);
    return CreateJoinDemo(level, std::exchange(demos.joinDemo, {}), demos.demoInstructions);
}

std::shared_ptr<GameLevel> CreateJoinDemo(const GameLevel& level, const std::string& joinDemo,
                                          const std::string& instructions) {
    auto demo = std::make_shared<GameLevel>("JoinDemo");
    demo->settings->trialSettings.soundFolder = level.settings->trialSettings.soundFolder;
    demo->settings->itemSettings.font = level.settings->itemSettings.font;
    demo->AddContentRawData(joinDemo);
    demo->settings->instructionSettings.instructionSounds = instructions;
    return demo;
}

}
