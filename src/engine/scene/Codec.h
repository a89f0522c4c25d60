/*
 * Chooses at compile time how a value of type V is read from a node, copied into a clone, turned
 * into blendable floats or taken from an operation's argument. Read and Copy branch on the type;
 * containers, references and shared pointers go to a Compound specialisation, which calls back
 * into Read and Copy for its elements, so nested types work to any depth. The ReadContext is
 * handed down for resolving names and the CloneMap for redirecting references. ReadArgument and
 * FromArgument form a pair: the first checks and stores an argument at load time, the second
 * converts it at the call.
 */
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Curve.h"
#include "engine/base/Enum.h"
#include "engine/base/Math.h"
#include "engine/resources/DataNode.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Layers.h"

#include <array>
#include <map>
#include <optional>

/// How each kind of field is read from a file, copied into a clone and blended by a clip.
///
/// A type of your own becomes a field in one of two ways: as a record with `static void Describe(Description<T>&)`,
/// or with `static T FromData(const DataNode&, const ReadContext&)`. A `shared_ptr<T>` field takes a resource path,
/// or the same forms written in place (there FromData may return the `shared_ptr`).
namespace WendraGame::Codec {

template <class T>
concept Record = requires(Description<T>& d) { T::Describe(d); };

template <class T>
concept SelfReading = requires(const DataNode& node, const ReadContext& context) { T::FromData(node, context); };

template <class T>
const ClassInfo& RecordInfo();

// Declared before Compound because its members call them as Codec::Read and Codec::Copy. The
// qualification is needed there: a plain Read or Copy would find the member of the same name.
template <class V>
void Read(V& value, const DataNode& node, const ReadContext& context = {});
template <class V>
void Copy(const V& from, V& to, const CloneMap& copies);

void ReadPlain(bool& value, const DataNode& node);
void ReadPlain(std::string& value, const DataNode& node);
/// One number fills every axis; two leave z as it is.
void ReadPlain(Vec2& value, const DataNode& node);
void ReadPlain(Vec3& value, const DataNode& node);
void ReadPlain(Vec4& value, const DataNode& node);
/// Euler angles; one number is a turn about z.
void ReadPlain(Quat& value, const DataNode& node);
/// A palette or colour name or "#RRGGBB[AA]", optionally followed by an alpha ("ink 0.5"); or a list of numbers.
void ReadPlain(Color& value, const DataNode& node);
void ReadPlain(Rect& value, const DataNode& node);
void ReadPlain(LayerMask& value, const DataNode& node);
/// A list of [time, value] or [time, value, inTangent, outTangent].
void ReadPlain(AnimationCurve& value, const DataNode& node);
/// A list of [time, colour], or of evenly spaced colours.
void ReadPlain(Gradient& value, const DataNode& node);

void ReadEvent(EventBase& event, const DataNode& node, const ReadContext& context);
void CopyEvent(const EventBase& from, EventBase& to, const CloneMap& copies);

/// A record kept in a YAML file of its own; null when there is no such file.
template <class T>
std::shared_ptr<T> LoadDataAsset(std::string_view path);

/// Specialised below for the types that hold other values.
template <class V>
struct Compound {};

template <class T>
struct Compound<Ref<T>> {
    static void Read(Ref<T>& value, const DataNode& node, const ReadContext& context) {
        // Captures nothing, so that it converts to the plain function pointer that Resolve takes.
        const auto accepts = [](Object& candidate) { return dynamic_cast<T*>(&candidate) != nullptr; };
        value = node.IsNull() ? nullptr : dynamic_cast<T*>(&context.Resolve(node, accepts));
    }

    // A reference to something inside the cloned tree moves to its copy; one to anything else, or
    // a null one, is taken over unchanged. So a clone's reference to its own child leads to the
    // new child, while one to an object elsewhere in the scene still leads to that object.
    static void Copy(const Ref<T>& from, Ref<T>& to, const CloneMap& copies) {
        const auto copy = copies.find(dynamic_cast<const Object*>(from.Get()));
        to = copy == copies.end() ? from : Ref<T>(dynamic_cast<T*>(copy->second));
    }
};

template <class Shared>
struct Compound<std::shared_ptr<Shared>> {
    using T = std::remove_const_t<Shared>;

    // The first test must precede SelfReading, which also holds for a FromData that returns a
    // pointer; make_shared would then try to build a T from that pointer. The result is a mutable
    // T even where the field holds a shared_ptr to const.
    static std::shared_ptr<T> ReadInPlace(const DataNode& node, const ReadContext& context) {
        if constexpr (requires { std::shared_ptr<T>(T::FromData(node, context)); }) {
            return T::FromData(node, context);
        } else if constexpr (SelfReading<T>) {
            return std::make_shared<T>(T::FromData(node, context));
        } else if constexpr (Record<T>) {
            const auto record = std::make_shared<T>();
            Codec::Read(*record, node, context);
            return record;
        } else {
            node.Fail("expected a resource path");
        }
    }

    static void Read(std::shared_ptr<Shared>& value, const DataNode& node, const ReadContext& context) {
        // An explicit null clears the field, whereas a path that leads to no resource fails below.
        // Maps and lists are read as a value written in place.
        if (!node.IsScalar()) {
            value = node.IsNull() ? nullptr : ReadInPlace(node, context);
            return;
        }
        if constexpr (ResourceType<T>)
            value = Resources::Load<T>(node.text);
        else
            value = LoadDataAsset<T>(node.text);
        if (!value) node.Fail("no resource '" + node.text + "'");
    }

    // The clone shares the resource or data asset with its original; nothing behind the pointer is
    // duplicated, so a change made through one is seen by the other.
    static void Copy(const std::shared_ptr<Shared>& from, std::shared_ptr<Shared>& to, const CloneMap&) { to = from; }
};

template <class T>
struct Compound<std::vector<T>> {
    static void Read(std::vector<T>& value, const DataNode& node, const ReadContext& context) {
        value.clear();
        for (const DataNode& item : node.AsList()) {
            // Read needs a real T& to fill, which std::vector<bool> cannot give for its elements,
            // so each one is built in a local first. It also means that elements start from T{},
            // not from what the list held before.
            T element{};
            Codec::Read(element, item, context);
            value.push_back(std::move(element));
        }
    }

    static void Copy(const std::vector<T>& from, std::vector<T>& to, const CloneMap& copies) {
        to = from;
        // The assignment above has already set the size and is enough for numbers, flags and
        // enumerations. Class types go through Copy again, because they may hold references that
        // must be redirected.
        if constexpr (std::is_class_v<T>)
            for (size_t i = 0; i < from.size(); ++i)
                Codec::Copy(from[i], to[i], copies);
    }
};

template <class T, size_t N>
struct Compound<std::array<T, N>> {
    static void Read(std::array<T, N>& value, const DataNode& node, const ReadContext& context) {
        // Unlike a vector, an array accepts neither fewer nor more values than it has.
        if (node.AsList().size() != N) node.Fail("expected " + std::to_string(N) + " values");
        for (size_t i = 0; i < N; ++i)
            Codec::Read(value[i], node.items[i], context);
    }

    static void Copy(const std::array<T, N>& from, std::array<T, N>& to, const CloneMap& copies) {
        for (size_t i = 0; i < N; ++i)
            Codec::Copy(from[i], to[i], copies);
    }
};

template <class T>
struct Compound<std::optional<T>> {
    static void Read(std::optional<T>& value, const DataNode& node, const ReadContext& context) {
        value.reset();
        // The value is built afresh before it is read, so a record in an optional gets its
        // defaults for fields that the file leaves out. A null node leaves the optional empty.
        if (!node.IsNull()) Codec::Read(value.emplace(T{}), node, context);
    }

    static void Copy(const std::optional<T>& from, std::optional<T>& to, const CloneMap& copies) {
        to = from;
        if (from) Codec::Copy(*from, *to, copies);
    }
};

template <class K, class T, class Less>
struct Compound<std::map<K, T, Less>> {
    static void Read(std::map<K, T, Less>& value, const DataNode& node, const ReadContext& context) {
        // The map is not cleared: entries set beforehand stay, and one that the file names again
        // is read over its present value.
        for (const DataNode& entry : node.AsMap()) {
            K key{};
            // The key is text in the file, so it is wrapped in a scalar node and read like any
            // other value; this is what allows enumerations or numbers as keys. The node keeps the
            // entry's file and line for error messages.
            Codec::Read(key,
                        {.kind = DataNode::Kind::Scalar, .text = entry.key, .file = entry.file, .line = entry.line});
            Codec::Read(value[key], entry, context);
        }
    }

    static void Copy(const std::map<K, T, Less>& from, std::map<K, T, Less>& to, const CloneMap& copies) {
        // Drops entries that the new object's constructor made but the original no longer has.
        to.clear();
        for (const auto& [key, element] : from)
            Codec::Copy(element, to[key], copies);
    }
};

template <class V>
void Read(V& value, const DataNode& node, const ReadContext& context) {
    // The order of the branches matters. bool has a ReadPlain overload and must be caught here, as
    // it also counts as an integral type. The overloads take non-const references, so an int or
    // float does not slip into one by conversion. Whatever matches no branch ends at Compound, and
    // a type without a specialisation there fails to compile.
    if constexpr (requires { ReadPlain(value, node); }) {
        ReadPlain(value, node);
    } else if constexpr (std::is_floating_point_v<V>) {
        value = static_cast<V>(node.AsNumber());
    } else if constexpr (std::is_integral_v<V>) {
        value = static_cast<V>(node.AsInteger());
    } else if constexpr (std::is_enum_v<V>) {
        static_assert(NamedEnum<V>, "declare the enumeration with WENDRA_ENUM");
        const std::optional<V> parsed = ParseEnum<V>(node.AsString(), true);
        if (!parsed) node.Fail("'" + node.text + "' is not a " + std::string(EnumTypeName<V>()));
        value = *parsed;
    } else if constexpr (std::derived_from<V, EventBase>) {
        ReadEvent(value, node, context);
    } else if constexpr (SelfReading<V>) {
        value = V::FromData(node, context);
    } else if constexpr (Record<V>) {
        RecordInfo<V>().ReadFields(&value, node, context);
    } else {
        Compound<V>::Read(value, node, context);
    }
}

// Events come first, so that only their bound calls are copied, not the whole object. The primary
// Compound has no Copy, which sends plain values and records to the last branch.
template <class V>
void Copy(const V& from, V& to, const CloneMap& copies) {
    if constexpr (std::derived_from<V, EventBase>) {
        CopyEvent(from, to, copies);
    } else if constexpr (requires { Compound<V>::Copy(from, to, copies); }) {
        Compound<V>::Copy(from, to, copies);
    } else {
        to = from;
        // The assignment brings over members that Describe does not mention; the described fields
        // are then copied again to redirect the references among them.
        if constexpr (Record<V>) RecordInfo<V>().CopyFields(&from, &to, copies);
    }
}

template <class T>
std::shared_ptr<T> LoadDataAsset(std::string_view path) {
    // The loader passes no context, so a data asset has no object or file scope in which to look
    // up names. The type is erased to void for the loader and restored by the cast below, which
    // does no check.
    const Resources::Loader loader = [](const ResourceFile& file) -> std::shared_ptr<void> {
        return Compound<std::shared_ptr<T>>::ReadInPlace(file.ReadData(), {});
    };
    return std::static_pointer_cast<T>(Resources::LoadShared(Resources::Find(path, "yaml"), loader));
}

// A type that is not listed, such as a string or a Quat, has 0 channels, and the two functions
// below then do nothing with it.
template <class V>
inline constexpr int CHANNELS = std::is_arithmetic_v<V> || std::is_enum_v<V>                               ? 1
                                : std::same_as<V, Vec2>                                                    ? 2
                                : std::same_as<V, Vec3>                                                    ? 3
                                : std::same_as<V, Vec4> || std::same_as<V, Color> || std::same_as<V, Rect> ? 4
                                                                                                           : 0;

template <class V>
void ToChannels(const V& value, float* channels) {
    if constexpr (CHANNELS<V> == 1)
        channels[0] = static_cast<float>(value);
    else if constexpr (CHANNELS<V> > 1)
        std::memcpy(channels, &value, CHANNELS<V> * sizeof(float));
}

template <class V>
void FromChannels(V& value, const float* channels) {
    if constexpr (std::is_floating_point_v<V>)
        value = channels[0];
    else if constexpr (CHANNELS<V> == 1)
        value = static_cast<V>(std::lround(channels[0]));
    else if constexpr (CHANNELS<V> > 1)
        std::memcpy(static_cast<void*>(&value), channels, CHANNELS<V> * sizeof(float));
}

/// The text of an argument that came as a number, or the number of one that came as text.
std::string TextOf(const Argument& argument);
double NumberOf(const Argument& argument);

/// An operation's parameter, from whatever a file or a clip passed.
template <class V>
V FromArgument(const Argument& argument) {
    // Stays the result when the argument does not suit V, for instance when text is passed for a
    // reference.
    V value{};
    const std::string* text = std::get_if<std::string>(&argument);
    if constexpr (std::same_as<V, std::string>) {
        value = TextOf(argument);
    } else if constexpr (std::is_arithmetic_v<V>) {
        value = static_cast<V>(NumberOf(argument));
    } else if constexpr (requires { value.Get(); }) {
        if (const auto* object = std::get_if<Ref<Object>>(&argument))
            value = object->template As<std::remove_pointer_t<decltype(value.Get())>>();
    } else if (text) {
        // Text goes through the same reader as a file, so an enumeration can be passed by name and
        // a colour as "ink 0.5". An enumeration that arrives as a number is cast further down.
        Read(value, {.kind = DataNode::Kind::Scalar, .text = *text});
    } else if constexpr (std::is_enum_v<V>) {
        value = static_cast<V>(NumberOf(argument));
    }
    return value;
}

/// Checks at load time that the node suits a parameter of type V.
template <class V>
Argument ReadArgument(const DataNode& node, const ReadContext& context) {
    V value{};
    // Reading the value makes unsuitable text fail at load time rather than at the call. Only a
    // reference is kept as read, since its name needs the context to resolve; for other types the
    // node's text is stored and FromArgument converts it at each call.
    Read(value, node, context);
    if constexpr (requires { value.Get(); })
        return Ref<Object>(dynamic_cast<Object*>(value.Get()));
    else
        return node.AsString();
}

}
