/*
 * Reads objects and places from text files and deals reading tasks: a sentence that says where an
 * object belongs, with the object and the place as silent targets. An index kept in the player's
 * progress sets the difficulty: the number of trials, easy or category sentences, and the chance
 * of an extra sentence. SetupAdaptation has to load it before SetContent reads the files and
 * prepares the trials. GetNextTrialInternal chooses place and sentence only when a trial is asked
 * for, TrialFinished counts it off or steps back, and EndAdaptation moves the index by at most
 * one.
 */
#include "adaptation/tasks/PictureLocationGameAdaptation.h"

#include "adaptation/PlayerKnowledge.h"
#include "core/ResourceList.h"
#include "data/LearningRecords.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"

#include <cmath>

namespace WendraGame {
namespace {

using LocationItem = PictureLocationGameAdaptation::LocationItem;
using LocationBackground = PictureLocationGameAdaptation::LocationBackground;
using WordForm = PictureLocationGameAdaptation::WordForm;

constexpr std::string_view CATEGORY = "CATEGORY_";
constexpr std::string_view OBJECT = "OBJECT";
constexpr float DEFAULT_CONTENT_TIME = 60;
/// Trials of a minute or more are not counted in the level's time.
constexpr float LONGEST_COUNTED_TRIAL = 60;

// The pointer is not owned and may be null, so callers test it before use.
PlayerProgress* Progress() {
    return PlayerKnowledge::Learner().progress().get();
}

bool IsSentenceEnd(char c) {
    return c == '.' || c == '!' || c == '?';
}

bool IsAsciiLetterOrDigit(char c) {
    // The cast is needed because std::isalnum is undefined for negative values, which bytes of
    // non-ASCII letters can be.
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

/// Where the placeholder starts and its category's name ("CATEGORY_x" whole), none without one.
std::optional<std::pair<std::size_t, std::string>> FindPlaceholder(const std::string& line) {
    const std::size_t found = line.find(CATEGORY);
    if (found == std::string::npos) return std::nullopt;
    std::size_t end = found + CATEGORY.size();
    // The first character after the prefix is taken whatever it is; after it only ASCII letters
    // and digits count. "In the CATEGORY_toy." gives position 7 and "CATEGORY_toy", without the
    // full stop. Only the first placeholder of a line is found.
    if (end < line.size()) ++end;
    while (end < line.size() && IsAsciiLetterOrDigit(line[end]))
        ++end;
    return std::pair(found, line.substr(found, end - found));
}

/// Upper-cases the object's text where it begins a sentence after the first.
std::string ProcessItemText(const std::string& text, const std::string& line, std::size_t placeholder) {
    // Looks past the space before the placeholder: in "Look! CATEGORY_toy" it starts at 6, and
    // character 4 is the "!". The lower bound also keeps the index inside the line. The start of
    // the first sentence is left to the callers, which capitalize the whole line.
    if (placeholder >= 4 && IsSentenceEnd(line[placeholder - 2])) return Text::Capitalize(text);
    return text;
}

/// The child reads the trial's sentence; its object and place are not spoken.
TrialItemPtr SilentTarget(const std::string& name) {
    auto item = std::make_shared<TrialItem>(name, name);
    item->SetTarget(true);
    item->presetSoundName = std::string();
    return item;
}

// The list must not be empty, and it must outlive the reference returned.
template <class List>
const auto& PickFrom(const List& list) {
    return list[Random::Index(list.size())];
}

}

const std::string& PictureLocationGameAdaptation::LocationItem::GetForm(WordForm form) const {
    // A missing plural elative tries the singular one first; a form still missing then gives the
    // nominative. The result is empty only if the nominative is.
    if (form == WordForm::ElativePlural && wordForms[static_cast<int>(WordForm::ElativePlural)].empty())
        form = WordForm::Elative;
    const std::string& given = wordForms[static_cast<int>(form)];
    return given.empty() ? wordForms[static_cast<int>(WordForm::Nominative)] : given;
}

void PictureLocationGameAdaptation::LocationItem::SetCurrentlyOnBackground(LocationBackground* place) {
    // Object and place point at each other. An object whose slot was taken by another still points
    // at the old place, so the slot is cleared only if it holds this object; otherwise the
    // newcomer would be thrown out.
    if (background && background->itemOnSlot == this) background->itemOnSlot = nullptr;
    background = place;
    if (place) place->itemOnSlot = this;
}

std::optional<WordForm> PictureLocationGameAdaptation::ParseWordForm(char letter) {
    const WordForm form = TempleGameAdaptation::ParseWordForm(letter);
    // An unknown letter becomes no value, so a form returned here can serve as an index into
    // wordForms.
    if (form == WordForm::Unknown) return std::nullopt;
    return form;
}

std::vector<std::string> PictureLocationGameAdaptation::SplitWithQuotes(std::string_view text) {
    std::vector<std::string> entries;
    std::string entry;
    bool quoted = false;
    for (const char c : text) {
        // Quotes are dropped and protect the commas between them: `a,"b,c",,d` gives "a", "b,c"
        // and "d". Empty entries vanish, so they hold no position, and spaces around a comma stay
        // in the entry.
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            if (!entry.empty()) entries.push_back(std::exchange(entry, {}));
        } else {
            entry += c;
        }
    }
    if (!entry.empty()) entries.push_back(entry);
    return entries;
}

void PictureLocationGameAdaptation::SetupAdaptation() {
    if (!PlayerHandler::IsPlayerSelected()) {
        index = static_cast<float>(Random::Range(0, 25));
    } else if (PlayerProgress* progress = Progress()) {
        index = progress->GetSetting(ProgressID::PictureLocationGameIndex, 0.0f);
    }
    // The level gains a trial with every second step of the index: 0 gives 2, 5 gives 2 + 2 = 4,
    // up to MAX_TRIALS.
    trialsLeft = std::min(MAX_TRIALS, static_cast<int>(index * 0.5f) + 2);
}

void PictureLocationGameAdaptation::SetContent(const std::vector<std::string>& content) {
    std::vector<std::string> itemFiles;
    std::vector<std::string> backgroundFiles;
    for (const std::string& line : content) {
        // The text before the first "=" must be the key exactly, without a space before the sign.
        // A key may come on several lines, and the files of all of them are read.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals);
        if (key == "items") itemFiles.push_back(line.substr(equals + 1));
        if (key == "backgrounds") backgroundFiles.push_back(line.substr(equals + 1));
    }
    const auto read = [](const std::string& file) {
        const std::optional<std::string> text = ResourceList::Instance().GetText(file);
        // A missing file is logged and read as empty text, so the other files still load.
        if (!text) Log::Error("The picture location content {} was not found", file);
        return text.value_or("");
    };
    for (const std::string& file : itemFiles)
        ReadItems(read(file));
    for (const std::string& file : backgroundFiles)
        ReadBackgrounds(read(file));
    PrepareTrials();
}

std::vector<std::string> PictureLocationGameAdaptation::ContentLines(std::string_view text) const {
    PlayerProgress* progress = Progress();
    // Without a progress record the marks stay. Both kinds of file pass through here, so category
    // names lose the marks alike and still match the placeholders.
    const bool marks = !progress || progress->SyllableMarksOn();
    std::vector<std::string> lines;
    for (const std::string& raw : Text::SplitLines(text)) {
        std::string line = Text::Trim(raw);
        if (line.empty() || line.starts_with('#')) continue;
        if (!marks) line = Text::Replace(line, "·", "");
        lines.push_back(std::move(line));
    }
    return lines;
}

void PictureLocationGameAdaptation::ReadItems(std::string_view text) {
    std::string category;
    LocationItemPtr last;
    for (const std::string& line : ContentLines(text)) {
        if (line.starts_with(CATEGORY)) {
            category = line;
            // Makes the entry even if no object follows, so that the check of the places knows the
            // category.
            categories[category];
        } else if (line.starts_with("DONT_ALLOW_EASY")) {
            // Applies to the object read last, as the picture and distractor lines below do.
            if (last) last->dontAllowEasy = true;
        } else if (line.starts_with('-')) {
            // Before the first category there is no last object either, so the detail lines after
            // a rejected object are skipped as well.
            if (category.empty()) {
                Log::Error("The object line {} comes before any category line and is left out", line);
                continue;
            }
            last = std::make_shared<LocationItem>();
            last->category = category;
            ReadWordForms(*last, line, line.substr(1));
            last->name = last->wordForms[static_cast<int>(WordForm::Nominative)];
            categories[category].push_back(last);
            availableItems.push_back(last);
        } else if (last && (line.starts_with("Pic:") || line.starts_with("P:"))) {
            last->pictures.push_back(Text::Trim(line.substr(line.find(':') + 1)));
        } else if (last && line.starts_with("D:")) {
            last->distractors.push_back(Text::Trim(line.substr(2)));
        }
    }
}

void PictureLocationGameAdaptation::ReadWordForms(LocationItem& item, const std::string& line,
                                                  const std::string& list) {
    int position = 0;
    for (const std::string& entry : SplitWithQuotes(list)) {
        const std::size_t colon = entry.find(':');
        // The letter before the colon names the form; an entry that begins with a colon has none
        // and goes by position. Labelled entries use up a position too: "cat,G:cat's,cats" fills
        // wordForms[0], the form of G, and wordForms[2]. An entry with an unknown letter is
        // skipped and uses none.
        if (colon != std::string::npos && colon >= 1) {
            const char letter = entry[colon - 1];
            const std::optional<WordForm> form = ParseWordForm(letter);
            if (!form) {
                Log::Error("Unknown item prefix {} in {}!", letter, entry);
                continue;
            }
            item.wordForms[static_cast<int>(*form)] = entry.substr(colon + 1);
        } else {
            if (position >= WORD_FORMS) {
                Log::Warning("Too many word forms given in line {}, word: {}", line, entry);
                break;
            }
            item.wordForms[position] = entry;
        }
        ++position;
    }
}

void PictureLocationGameAdaptation::ReadBackgrounds(std::string_view text) {
    LocationBackgroundPtr record;
    for (const std::string& line : ContentLines(text)) {
        if (line.starts_with('-')) {
            record = std::make_shared<LocationBackground>();
            record->name = line.substr(1);
            // These two records are kept out of the list of places, so no object is ever sent to
            // them.
            if (record->name == "START")
                start = record;
            else if (record->name == "DISTRACTORS")
                distractors = record;
            else
                backgrounds.push_back(record);
            continue;
        }
        if (!record) {
            Log::Error("The place line {} comes before any place and is left out", line);
            continue;
        }
        const auto rest = [&](std::size_t prefix) { return Text::Trim(line.substr(prefix)); };
        // A line that begins with "P:" is a picture only if it has no placeholder, since
        // "P:CATEGORY_toy" opens a sentence that asks for a word form. Whatever fits no prefix is
        // kept as a hint line.
        if (line.starts_with("DPre:"))
            record->preDistractors.push_back(rest(5));
        else if (line.starts_with("DPost:"))
            record->postDistractors.push_back(rest(6));
        else if (line.starts_with("Easy:"))
            record->easyhints.push_back(rest(5));
        else if (line.starts_with("Pic:"))
            record->pictures.push_back(rest(4));
        else if (line.starts_with("P:") && line.find(CATEGORY) == std::string::npos)
            record->pictures.push_back(rest(2));
        else
            record->hintLines.push_back(line);
    }
}

void PictureLocationGameAdaptation::PrepareTrials() {
    Random::Shuffle(backgrounds);
    Random::Shuffle(availableItems);
    // There are more places than trials, as far as the cap and the file allow: 2 trials give 3 + 1
    // = 4 places, 5 give 7 + 1 = 8. Places without hint lines are passed over and do not count.
    const int places = std::min(MAX_PLACES, static_cast<int>(static_cast<float>(trialsLeft) * 1.5f) + 1);
    usedBackgrounds.clear();
    for (const LocationBackgroundPtr& place : backgrounds) {
        if (static_cast<int>(usedBackgrounds.size()) >= places) break;
        if (!place->hintLines.empty()) usedBackgrounds.push_back(place);
    }
    // A file of fewer objects than trials makes a shorter level rather than a broken one.
    if (static_cast<int>(availableItems.size()) < trialsLeft) {
        Log::Error("The picture location objects file holds {} objects for {} trials", availableItems.size(),
                   trialsLeft);
        trialsLeft = static_cast<int>(availableItems.size());
    }
    usedItems.clear();
    trials.clear();
    trialIndex = 0;
    for (int i = 0; i < trialsLeft; ++i) {
        const LocationItemPtr& item = availableItems[i];
        usedItems.push_back(item);
        auto trial = std::make_shared<Trial>();
        // The prepared trial carries just the object's name, by which GetNextTrialInternal finds
        // the object again.
        trial->AddItem(SilentTarget(item->name));
        trials.push_back(trial);
    }
}

TrialPtr PictureLocationGameAdaptation::GetNextTrialInternal() {
    if (trialIndex >= static_cast<int>(trials.size()) || trialsLeft <= 0) return nullptr;
    // The index moves on as soon as the trial is taken, which is why a canceled trial has to step
    // it back.
    const TrialPtr prepared = trials[trialIndex++];
    const std::string name = prepared->items.front()->name;
    CurrentItem = nullptr;
    for (const LocationItemPtr& item : availableItems)
        if (item->name == name) {
            CurrentItem = item;
            break;
        }
    if (!CurrentItem) return nullptr;

    Random::Shuffle(usedBackgrounds);
    std::vector<LocationBackgroundPtr> candidates;
    const LocationBackground* standing = CurrentItem->CurrentlyOnBackground();
    // The place where the object already stands is left out, so the sentence asks for a move.
    for (const LocationBackgroundPtr& place : usedBackgrounds)
        if (!standing || place->name != standing->name) candidates.push_back(place);
    LocationBackgroundPtr place;
    for (const LocationBackgroundPtr& candidate : candidates)
        if (!candidate->itemOnSlot) {
            place = candidate;
            break;
        }
    // With every candidate occupied, the last one is taken all the same.
    if (!place && !candidates.empty()) place = candidates.back();

    std::optional<std::string> instruction;
    // Easy sentences are for an index of 0 or 1 and use the plain name. If the object forbids them
    // or the place has none, a category sentence is used instead.
    if (place && index <= 1 && !CurrentItem->dontAllowEasy && !place->easyhints.empty()) {
        std::vector<std::string> easy = place->easyhints;
        Random::Shuffle(easy);
        const std::string& line = easy.front();
        const std::size_t at = line.find(OBJECT);
        const std::string text = ProcessItemText(CurrentItem->name, line, at == std::string::npos ? 0 : at);
        instruction = Text::Capitalize(Text::Replace(line, OBJECT, text));
    } else if (place) {
        instruction = CategoryHint(*CurrentItem, *place);
    }
    // Reached when there is no place, or when the place has no sentence for the object's category.
    // Each place therefore needs a hint line for each category.
    if (!instruction) {
        Log::Error("Couldn't find a suitable place to locate {}", name);
        return nullptr;
    }
    CurrentBack = place;
    auto trial = std::make_shared<Trial>();
    trial->AddItem(SilentTarget(CurrentItem->name));
    trial->textInstruction = UpperCase() ? Text::ToUpper(*instruction) : *instruction;
    trial->AddItem(SilentTarget(place->name));
    return trial;
}

std::optional<std::string> PictureLocationGameAdaptation::CategoryHint(const LocationItem& item,
                                                                       const LocationBackground& place) {
    std::vector<std::string> lines = place.hintLines;
    Random::Shuffle(lines);
    // The loop works on a copy of each line, so the edits below leave the place's own hint lines
    // as they were read.
    for (std::string line : lines) {
        const auto placeholder = FindPlaceholder(line);
        if (!placeholder || placeholder->second != item.category) continue;
        std::size_t at = placeholder->first;
        WordForm form = WordForm::Nominative;
        // "In G:CATEGORY_toy." has its placeholder at 5 and the letter at 3. Both marks are erased
        // and the position moves back to 3, where the text is put in. An unknown letter is erased
        // as well and leaves the nominative.
        if (at >= 2 && line[at - 1] == ':') {
            const std::optional<WordForm> asked = ParseWordForm(line[at - 2]);
            if (asked)
                form = *asked;
            else
                Log::Warning("Unknown word form in {}", line);
            const std::string before = line;
            line.erase(at - 2, 2);
            at -= 2;
            Log::Info("Hint line {} became {}", before, line);
        }
        std::string text = item.GetForm(form);
        // GetForm falls back on the nominative, so a form that is merely spelled the same also
        // brings this warning.
        if (form != WordForm::Nominative && text == item.wordForms[static_cast<int>(WordForm::Nominative)])
            Log::Warning("Word form {} requested but item {} doesn't have it!", form, text);
        text = ProcessItemText(text, line, at);
        Log::Info("item text: {}, word form: {}", text, form);
        line.replace(at, placeholder->second.size(), text);
        line = Text::Capitalize(line);
        const auto ends = std::ranges::count_if(line, IsSentenceEnd);
        // A line with two end marks or more gets no extra sentence. The marks are counted singly,
        // so "..." counts as three.
        if (ends < 2) line = AddDistractor(item, place, line);
        return line;
    }
    return std::nullopt;
}

std::string PictureLocationGameAdaptation::AddDistractor(const LocationItem& item, const LocationBackground& place,
                                                         const std::string& instruction) const {
    // The chance is zero at index 6, (10 - 6) * 0.0625 = 0.25 at 10, and reaches 1 at 22.
    const float chance = (index - 6) * 0.0625f;
    if (!(Random::Value() < chance)) return instruction;
    // An even draw decides between the object's sentences and the place's. If the chosen list is
    // empty, the instruction stays as it is and the other list is not tried.
    if (Random::Range(0, 2) == 1) {
        if (item.distractors.empty()) return instruction;
        const bool after = Random::Range(0, 2) == 0;
        const std::string& sentence = PickFrom(item.distractors);
        return after ? instruction + " " + sentence : sentence + " " + instruction;
    }
    if (Random::Range(0, 2) == 1) {
        if (place.preDistractors.empty()) return instruction;
        return PickFrom(place.preDistractors) + " " + instruction;
    }
    if (place.postDistractors.empty()) return instruction;
    return instruction + " " + PickFrom(place.postDistractors);
}

void PictureLocationGameAdaptation::TrialFinished(TrialResult result, int) {
    // A canceled trial asks for the same object again rather than losing it from the level.
    if (result == TrialResult::Canceled) {
        if (trialIndex > 0) --trialIndex;
        return;
    }
    // A wrong answer counts off the trial just as a right one does.
    trialsLeft = std::max(0, trialsLeft - 1);
}

void PictureLocationGameAdaptation::EndAdaptation(const ProtoMiniLog* log, LevelResult result) {
    if (result != LevelResult::Passed) return;
    // The first passed level leads on to index 1 whatever the log says, even without one.
    if (index == 0) {
        SetIndex(1);
        return;
    }
    if (!log) return;
    float time = 0;
    int firstTry = 0;
    for (const ProtoMiniLogTrial& trial : log->trials) {
        if (trial.trialTime < LONGEST_COUNTED_TRIAL) time += trial.trialTime;
        if (trial.answerWasCorrect) ++firstTry;
    }
    // An empty log gives a share of 0, which lowers the index below.
    const float share = log->trials.empty() ? 0 : static_cast<float>(firstTry) / log->trials.size();
    const float desired = level && levelSettings().passSettings.desiredContentTime > 0
                              ? levelSettings().passSettings.desiredContentTime
                              : DEFAULT_CONTENT_TIME;
    // With 60 seconds desired, the index rises for more than 75% correct in under 48 seconds and
    // falls for less than 30% correct or more than 84 seconds. So 8 of 10 in 40 seconds moves it
    // up, and 5 of 10 in 60 seconds leaves it.
    if (share > 0.75f && time < 0.8f * desired)
        SetIndex(index + 1);
    else if (share < 0.3f || time > 1.4f * desired)
        SetIndex(std::max(0.0f, index - 1));
}

void PictureLocationGameAdaptation::SetIndex(float value) {
    index = value;
    // Without a progress record the new value lives only in this object.
    if (PlayerProgress* progress = Progress())
        progress->SetSetting(ProgressID::PictureLocationGameIndex, index, DataChangeImportance::Normal);
    Log::Info("Progress at {}", index);
}

bool PictureLocationGameAdaptation::UpperCase() const {
    PlayerProgress* progress = Progress();
    return progress && progress->GetLetterCase() == ItemCase::UpperCase;
}

std::string PictureLocationGameAdaptation::GetIntroText() const {
    if (!start || start->hintLines.empty()) return {};
    std::string text = start->hintLines.front();
    // The first line is for index 0; later one of the others is drawn, from 1 to the last. A
    // single line serves in both cases.
    if (index != 0 && start->hintLines.size() >= 2)
        text = start->hintLines[1 + Random::Index(start->hintLines.size() - 1)];
    return UpperCase() ? Text::ToUpper(text) : text;
}

PictureLocationGameAdaptation::LocationBackgroundPtr PictureLocationGameAdaptation::GetRandomBackground() {
    for (const LocationBackgroundPtr& place : backgrounds) {
        if (place->hintLines.empty() || std::ranges::find(usedBackgrounds, place) != usedBackgrounds.end()) continue;
        // Adding the place marks it as used, and also makes it a candidate for later trials.
        usedBackgrounds.push_back(place);
        return place;
    }
    Random::Shuffle(backgrounds);
    // The fallback takes places without hint lines, which PrepareTrials does not pick. They are
    // not marked, so one may be returned again.
    for (const LocationBackgroundPtr& place : backgrounds)
        if (place->hintLines.empty()) return place;
    Log::Error("Out of backgrounds");
    return nullptr;
}

void PictureLocationGameAdaptation::VerifyItemWordForms(const LocationItem& item) const {
    const std::string& nominative = item.wordForms[static_cast<int>(WordForm::Nominative)];
    // A form equal to the nominative counts as missing, whether it was left out or is spelled the
    // same.
    const auto missing = [&](WordForm form) { return item.GetForm(form) == nominative; };
    if (missing(WordForm::Genitive)) Log::Warning("Item {} is missing genitive (G:) form!", item.name);
    if (missing(WordForm::Partitive)) Log::Warning("Item {} is missing partitive (P:) form!", item.name);
    if (missing(WordForm::Elative)) Log::Warning("Item {} is missing elative (E:) form!", item.name);
    if (missing(WordForm::Accusative)) Log::Warning("Item {} is missing A: form!", item.name);
}

void PictureLocationGameAdaptation::VerifyContainsAllCategories(const LocationBackground& place) const {
    // Places without hint lines are never drawn for a trial, so they need no sentences.
    if (place.name == "START" || place.name == "DISTRACTORS" || place.hintLines.empty()) return;
    for (const auto& [category, items] : categories) {
        const bool named = std::ranges::any_of(place.hintLines, [&](const std::string& line) {
            const auto placeholder = FindPlaceholder(line);
            return placeholder && placeholder->second == category;
        });
        if (!named) Log::Error("{} doesn't contain hint for category {}", place.name, category);
    }
}

}
