#include "ingame/IngameModuleFinder.h"

#include "engine/base/Exceptions.h"

#include <algorithm>

namespace WendraGame::IngameModuleFinder {
namespace {

struct GameKind {
    IngameModule kind;
    SceneName scene;
    /// Empty where the class is named like the scene.
    std::string_view className = {};
};

constexpr GameKind GAME_KINDS[] = {
    {IngameModule::ClassicGame, SceneName::ClassicGame},
    {IngameModule::PlainClassicGame, SceneName::PlainClassicGame, "ClassicGame"},
    {IngameModule::WordFormingGame, SceneName::BaseWritingGame},
    {IngameModule::PirateGame, SceneName::PirateGame},
    {IngameModule::LadderGameClassic, SceneName::LadderGame},
    {IngameModule::LadderGameModern, SceneName::LadderGame},
    {IngameModule::StoryGame, SceneName::StoryGame},
    {IngameModule::FrogGame, SceneName::FrogGame},
    {IngameModule::LetterSoundTest, SceneName::LetterSoundTest},
    {IngameModule::ShootingRangeGame, SceneName::ShootingRangeGame},
    {IngameModule::BaseWritingGame, SceneName::BaseWritingGame},
    {IngameModule::FlowGame, SceneName::FlowGame},
    {IngameModule::DiggingGame, SceneName::DiggingGame},
    {IngameModule::StarGame, SceneName::StarGame},
    {IngameModule::BalloonGameClassic, SceneName::BalloonGame},
    {IngameModule::BalloonGameContinuous, SceneName::BalloonGame},
    {IngameModule::JoinDemo, SceneName::JoinDemo},
    {IngameModule::StoryDemo, SceneName::StoryGame},
    {IngameModule::AuditoryDetection, SceneName::AuditoryDetection},
    {IngameModule::QuizGame, SceneName::QuizGame},
    {IngameModule::PhonologyTest, SceneName::PhonologyTest},
    {IngameModule::PhonologyTestLarge, SceneName::PhonologyTestLarge},
    {IngameModule::FluencyTest, SceneName::QuestionnaireGame},
    {IngameModule::MemoryTaskColours, SceneName::MemoryTaskColours},
    {IngameModule::SentenceForming, SceneName::SentenceForming},
    {IngameModule::LetterSoundTestGrouped, SceneName::LetterSoundTest},
    {IngameModule::SelectionDemo, SceneName::SelectionDemo},
    {IngameModule::SegmentationTask, SceneName::SegmentationTask},
    {IngameModule::SectionPicking, SceneName::SectionPicking},
    {IngameModule::DialogueGame, SceneName::DialogueGame},
    {IngameModule::FlashlightGame, SceneName::FlashlightGame},
    {IngameModule::FlashingTextGame, SceneName::FlashingTextGame},
    {IngameModule::PictureMatchingGame, SceneName::PictureMatchingGame},
    {IngameModule::Karaoke, SceneName::Karaoke},
    {IngameModule::FreestyleForming, SceneName::FreestyleForming},
    {IngameModule::MinimalPairDemo, SceneName::MinimalPairDemo},
    {IngameModule::MicrophoneRecorderGame, SceneName::MicrophoneRecorderGame},
    {IngameModule::TempleGame, SceneName::TempleGame},
    {IngameModule::PictureLocationGame, SceneName::PictureLocationGame},
    {IngameModule::AdventureMapLevelSelector, SceneName::AdventureMapLevelSelector},
    {IngameModule::FlashingWordsGame, SceneName::FlashingWordsGame},
    {IngameModule::BubbleGame, SceneName::BubbleGame},
    {IngameModule::SoundAssemblyGame, SceneName::SoundAssemblyGame},
    {IngameModule::MemoryGame, SceneName::MemoryGame},
    {IngameModule::LetterTracingGame, SceneName::LetterTracingGame},
    {IngameModule::HurdlingGame, SceneName::HurdlingGame},
    {IngameModule::PictureIdentificationGame, SceneName::PictureIdentificationGame},
    {IngameModule::WordJoining, SceneName::WordJoining},
    {IngameModule::CookingGame, SceneName::CookingGame},
    {IngameModule::ClimbingGame, SceneName::ClimbingGame},
    {IngameModule::PhonologyTaskUI, SceneName::PhonologyTaskUI},
    {IngameModule::TrainGame, SceneName::TrainGame},
};

const GameKind& Find(IngameModule type) {
    if (type == IngameModule::Generic) throw InvalidOperationException("Cannot instantiate Generic module");
    const auto found = std::ranges::find(GAME_KINDS, type, &GameKind::kind);
    if (found == std::end(GAME_KINDS)) throw NotSupportedException("Unknown module type " + EnumName(type));
    return *found;
}

}

SceneName GetGameModuleScene(IngameModule type) {
    return Find(type).scene;
}

std::string GetGameModuleType(IngameModule type) {
    const GameKind& game = Find(type);
    return game.className.empty() ? EnumName(game.scene) : std::string(game.className);
}

}
