/*
 * Maps each supported adaptation type to a function that makes an adaptation of the matching
 * class. A caller gets that function from GetAdaptationClass and calls it whenever it needs a new
 * object, so nothing is built by the lookup itself. The table is a constant filled during static
 * initialisation, so static initialisers in other source files must not rely on it. A new type
 * needs its header included here and a row in the table; if a type had two rows, the first would
 * win without any error.
 */
#include "adaptation/AdaptationFinder.h"

#include "adaptation/dimension/DimensionAdaptation.h"
#include "adaptation/generaldimension/GeneralDimensionAdaptation.h"
#include "adaptation/letters/LetterAdaptation.h"
#include "adaptation/spelling/DravikAdaptation.h"
#include "adaptation/tasks/AuditoryDetectionAdaptation.h"
#include "adaptation/tasks/AuditoryDurationAdaptation.h"
#include "adaptation/tasks/AuditoryDurationWritingAdaptation.h"
#include "adaptation/tasks/CategoryAdaptation.h"
#include "adaptation/tasks/CookingGameAdaptation.h"
#include "adaptation/tasks/FlashingWordsAdaptation.h"
#include "adaptation/tasks/FreestyleFormingAdaptation.h"
#include "adaptation/tasks/GroupedSetsAdaptation.h"
#include "adaptation/tasks/JoinDemoAdaptation.h"
#include "adaptation/tasks/LetterSoundTestAdaptation.h"
#include "adaptation/tasks/MemoryGameAdaptation.h"
#include "adaptation/tasks/MemorySpanTaskAdaptation.h"
#include "adaptation/tasks/PictureLocationGameAdaptation.h"
#include "adaptation/tasks/PictureMatchingAdaptation.h"
#include "adaptation/tasks/PimoraFluencyAdaptation.h"
#include "adaptation/tasks/PimoraSynonymAdaptation.h"
#include "adaptation/tasks/PimoraWordAdaptation.h"
#include "adaptation/tasks/PseudoRandomAdaptation.h"
#include "adaptation/tasks/RandomTestAdaptation.h"
#include "adaptation/tasks/SentenceAdaptation.h"
#include "adaptation/tasks/SentenceFormingAdaptation.h"
#include "adaptation/tasks/SoundAssemblyAdaptation.h"
#include "adaptation/tasks/StoryAdaptation.h"
#include "adaptation/tasks/TempleGameAdaptation.h"
#include "adaptation/tasks/VariableLengthLevelAdaptation.h"
#include "adaptation/tasks/WordFormingAdaptation.h"
#include "adaptation/tasks/WritingMissingPartAdaptation.h"

namespace WendraGame::AdaptationFinder {

namespace {

// Gives every class a maker with the same signature, so that plain function pointers to them fit
// in one table. The class must derive from AdaptationBase, be complete at this point and have a
// constructor that takes no arguments.
template <class Adaptation>
std::shared_ptr<AdaptationBase> Create() {
    // The shared pointer is created for the concrete class and then converted to the base, so it
    // still destroys the object as the class it was made for.
    return std::make_shared<Adaptation>();
}

/// One row for each type, in the order of the enumeration.
const std::map<AdaptationType, AdaptationClass> CLASSES{
    {AdaptationType::CategoryAdaptation, Create<CategoryAdaptation>},
    {AdaptationType::SentenceFormingAdaptation, Create<SentenceFormingAdaptation>},
    {AdaptationType::GroupedSetsAdaptation, Create<GroupedSetsAdaptation>},
    {AdaptationType::PseudoRandomAdaptation, Create<PseudoRandomAdaptation>},
    {AdaptationType::PictureLocationGame, Create<PictureLocationGameAdaptation>},
    {AdaptationType::TempleGameAdaptation, Create<TempleGameAdaptation>},
    {AdaptationType::WritingMissingPartAdaptation, Create<WritingMissingPartAdaptation>},
    {AdaptationType::AuditoryDurationWritingAdaptation, Create<AuditoryDurationWritingAdaptation>},
    {AdaptationType::FreestyleFormingAdaptation, Create<FreestyleFormingAdaptation>},
    {AdaptationType::AuditoryDurationAdaptation, Create<AuditoryDurationAdaptation>},
    {AdaptationType::SentenceAdaptation, Create<SentenceAdaptation>},
    {AdaptationType::RandomTestAdaptation, Create<RandomTestAdaptation>},
    {AdaptationType::PimoraWordAdaptation, Create<PimoraWordAdaptation>},
    {AdaptationType::PimoraSynonymAdaptation, Create<PimoraSynonymAdaptation>},
    {AdaptationType::PimoraFluencyAdaptation, Create<PimoraFluencyAdaptation>},
    {AdaptationType::LetterAdaptation, Create<LetterAdaptation>},
    {AdaptationType::DimensionAdaptation, Create<DimensionAdaptation>},
    {AdaptationType::LetterSoundTestAdaptation, Create<LetterSoundTestAdaptation>},
    {AdaptationType::StoryAdaptation, Create<StoryAdaptation>},
    {AdaptationType::WordFormingAdaptation, Create<WordFormingAdaptation>},
    {AdaptationType::PictureMatchingAdaptation, Create<PictureMatchingAdaptation>},
    {AdaptationType::SoundAssemblyAdaptation, Create<SoundAssemblyAdaptation>},
    {AdaptationType::MemorySpanTaskAdaptation, Create<MemorySpanTaskAdaptation>},
    {AdaptationType::DravikDimensionAdaptation, Create<DravikAdaptation>},
    {AdaptationType::MemoryGameAdaptation, Create<MemoryGameAdaptation>},
    {AdaptationType::GeneralDimensionAdaptation, Create<GeneralDimensionAdaptation>},
    {AdaptationType::VariableLengthLevelAdaptation, Create<VariableLengthLevelAdaptation>},
    {AdaptationType::FlashingWordsAdaptation, Create<FlashingWordsAdaptation>},
    {AdaptationType::CookingGameAdaptation, Create<CookingGameAdaptation>},
    {AdaptationType::StoryDemoAdaptation, Create<StoryDemoAdaptation>},
    {AdaptationType::JoinDemoAdaptation, Create<JoinDemoAdaptation>},
    {AdaptationType::AuditoryDetection, Create<AuditoryDetectionAdaptation>},
};

}

// Returns the maker and not an adaptation; each call of the maker gives a separate object. Type
// and class names do not always match, so go by the table: DravikDimensionAdaptation, for one,
// leads to DravikAdaptation.
AdaptationClass GetAdaptationClass(AdaptationType type) {
    // This test has to come first: UNDEFINED has no row either, and would otherwise be reported as
    // an unknown type.
    if (type == AdaptationType::UNDEFINED) throw InvalidOperationException("Cannot instantiate UNDEFINED adaptation");
    if (!HasAdaptationClass(type)) throw NotSupportedException(fmt::format("Unknown adaptation {}", type));
    // The test above makes sure that the row exists, so this lookup does not throw.
    return CLASSES.at(type);
}

// Lets a caller ask without having to catch exceptions. UNDEFINED gives false, like any other type
// without a row.
bool HasAdaptationClass(AdaptationType type) {
    return CLASSES.contains(type);
}

}
