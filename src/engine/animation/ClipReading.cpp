/*
 * Reads an animation clip from its data: settings, events and one track for each remaining line.
 * FromData settles the length and the wrap mode first, since the tracks are built from both. A
 * TrackReader serves a single line: its constructor takes the key apart to learn what is driven,
 * and Read then turns the values into keys. Reading the values also collects the driven channels
 * and may change the interpolation, so the track is put together last.
 */
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Notation.h"
#include "engine/scene/Codec.h"

namespace WendraGame {

namespace {

using Kind = PropertyPath::Kind;

/// Reads one line of a clip: "[object[?]] [+]property[.channel] [linear|step]: keys".
class TrackReader {
public:
    // Takes words from the end, so what remains is the object, spaces included. "Door? +rotation.y
    // linear" gives Linear, then a relative "rotation.y", then the optional object "Door".
    explicit TrackReader(const DataNode& line) : line(line) {
        std::string_view rest = line.key;
        std::string_view word = Notation::PopWord(rest);
        if (word == "linear" || word == "step") {
            interpolation = word == "step" ? KeyBlend::Step : KeyBlend::Linear;
            word = Notation::PopWord(rest);
        }
        relative = Notation::Consume(word, "+");
        optional = rest.ends_with('?');
        property.object = rest.substr(0, rest.size() - optional);
        ReadProperty(word);
    }

    ClipTrack Read(const AnimationClip& clip) {
        std::vector<Track::Key> keys;
        // A list directly on the line holds keys, and a list inside it is one vector. For
        // "position", [1, 2, 3] is three keys that each set all axes to one number, while [[1, 2,
        // 3]] is a single key.
        if (line.IsScalar()) keys.push_back({0, ReadValue(line)});
        if (line.IsList() && line.items.size() > 1 && clip.length <= 0) line.Fail("a list of keys needs a 'length'");

        // Spreads a list evenly from start to end: five keys over a length of 2 are 0.5 apart. The
        // size becomes a float before 1 is taken off, since an unsigned 0 would wrap around; the
        // lower bound of 1 avoids dividing by zero for a single key.
        const float spacing = clip.length / std::max(static_cast<float>(line.items.size()) - 1, 1.0f);
        for (const DataNode& key : line.items) {
            const float time = line.IsMap() ? Notation::KeyNumber(key) : spacing * static_cast<float>(keys.size());
            keys.push_back({time, ReadValue(key)});
        }
        if (keys.empty()) line.Fail("a track needs a key");
        return {property, channels, relative, optional, Track(keys, interpolation, clip.wrap == WrapMode::Loop)};
    }

private:
    void ReadProperty(std::string_view text) {
        // Comes before ReadChannel, so that a shape whose name ends in something like ".x" keeps
        // it.
        if (Notation::Consume(text, "shape.")) {
            property.kind = Kind::BlendShape;
            property.name = text;
            return;
        }
        ReadChannel(text);
        static const std::map<std::string_view, Kind> OWN = {{"position", Kind::Position},
                                                             {"rotation", Kind::Rotation},
                                                             {"scale", Kind::Scale},
                                                             {"active", Kind::Active}};
        if (const auto own = OWN.find(text); own != OWN.end()) {
            property.kind = own->second;
            width = property.kind == Kind::Active ? 1 : 3;
        } else {
            ReadField(text);
        }
        // "position.w" is channel 3 of a property with three and fails here. Without a channel the
        // value is -1, which passes.
        if (channel >= width) line.Fail("'" + line.key + "' has no such channel");
    }

    void ReadChannel(std::string_view& text) {
        if (text.size() < 3 || text[text.size() - 2] != '.') return;
        const size_t letter = std::string_view("xyzwrgba").find(text.back());
        if (letter == text.npos) return;
        // The two sets of letters share the numbers 0 to 3: "g" is found at 5 and gives 1, the
        // same as "y".
        channel = static_cast<int>(letter % 4);
        text.remove_suffix(2);
    }

    void ReadField(std::string_view text) {
        const size_t dot = text.find('.');
        property.kind = Kind::Field;
        property.component = text.substr(0, dot);
        property.name = text.substr(dot + 1);
        // "Light.color" is split at the first dot into the component and its field. An unknown
        // class or field ends up with a width of 0.
        const ClassInfo* type = ClassInfo::Find(property.component);
        const FieldInfo* field = type ? type->FindField(property.name) : nullptr;
        width = field ? field->Channels() : 0;
        if (width == 0) line.Fail(fmt::format("'{}' is nothing that a clip can drive", text));
    }

    Vec4 ReadValue(const DataNode& node) {
        if (node.IsList()) return ReadVector(node);

        const bool turnsAboutZ = property.kind == Kind::Rotation;
        // One bit for each driven number, gathered over all keys. A single number for a whole
        // rotation drives z alone; for other properties it drives all channels.
        channels |= channel >= 0 ? 1u << channel : turnsAboutZ ? 0b100u : (1u << width) - 1;
        if (const std::optional<float> number = Notation::Number(node.AsString())) return Vec4(*number);
        if (width == 4) {
            Color color;
            Codec::ReadPlain(color, node);
            return {color.r, color.g, color.b, color.a};
        }
        // A flag has nothing between off and on, so one such key makes the whole track step, even
        // if it was marked "linear".
        interpolation = KeyBlend::Step;
        return Vec4(node.AsBool() ? 1.0f : 0.0f);
    }

    Vec4 ReadVector(const DataNode& node) {
        const int count = static_cast<int>(node.items.size());
        if (channel >= 0 || count > width) node.Fail("too many numbers for '" + line.key + "'");
        // A shorter list is allowed: [1, 2] for a position drives x and y only. If another key
        // gives z as well, it counts as 0 in this one.
        channels |= (1u << count) - 1;
        Vec4 value(0);
        for (int i = 0; i < count; ++i)
            value[i] = node.items[i].AsFloat();
        return value;
    }

    const DataNode& line;
    PropertyPath property;
    /// How many numbers the property has, and the only one that is driven, if any.
    int width = 1;
    int channel = -1;
    unsigned channels = 0;
    bool relative = false;
    bool optional = false;
    KeyBlend interpolation = KeyBlend::Smooth;
};

/// "time: [object] Operation[(argument)]"
ClipEvent ReadEvent(const DataNode& entry) {
    ClipEvent event{.time = Notation::KeyNumber(entry)};
    std::string_view text = entry.AsString();
    // The argument is cut off first, as its own spaces would mislead PopWord. "Hand Throw(stone)"
    // has its bracket at 10 and a size of 17, so 5 letters from 11 on are the argument; "Throw" is
    // the operation and "Hand" the object.
    if (const size_t bracket = text.find('('); bracket != text.npos) {
        if (!text.ends_with(')')) entry.Fail("expected a closing bracket");
        event.argument = text.substr(bracket + 1, text.size() - bracket - 2);
        text = text.substr(0, bracket);
    }
    event.operation = Notation::PopWord(text);
    event.object = text;
    return event;
}

// The "events" section is a map too, so a late event also lengthens the clip. Lists and single
// values carry no times and are passed over.
float LastKeyTime(const DataNode& clip) {
    float last = 0;
    for (const DataNode& line : clip.AsMap()) {
        if (!line.IsMap()) continue;
        for (const DataNode& key : line.items)
            last = std::max(last, Notation::KeyNumber(key));
    }
    return last;
}

}

AnimationClip AnimationClip::FromData(const DataNode& node, const ReadContext&) {
    AnimationClip clip{.name = node.key, .length = LastKeyTime(node)};
    if (const DataNode* length = node.Find("length")) clip.length = length->AsFloat();
    if (const DataNode* wrap = node.Find("wrap")) Codec::Read(clip.wrap, *wrap);

    for (const DataNode& line : node.AsMap()) {
        if (line.key == "events") {
            for (const DataNode& entry : line.AsMap()) {
                const ClipEvent event = ReadEvent(entry);
                if (event.time > clip.length) entry.Fail("the event lies past the end of the clip");
                // Keeps the events sorted by time, and those of the same time in the order they
                // were written.
                clip.events.insert(std::ranges::upper_bound(clip.events, event.time, {}, &ClipEvent::time), event);
            }
        } else if (line.key != "length" && line.key != "wrap") {
            clip.tracks.push_back(TrackReader(line).Read(clip));
        }
    }
    return clip;
}

}
