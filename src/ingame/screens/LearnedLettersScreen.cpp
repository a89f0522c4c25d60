/*
 * Builds a tile for each letter of the configured alphabet and marks it from the stored knowledge
 * and the newest logged answers. OnStart settles the letter case and calls Show, and ChangeCase
 * calls Show again, so everything the tiles depend on is rebuilt there. Show fills
 * letterPerformance before it creates tiles, because TroubleWith looks up each unknown letter in
 * it. Later taps read the same table through GetPerformance, without going back to the logs. The
 * case setting and the list of new letters are static and so exist without an open screen.
 */
#include "ingame/screens/LearnedLettersScreen.h"

#include "adaptation/PlayerKnowledge.h"
#include "content/ProgressCounters.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Description.h"
#include "ingame/GameHandler.h"
#include "ingame/screens/LearnedLetter.h"
#include "ingame/screens/ProgressFeedbackModule.h"
#include "player/PlayerHandler.h"
#include "player/logs/MiniLogs.h"
#include "player/records/PlayerProgress.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

WENDRA_COMPONENT(LearnedLettersScreen);

namespace {

// Only this many of the newest answered trials count for a letter, so old mistakes drop out as the
// player improves.
constexpr int TRIALS_PER_LETTER = 51;

float ErrorRate(const LetterPerformance& performance) {
    // A letter without trials counts as faultless, which also avoids dividing by zero. 3 wrong in
    // 12 trials give 0.25.
    if (performance.trialCount == 0) return 0;
    return static_cast<float>(performance.wrongCount) / static_cast<float>(performance.trialCount);
}

float KnowledgeInAnyCase(const std::string& letter) {
    return std::max(PlayerKnowledge::GetItemKnowledge(Text::ToUpper(letter)),
                    PlayerKnowledge::GetItemKnowledge(Text::ToLower(letter)));
}

/// The columns and rows that hold that many cells in the area, as nearly square as they can be.
Vec2 GridFor(float count, Vec2 area) {
    // Square cells would need this fractional grid. For 29 cells in an area of 1000 by 500 it is
    // about 7.6 columns by 3.8 rows.
    const float columns = area.x * std::sqrt(count / (area.x * area.y));
    const float rows = count / columns;
    // The side that is nearer to its next whole number is rounded up, and the other is worked out
    // anew from the count, so that the grid still holds every cell. In the example 3.8 rows become
    // 4, and 29 / 4 gives 8 columns.
    if (std::ceil(columns) - columns < std::ceil(rows) - rows)
        return {std::ceil(columns), std::ceil(count / std::ceil(columns))};
    return {std::ceil(count / std::ceil(rows)), std::ceil(rows)};
}

}

void LearnedLettersScreen::Describe(Description<LearnedLettersScreen>& d) {
    d.Base<GameModule>();
    d.Field("letterTemplate", &LearnedLettersScreen::letterTemplate);
    d.Field("learnedLetterEffectTemplate", &LearnedLettersScreen::learnedLetterEffectTemplate);
    d.Field("LettersList", &LearnedLettersScreen::LettersList);
    d.Field("backgroundButton", &LearnedLettersScreen::backgroundButton);
    d.Field("testMode", &LearnedLettersScreen::testMode);
    d.Operation("BackgroundClicked", &LearnedLettersScreen::BackgroundClicked);
    d.Operation("ChangeCase", &LearnedLettersScreen::ChangeCase);
}

int LearnedLettersScreen::GetLettersKnownInAnyCase() {
    // Needs no open screen, as it reads only the settings and the stored knowledge.
    // ProgressFeedbackModule takes the value of its letters bar from here.
    const auto isKnown = [](const std::string& letter) { return KnowledgeInAnyCase(letter) > LETTER_KNOWN_THRESHOLD; };
    return static_cast<int>(std::ranges::count_if(GameSettings::generalSettings.letterScreenLetters, isKnown));
}

int LearnedLettersScreen::CountDistractorRequiredTries(const ProtoItemDistractorKnowledge& knowledge,
                                                       const std::string& distractor) {
    const auto* data = knowledge.distractorData.TryGet(distractor);
    // Both the lookup and the entry it finds can be empty. A distractor without a record needs no
    // tries.
    if (!data || !*data) return 0;
    const int chosen = (*data)->timesWronglySelected;
    const int passedOver = (*data)->timesAppearedInAllTrials - chosen;
    // Chosen 3 times in 5 appearances means passed over twice, so 2 * 3 + 1 - 2 = 5 more are
    // needed, which makes 7 against 3. A distractor that was never chosen needs to be passed over
    // once.
    return std::max(0, 2 * chosen + 1 - passedOver);
}

std::string LearnedLettersScreen::HandleLetterCase(const std::string& letter) {
    return HandleCase(letter, letterCaseSetting == ItemCase::Automatic ? ItemCase::UpperCase : letterCaseSetting);
}

std::string LearnedLettersScreen::FilterLetterCase(const std::string& letter) {
    // While one case is set, the letter stays as it is, so a logged "a" does not count for the
    // tile "A". Otherwise both are folded into the capital and share one record.
    const bool oneCase = letterCaseSetting == ItemCase::LowerCase || letterCaseSetting == ItemCase::UpperCase;
    return oneCase ? letter : Text::ToUpper(letter);
}

void LearnedLettersScreen::OnStart() {
    const ItemCase playersCase = PlayerHandler::CurrentPlayer()->progress()->GetLetterCase();
    // A player's fixed case wins at each opening. If the player's case is Automatic, a case picked
    // earlier with ChangeCase stays, and only an undefined setting is replaced, by the capitals of
    // the next line.
    if (letterCaseSetting == ItemCase::Undefined || playersCase != ItemCase::Automatic) letterCaseSetting = playersCase;
    if (letterCaseSetting == ItemCase::Automatic) letterCaseSetting = ItemCase::UpperCase;
    LettersList->sizeChanged.Add(this, &LearnedLettersScreen::LayOutTiles);
    Show();
}

void LearnedLettersScreen::Show() {
    if (testMode) {
        newLetters.insert(newLetters.end(), {HandleLetterCase("s"), HandleLetterCase("k")});
        Random::Seed(4123123);
    }
    // Emptying the static list here keeps a second Show, as after ChangeCase, from celebrating and
    // counting the same letters again.
    const std::vector<std::string> learned = std::exchange(newLetters, {});
    if (GameSettings::adventureMapSettings.collectProgress && !learned.empty())
        GameHandler::Instance().QueueModule(SceneName::ProgressFeedback);
    for (size_t i = 0; i < learned.size(); i++)
        ProgressFeedbackModule::AddProgress(ProgressCounters::LETTERS);

    // A copy, so that the conversion to the shown case leaves the settings untouched.
    std::vector<std::string> alphabet = GameSettings::generalSettings.letterScreenLetters;
    std::ranges::transform(alphabet, alphabet.begin(), HandleLetterCase);
    ComputeLetterPerformance(alphabet);

    // ChangeCase gets here with tiles already on the screen. They have to go before their
    // successors are put into the same list.
    for (const Ref<LearnedLetter>& tile : std::exchange(letters, {}))
        DestroyNow(tile->sceneObject);
    // Serves as the start time of the next celebration and as the sign that there was one. Two new
    // letters start at 1 and 2 seconds and leave it at 3, which is when the buttons come back.
    float delay = 1;
    for (const std::string& letter : alphabet) {
        const Ref<LearnedLetter> tile = letters.emplace_back(CreateTile(letter));
        // The strings are compared exactly, so new letters have to be announced in the case that
        // is shown.
        if (std::ranges::count(learned, letter) > 0) {
            StartRoutine(Celebrate(tile, delay++));
            continue;
        }
        const bool known = KnowledgeOf(letter) >= LETTER_KNOWN_THRESHOLD;
        tile->MarkAsKnown(known);
        if (!known) tile->MarkAsProblematic(TroubleWith(letter));
    }
    // LayOutTiles reads the list's rectangle, so the canvas has to be up to date first.
    Canvas::UpdateAll();
    LayOutTiles();

    if (delay == 1) return;
    SetButtonsEnabled(false);
    CallAfter(delay, [this] { SetButtonsEnabled(true); });
}

Ref<LearnedLetter> LearnedLettersScreen::CreateTile(const std::string& letter) {
    const Ref<LearnedLetter> tile = Clone(letterTemplate, LettersList->sceneObject);
    tile->sceneObject->name = "Letter " + letter;
    tile->init(letter, "sound/kirjainaanet", "sound", this);
    return tile;
}

void LearnedLettersScreen::LayOutTiles() {
    const Rect area = LettersList->LocalRect();
    // Without tiles or without a size the grid could not be computed. When the list gets its size,
    // sizeChanged calls this again.
    if (letters.empty() || area.width <= 0 || area.height <= 0) return;
    const Vec2 grid = GridFor(static_cast<float>(letters.size()), area.Size());
    const Vec2 cell = area.Size() / grid;
    const int columns = static_cast<int>(grid.x);

    for (int i = 0; i < std::ssize(letters); i++) {
        LearnedLetter& tile = *letters[i];
        // The centre of the cell, counted from the top left. With 8 columns, tile 10 is in column
        // 2 and row 1, so it lies 2.5 cells across and 1.5 down.
        const Vec2 offset = (Vec2(i % columns, i / columns) + 0.5f) * cell;
        const Vec2 room = cell / tile.GetComponent<RectTransform>()->Size();
        // The tighter direction decides, so the tile keeps its proportions, and a tenth is left as
        // a gap. A tile of 100 by 100 in a cell of 125 by 125 is scaled by 1.125.
        tile.originalScale = Vec3(0.9f * std::min(room.x, room.y));
        tile.transform->SetLocalScale(tile.originalScale);
        tile.transform->SetLocalPosition({area.x + offset.x, area.Max().y - offset.y, 0});
    }
}

void LearnedLettersScreen::SetButtonsEnabled(bool enable) {
    for (const Ref<LearnedLetter>& tile : letters)
        tile->GetComponent<Button>()->interactable = enable;
    backgroundButton->GetComponent<Button>()->interactable = enable;
}

Routine LearnedLettersScreen::Celebrate(Ref<LearnedLetter> tile, float delay) {
    // The tile starts as unknown so that the change to known can be seen. After every wait it is
    // checked again, because Show may have destroyed it meanwhile.
    tile->MarkAsKnown(false);
    co_await Seconds(delay);
    if (!tile) co_return;
    // Changing the order of the siblings does not move the tile, since LayOutTiles goes by the
    // order of the letters vector.
    tile->sceneObject->SetAsLastSibling();
    Clone(learnedLetterEffectTemplate, tile->sceneObject)->SetAsFirstSibling();
    co_await Seconds(0.3);
    if (!tile) co_return;
    tile->MarkAsKnown(true);

    if (!GameSettings::adventureMapSettings.collectProgress) co_return;
    co_await Seconds(1.5);
    if (tile) tile->ShowPotion();
}

void LearnedLettersScreen::ComputeLetterPerformance(const std::vector<std::string>& alphabet) {
    letterPerformance.clear();
    // Each shown letter gets a record even if it was never asked. AnalyzeLogs skips targets
    // without one, and TroubleWith relies on finding it.
    for (const std::string& letter : alphabet)
        letterPerformance[FilterLetterCase(letter)] = {};
    AnalyzeLogs();
}

void LearnedLettersScreen::AnalyzeLogs() {
    const MiniLogList& logs = PlayerHandler::CurrentPlayer()->MiniLogs()->miniLogs();
    size_t lettersLeft = letterPerformance.size();
    // Goes from the newest log to the oldest and stops once every letter has its full number of
    // trials. A letter that was seldom asked makes it read all the logs.
    for (auto log = logs.rbegin(); log != logs.rend() && lettersLeft > 0; ++log) {
        for (auto trial = (*log)->trials.rbegin(); trial != (*log)->trials.rend(); ++trial) {
            if (!trial->answer || !trial->target) continue;
            const std::string key = FilterLetterCase(*trial->target);
            LetterPerformance* performance = letterPerformance.TryGet(key);
            if (!performance || performance->trialCount == TRIALS_PER_LETTER) continue;

            // A trial marked wrong whose answer is the key itself adds no mistake, but still
            // counts as a trial.
            if (trial->answerWasCorrect)
                performance->AddCorrect();
            else if (*trial->answer != key)
                performance->AddInCorrect(FilterLetterCase(*trial->answer));
            if (++performance->trialCount == TRIALS_PER_LETTER) lettersLeft--;
        }
    }
}

float LearnedLettersScreen::KnowledgeOf(const std::string& letter) const {
    if (testMode) return static_cast<float>(Random::Range(0, 10));
    // With one case set, a letter known only as a capital shows as unknown among the small
    // letters.
    const bool oneCase = letterCaseSetting == ItemCase::LowerCase || letterCaseSetting == ItemCase::UpperCase;
    return oneCase ? PlayerKnowledge::GetItemKnowledge(letter) : KnowledgeInAnyCase(letter);
}

/// The letter's error rate against that of the worst letter, counting for less until it has had ten trials.
float LearnedLettersScreen::TroubleWith(const std::string& letter) const {
    // Starting from this floor keeps rare mistakes from looking serious and the divisor above
    // zero. If the worst letter has a rate of 0.25, one with 1 mistake in 5 trials gets 0.2 / 0.25
    // * 0.5 = 0.4.
    float worst = WORST_PERFORMANCE;
    for (const auto& [key, other] : letterPerformance)
        worst = std::max(worst, ErrorRate(other));
    const LetterPerformance& performance = *letterPerformance.TryGet(FilterLetterCase(letter));
    return ErrorRate(performance) / worst * std::min(1.0f, 0.1f * static_cast<float>(performance.trialCount));
}

float LearnedLettersScreen::GetPerformance(const std::string& target, const std::string& distractor) const {
    // Both arguments have to be in the form that FilterLetterCase gives, as they are used as keys.
    // No recorded mix-up means 0, before any division.
    const LetterPerformance* performance = letterPerformance.TryGet(target);
    const int* mistakes = performance ? performance->wrongAnswers.TryGet(distractor) : nullptr;
    if (!mistakes) return 0;
    return static_cast<float>(*mistakes) / static_cast<float>(performance->correctCount + performance->wrongCount);
}

void LearnedLettersScreen::LetterClicked(Ref<LearnedLetter> tile) {
    if (tile == highlighted) return;
    if (highlighted) highlighted->ReturnToNormal();
    highlighted = tile;
    tile->Highlight();
    // The seed comes from the letter, so tapping it again shows the same made-up confusions.
    if (testMode) Random::Seed(std::hash<std::string>()(tile->Letter()));

    const std::string tapped = FilterLetterCase(tile->Letter());
    for (const Ref<LearnedLetter>& other : letters) {
        if (other == tile) continue;
        const std::string letter = FilterLetterCase(other->Letter());
        // The worse of the two directions counts, so a pair gets the same tint whichever letter is
        // tapped. A rate of 0.02 gives 0.2 and stays untinted, 0.05 gives 0.5 and a tint of 0.75,
        // and from about 0.067 the tint is full.
        float confusion = std::max(GetPerformance(tapped, letter), GetPerformance(letter, tapped)) / WORST_PERFORMANCE;
        if (testMode && Random::Chance(1.0f / 3)) confusion = Random::Value();
        other->SetDistractorMode(confusion < 0.3f ? 0 : std::min(1.0f, 1.5f * confusion));
    }
}

void LearnedLettersScreen::BackgroundClicked() {
    if (highlighted) highlighted->ReturnToNormal();
    highlighted = nullptr;
    for (const Ref<LearnedLetter>& tile : letters)
        tile->ResumeDistractor();
}

void LearnedLettersScreen::ChangeCase() {
    // Has to come before Show, which destroys the tile that highlighted refers to.
    BackgroundClicked();
    letterCaseSetting = letterCaseSetting == ItemCase::LowerCase ? ItemCase::UpperCase : ItemCase::LowerCase;
    Show();
}

}
