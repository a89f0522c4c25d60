/*
 * Builds a timeline from data in two passes. First the sections are read into outputs whose cues
 * end where their own length takes them. Then the duration is settled, and only after that are
 * clip cues fitted between their neighbours, since the last one may run until the duration.
 */
#include "engine/animation/Timeline.h"

#include "engine/animation/Notation.h"
#include "engine/scene/Codec.h"

namespace WendraGame {

namespace {

Timeline::Cue ReadClipCue(const DataNode& entry, const ClipLibrary& clips) {
    Timeline::Cue cue{.start = Notation::KeyNumber(entry)};
    // A map is a clip written in place; a plain value names one from the library.
    cue.clip = entry.IsMap() ? std::make_shared<AnimationClip>(AnimationClip::FromData(entry, {}))
                             : clips.Find(entry.AsString());
    if (!cue.clip) entry.Fail("no clip '" + entry.text + "'");
    cue.end = cue.start + cue.clip->length;
    return cue;
}

Timeline::Cue ReadSoundCue(const DataNode& entry) {
    Timeline::Cue cue{.start = Notation::KeyNumber(entry)};
    Codec::Read(cue.sound, entry);
    // A cue without a sound has no length, so it does not stretch the timeline.
    cue.end = cue.start + (cue.sound ? cue.sound->Length() : 0);
    return cue;
}

Timeline::Output ReadOutput(Timeline::OutputKind kind, const DataNode& node, const ClipLibrary& clips) {
    Timeline::Output output{node.key, kind};
    for (const DataNode& entry : node.AsMap()) {
        switch (kind) {
        case Timeline::OutputKind::Animation: output.cues.push_back(ReadClipCue(entry, clips)); break;
        case Timeline::OutputKind::Activation:
            // Key and value are start and end: `2: 5` is active from 2 to 5 seconds.
            output.cues.push_back({Notation::KeyNumber(entry), entry.AsFloat()});
            break;
        case Timeline::OutputKind::Sound: output.cues.push_back(ReadSoundCue(entry)); break;
        }
    }
    // FitClips takes the next cue's start as a limit, so it relies on this order.
    std::ranges::sort(output.cues, {}, &Timeline::Cue::start);
    return output;
}

/// A clip ends when the next one starts; one that loops or holds lasts until then.
void FitClips(Timeline::Output& output, float duration) {
    for (size_t i = 0; i < output.cues.size(); ++i) {
        Timeline::Cue& cue = output.cues[i];
        const float limit = i + 1 < output.cues.size() ? output.cues[i + 1].start : duration;
        // A clip played once from 0 to 3 ends at 2 if the next starts there, while a looping one
        // of 1 second is stretched to 2. Cues without a clip keep their ends.
        if (cue.clip) cue.end = cue.clip->wrap == WrapMode::Once ? std::min(cue.end, limit) : limit;
    }
}

}

Timeline Timeline::FromData(const DataNode& node, const ReadContext& context) {
    static const std::map<std::string_view, OutputKind> KINDS = {
        {"animate", OutputKind::Animation}, {"activate", OutputKind::Activation}, {"sound", OutputKind::Sound}};

    Timeline timeline;
    // Read ahead of the loop, so cues can name library clips wherever the section stands.
    const ClipLibrary clips = node.Find("clips") ? ClipLibrary::FromData(node["clips"], context) : ClipLibrary();
    for (const DataNode& section : node.AsMap()) {
        if (const auto kind = KINDS.find(section.key); kind != KINDS.end()) {
            for (const DataNode& output : section.AsMap())
                timeline.outputs.push_back(ReadOutput(kind->second, output, clips));
        } else if (section.key == "fade") {
            timeline.fade = section.AsFloat();
        } else if (section.key != "clips" && section.key != "length") {
            section.Fail("a timeline has no '" + section.key + "'");
        }
    }

    for (const Output& output : timeline.outputs) {
        for (const Cue& cue : output.cues)
            timeline.duration = std::max(timeline.duration, cue.end);
    }
    // A given length replaces the computed one, even a longer one: with length 10, a clip that
    // would run from 8 to 12 is cut at 10.
    if (const DataNode* length = node.Find("length")) timeline.duration = length->AsFloat();
    for (Output& output : timeline.outputs)
        FitClips(output, timeline.duration);
    return timeline;
}

}
