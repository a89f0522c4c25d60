/*
 * Maps the names of InstructionSound values to resources in one folder, as single clips, lists of
 * clips or a sound with variants.
 */
#include "ingame/instructions/SoundInstructor.h"

#include "core/ResourceList.h"

namespace WendraGame::SoundInstructor {

namespace {

constexpr std::string_view FOLDER = "sound/interface";

}

AudioClipPtr GetInstruction(InstructionSound instructionSound) {
    if (instructionSound == InstructionSound::UNDETERMINED) return nullptr;
    // For example, welcome becomes "sound/interface/welcome.ogg". Renaming an enum value therefore
    // changes the file that is looked for.
    const std::string path = fmt::format("{}/{}.ogg", FOLDER, EnumName(instructionSound));
    const ResourceList& resources = ResourceList::Instance();
    return resources.Exists(path) ? resources.GetResource(path, true) : nullptr;
}

AudioClipPtr CreateInstructionClip(InstructionSound instructionSound, InstructionSound defaultSound) {
    const AudioClipPtr clip = GetInstruction(instructionSound);
    // With UNDETERMINED as the default there is no second choice, and the result is null.
    return clip ? clip : GetInstruction(defaultSound);
}

std::vector<AudioClipPtr> CreateInstructionsClips(const std::vector<InstructionSound>& instructionSounds) {
    if (instructionSounds.empty()) throw ArgumentException("No arguments");
    std::vector<AudioClipPtr> clips;
    // Order and duplicates are kept. The result can be empty even though the argument was not, if
    // none of the lines exists.
    for (const InstructionSound sound : instructionSounds)
        if (const AudioClipPtr clip = GetInstruction(sound)) clips.push_back(clip);
    return clips;
}

std::optional<RandomSound> CreateInstruction(InstructionSound instructionSound) {
    if (instructionSound == InstructionSound::UNDETERMINED) return std::nullopt;
    // Takes the bare name without an extension, unlike GetInstruction.
    return ResourceList::Instance().GetRandomSound(FOLDER, EnumName(instructionSound));
}

}
