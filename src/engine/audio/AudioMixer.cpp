/*
 * Reads mixers from data files and works out the gain and pitch that a group passes on to its
 * sources. A group's volume has two independent parts: a parameter in decibels, set by SetFloat,
 * and a level, moved by snapshot blends. Gain multiplies both along the chain of parents. Handles
 * to groups and snapshots hold a mixer pointer and an index, so a mixer must stay in place and its
 * lists must not be reordered.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/base/Exceptions.h"
#include "engine/resources/DataNode.h"
#include "engine/resources/Resources.h"

namespace WendraGame {

namespace {

constexpr float SILENT_DECIBELS = -80;

// The nodes of a std::map do not move when others are added, so pointers to these mixers stay
// valid.
std::map<const ResourceFile*, AudioMixer> loadedMixers;

// Decibels to a factor: 0 gives 1, -20 gives 0.1, and -80 or less gives exactly 0.
float FactorOf(float decibels) {
    return decibels <= SILENT_DECIBELS ? 0.0f : std::pow(10.0f, decibels / 20);
}

}

AudioMixerGroup AudioMixerGroup::FromData(const DataNode& node, const ReadContext&) {
    if (node.IsNull()) return {};
    const std::string& path = node.AsString();
    // The last slash divides the path, so the mixer's own path may contain slashes: "a/b/c" is
    // group "c" of mixer "a/b".
    const size_t slash = path.rfind('/');
    AudioMixer* mixer = slash == std::string::npos ? nullptr : AudioMixer::Load(path.substr(0, slash));
    const AudioMixerGroup group = mixer ? mixer->FindGroup(path.substr(slash + 1)) : AudioMixerGroup();
    if (!group) node.Fail("no mixer group '" + path + "'");
    return group;
}

float AudioMixerGroup::Gain() const {
    float gain = 1;
    // Ends at the root, whose parent is -1. With all levels at 1, a group at -20 dB under a root
    // at -20 dB gives 0.1 * 0.1 = 0.01. Without a mixer the loop does not run.
    for (int i = index; mixer && i >= 0; i = mixer->groups[i].parent)
        gain *= mixer->groups[i].level * FactorOf(mixer->groups[i].gain.value);
    return gain;
}

float AudioMixerGroup::Pitch() const {
    float pitch = 1;
    for (int i = index; mixer && i >= 0; i = mixer->groups[i].parent)
        pitch *= mixer->groups[i].pitch.value;
    return pitch;
}

void AudioMixerSnapshot::TransitionTo(float seconds) const {
    if (mixer) mixer->TransitionToSnapshots({*this}, {1}, seconds);
}

AudioMixer* AudioMixer::Load(std::string_view path) {
    const ResourceFile* file = Resources::Find(path, "yaml");
    // A mixer that is already loaded is kept, with the parameters and levels it has by now.
    return file ? &loadedMixers.try_emplace(file, file->ReadData()).first->second : nullptr;
}

void AudioMixer::AdvanceAll(float seconds) {
    for (auto& [file, mixer] : loadedMixers)
        mixer.Advance(seconds);
}

AudioMixer::AudioMixer(const DataNode& data) {
    // Groups come first, since a snapshot holds one level for each group and finds them by name.
    for (const DataNode& group : data["groups"].AsMap())
        ReadGroup(group);
    if (const DataNode* list = data.Find("snapshots")) {
        for (const DataNode& snapshot : list->AsMap())
            ReadSnapshot(snapshot);
    }
    // The first snapshot is the initial state, reached at once because the blend takes 0 seconds.
    if (!snapshots.empty()) AudioMixerSnapshot{this, 0}.TransitionTo(0);
}

void AudioMixer::ReadGroup(const DataNode& node) {
    // The first group is the root; later ones hang from it unless they name a parent. A group
    // joins the list only after its entries are read, so a parent must stand earlier in the file
    // and the chain cannot form a loop.
    Group group{.name = node.key, .parent = groups.empty() ? -1 : 0};
    for (const DataNode& entry : node.AsMap()) {
        if (entry.key == "gain")
            group.gain.name = entry.AsString();
        else if (entry.key == "pitch")
            group.pitch.name = entry.AsString();
        else if (entry.key == "parent")
            group.parent = GroupIndex(entry.AsString(), entry);
        else
            entry.Fail("a mixer group has no '" + entry.key + "'");
    }
    groups.push_back(std::move(group));
}

void AudioMixer::ReadSnapshot(const DataNode& node) {
    // A group that the snapshot does not mention gets level 1, which is 0 dB.
    Snapshot snapshot{node.key, std::vector(groups.size(), 1.0f)};
    // Stored as factors, so blends run evenly in loudness factor and not in decibels: halfway from
    // silence to 0 dB is 0.5.
    for (const DataNode& entry : node.AsMap())
        snapshot.levels[GroupIndex(entry.key, entry)] = FactorOf(entry.AsFloat());
    snapshots.push_back(std::move(snapshot));
}

int AudioMixer::GroupIndex(std::string_view name, const DataNode& mention) {
    const AudioMixerGroup group = FindGroup(name);
    if (!group) mention.Fail(fmt::format("no group '{}'", name));
    return group.index;
}

AudioMixerGroup AudioMixer::FindGroup(std::string_view name) {
    const auto found = std::ranges::find(groups, name, &Group::name);
    if (found == groups.end()) return {};
    return {this, static_cast<int>(found - groups.begin())};
}

AudioMixerSnapshot AudioMixer::FindSnapshot(std::string_view name) {
    const auto found = std::ranges::find(snapshots, name, &Snapshot::name);
    if (found == snapshots.end()) return {};
    return {this, static_cast<int>(found - snapshots.begin())};
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    for (Group& group : groups) {
        for (Parameter* exposed : {&group.gain, &group.pitch}) {
            // A parameter without a name cannot be set, not even by an empty `parameter`.
            if (exposed->name.empty() || exposed->name != parameter) continue;
            exposed->value = value;
            return true;
        }
    }
    return false;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
    for (const Group& group : groups) {
        if (group.gain.name == parameter) return group.gain.value;
        if (group.pitch.name == parameter) return group.pitch.value;
    }
    return std::nullopt;
}

void AudioMixer::TransitionToSnapshots(const std::vector<AudioMixerSnapshot>& targets,
                                       const std::vector<float>& weights, float seconds) {
    const auto isOwn = [this](const AudioMixerSnapshot& snapshot) { return snapshot.mixer == this; };
    const float total = std::accumulate(weights.begin(), weights.end(), 0.0f);
    // Written as !(total > 0) so that a NaN is refused along with 0; empty lists fail here too.
    if (targets.size() != weights.size() || !(total > 0) || !std::ranges::all_of(targets, isOwn))
        throw ArgumentException("A blend needs snapshots of its own mixer, and a weight for each.");

    for (size_t group = 0; group < groups.size(); ++group) {
        float level = 0;
        for (size_t i = 0; i < targets.size(); ++i)
            level += snapshots[targets[i].index].levels[group] * weights[i];
        // Weights need not add up to 1: levels 1 and 0 with weights 3 and 1 give 3 / 4 = 0.75.
        groups[group].targetLevel = level / total;
    }
    blendTimeLeft = seconds;
    // Reaches the targets at once when `seconds` is 0; with a longer blend the share is 0 and
    // nothing moves yet.
    Advance(0);
}

void AudioMixer::Advance(float seconds) {
    // The share is of the time that is left, which makes the blend linear. From 0 to 1 in 2 s with
    // steps of 0.5 s, the shares are 1/4, then 1/3 of the rest, so the level goes to 0.25, then
    // 0.5. With no time left the share is 1 and holds the level at its target.
    const float share = blendTimeLeft > seconds ? seconds / blendTimeLeft : 1.0f;
    blendTimeLeft = std::max(blendTimeLeft - seconds, 0.0f);
    for (Group& group : groups)
        group.level = std::lerp(group.level, group.targetLevel, share);
}

}
