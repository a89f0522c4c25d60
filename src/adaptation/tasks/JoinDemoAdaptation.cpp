/*
 * Parses each word of the content once into a finished trial and queues it. PartsOf cuts a word
 * into pieces, TakeBracketed strips the sound names from them, and MakeTrial joins what remains
 * into the closing model item. The front trial is handed out as it is, not as a copy, until
 * TrialFinished pops it. SetContent appends to the queue, so SetupAdaptation has to empty it
 * first.
 */
#include "adaptation/tasks/JoinDemoAdaptation.h"

#include "core/LaunchConfig.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"

namespace WendraGame {

namespace {

/// The parts of a word: apart by commas, or else each character.
std::vector<std::string> PartsOf(const std::string& word) {
    // One comma anywhere decides the cut: "ta,lo" gives two pieces, "talo" four. The characters
    // are taken as UTF-16 units, so that a letter like "ä" is not torn into its bytes.
    if (Text::Contains(word, ",")) return Text::Split(word, ',');
    std::vector<std::string> parts;
    for (const char16_t unit : Text::ToUtf16(word))
        parts.push_back(Text::FromUtf16(std::u16string(1, unit)));
    return parts;
}

/// Cuts the bracketed text that follows the first character out of the part and returns it.
std::optional<std::string> TakeBracketed(std::string& part, char opening, char closing, bool keepRest) {
    // The search starts at the second character, so a part that opens with the bracket keeps it as
    // text. With keepRest, "a[ah]b" returns "ah" and leaves "ab"; without it, everything from the
    // bracket on is dropped. If the closing bracket is missing, the part stays uncut.
    const size_t start = part.find(opening, 1);
    const size_t end = start == part.npos ? part.npos : part.find(closing, start);
    if (end == part.npos) return std::nullopt;
    std::string inner = part.substr(start + 1, end - start - 1);
    part = part.substr(0, start) + (keepRest ? part.substr(end + 1) : "");
    return inner;
}

std::string GermanCase(const std::string& word) {
    std::u16string units = Text::ToUtf16(word);
    // "HUND" becomes "Hund": the first character stays as written and the rest is lowered.
    if (units.size() < 2) return word;
    return Text::FromUtf16(units.substr(0, 1)) + Text::ToLower(Text::FromUtf16(units.substr(1)));
}

}

void JoinDemoAdaptation::SetContent(const std::vector<std::string>& content) {
    for (const std::string& rawLine : content) {
        const std::string line = Text::Trim(rawLine);
        // A "|" anywhere in the line makes it the separator, and spaces then belong to the words.
        for (const std::string& rawWord : Text::Split(line, Text::Contains(line, "|") ? '|' : ' ')) {
            const std::string word = Text::Trim(rawWord);
            if (word.empty()) continue;
            if (TrialPtr trial = MakeTrial(word)) demoTrials.push_back(std::move(trial));
        }
    }
}

void JoinDemoAdaptation::AddSpokenLine(Trial& trial, const std::string& names) const {
    RandomSound line;
    for (const std::string& name : Text::Split(names, ','))
        if (const auto sound = TrialItem::FindItemSound(Text::Trim(name), levelSettings().trialSettings.soundFolder))
            line.sounds.insert(line.sounds.end(), sound->sounds.begin(), sound->sounds.end());
    if (line.sounds.empty()) {
        Log::Warning("No sound for the spoken line {}", names);
        return;
    }
    trial.AddSoundInstruction(line);
}

TrialPtr JoinDemoAdaptation::MakeTrial(const std::string& word) const {
    const std::string& folder = levelSettings().trialSettings.soundFolder;
    auto trial = std::make_shared<Trial>();
    std::string whole;
    std::optional<std::string> wordSound;
    for (std::string part : PartsOf(word)) {
        part = Text::Trim(part);
        if (part.empty()) continue;
        if (part.starts_with('$')) {
            AddSpokenLine(*trial, part.substr(1));
            continue;
        }
        // Square brackets go first because the cut at the braces drops the tail: in "ta{tak}[tah]"
        // the piece's own sound would be lost the other way round. If several pieces name a word
        // sound, the last one holds.
        const std::optional<std::string> pieceSound = TakeBracketed(part, '[', ']', true);
        if (auto named = TakeBracketed(part, '{', '}', false)) wordSound = std::move(named);
        auto piece = std::make_shared<TrialItem>(part, part);
        piece->presetSoundName = pieceSound;
        piece->SetSoundFolder(folder);
        piece->InitItemSound(true);
        piece->canClick = false;
        trial->AddItem(piece);
        whole += part;
    }
    if (whole.empty()) {
        Log::Warning("The word \"{}\" has no pieces to join", word);
        return nullptr;
    }
    if (LaunchConfig::Instance().Locale == LanguageCode::DE) whole = GermanCase(whole);
    auto model = std::make_shared<TrialItem>(whole, whole);
    model->presetSoundName = wordSound;
    model->SetSoundFolder(folder);
    model->InitItemSound(true);
    model->itemType = ItemType::MODEL;
    model->canClick = false;
    trial->AddItem(model);
    return trial;
}

void JoinDemoAdaptation::TrialFinished(TrialResult result, int) {
    if (result == TrialResult::CorrectOnFirst && !demoTrials.empty()) demoTrials.pop_front();
}

}
