#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace WendraGame {

class AudioMixer;
struct DataNode;
struct ReadContext;

/// Where a source sends its sound. In a file: "Mixer/Group".
struct AudioMixerGroup {
    AudioMixer* mixer = nullptr;
    int index = 0;

    static AudioMixerGroup FromData(const DataNode& node, const ReadContext& context);

    explicit operator bool() const { return mixer != nullptr; }
    bool operator==(const AudioMixerGroup&) const = default;

    /// Factors, those of the groups above included; 1 for no group.
    float Gain() const;
    float Pitch() const;
};

/// A named set of group levels of one mixer.
struct AudioMixerSnapshot {
    AudioMixer* mixer = nullptr;
    int index = 0;

    explicit operator bool() const { return mixer != nullptr; }

    void TransitionTo(float seconds) const;
};

/// A tree of groups, each with a gain and a pitch that named parameters set, and a level that snapshots set.
/// A mixer is loaded once and lasts for the run; docs/motion.md describes its file.
class AudioMixer {
public:
    /// The mixer of that resource; null when there is none.
    static AudioMixer* Load(std::string_view path);
    /// Moves the snapshot blends of all mixers on.
    static void AdvanceAll(float seconds);

    explicit AudioMixer(const DataNode& data);

    /// Empty when there is none of that name.
    AudioMixerGroup FindGroup(std::string_view name);
    AudioMixerSnapshot FindSnapshot(std::string_view name);

    /// A gain in decibels, where -80 is silence, or a pitch factor. False when there is no such parameter.
    bool SetFloat(std::string_view parameter, float value);
    std::optional<float> GetFloat(std::string_view parameter) const;

    /// Blends from the present levels to the weighted mean of the snapshots, in real time.
    void TransitionToSnapshots(const std::vector<AudioMixerSnapshot>& targets, const std::vector<float>& weights,
                               float seconds);

private:
    friend struct AudioMixerGroup;

    struct Parameter {
        std::string name;
        float value = 0;
    };

    struct Group {
        std::string name;
        int parent = -1;
        Parameter gain{.value = 0};
        Parameter pitch{.value = 1};
        /// The snapshots' factor, now and at the end of the blend.
        float level = 1;
        float targetLevel = 1;
    };

    struct Snapshot {
        std::string name;
        std::vector<float> levels;
    };

    void ReadGroup(const DataNode& node);
    void ReadSnapshot(const DataNode& node);
    int GroupIndex(std::string_view name, const DataNode& mention);
    void Advance(float seconds);

    std::vector<Group> groups;
    std::vector<Snapshot> snapshots;
    float blendTimeLeft = 0;
};

}
