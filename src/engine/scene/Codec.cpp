/*
 * Turns file nodes into the plain field types, layer masks, curves, gradients and event listeners,
 * and converts operation arguments between text and number. The ReadPlain overloads are the leaves
 * that Codec::Read in the header reaches; most accept a short scalar form beside the full list.
 * Listeners are resolved to a component while reading, and CopyEvent later redirects them to a
 * clone's own components.
 */
#include "engine/scene/Codec.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Palette.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame::Codec {
namespace {

// Writes only as many numbers as the list holds, so the rest keep what the caller put there: [1,
// 2] read into a Vec3 leaves z alone. The target's members must lie next to each other in memory.
void ReadNumbers(float* numbers, size_t fewest, size_t most, const DataNode& node) {
    const size_t count = node.AsList().size();
    if (count < fewest || count > most) node.Fail(fmt::format("expected {} numbers", most));
    for (size_t i = 0; i < count; ++i)
        numbers[i] = node.items[i].AsFloat();
}

template <class Vector>
void ReadVector(Vector& value, size_t fewest, const DataNode& node) {
    if (node.IsScalar())
        value = Vector(node.AsFloat());
    else
        ReadNumbers(&value.x, fewest, Vector::length(), node);
}

// Carries over the file and line of `place`, so that a failure in the derived text still points at
// the source.
DataNode Retyped(const DataNode& place, std::string text) {
    return {.kind = DataNode::Kind::Scalar, .text = std::move(text), .file = place.file, .line = place.line};
}

// Lists and `except` can nest, since each part is evaluated by the same function. {except: all}
// gives ~(~0u), which is 0, and a list is the union of its items.
uint32_t LayerBits(const DataNode& node) {
    if (node.IsMap()) return ~LayerBits(node["except"]);
    if (node.text == "all") return ~0u;
    if (node.IsScalar()) return LayerMask::Only(Layers::Read(node)).bits;
    uint32_t bits = 0;
    for (const DataNode& item : node.AsList())
        bits |= LayerBits(item);
    return bits;
}

/// The component that a bound call goes to: the one it names, or the first on its object that has the operation.
Component& FindReceiver(const DataNode& call, const ReadContext& context) {
    const std::string& operation = call["call"].AsString();
    const DataNode* named = call.Find("target");
    Object& target = context.Resolve(named ? *named : Retyped(call, "."), [](Object&) { return true; });

    std::vector<Ref<Component>> candidates = {dynamic_cast<Component*>(&target)};
    if (const auto* object = dynamic_cast<SceneObject*>(&target)) {
        // Every described class has SetEnabled, so the search below would simply settle on the
        // first registered component of the object.
        if (operation == "SetEnabled") call.Fail("SetEnabled needs a target of the form Name:Class");
        candidates = object->GetComponents<Component>();
    }
    for (const Ref<Component>& candidate : candidates)
        if (const ClassInfo* info = ClassInfo::Of(*candidate); info && info->FindOperation(operation))
            return *candidate;
    call.Fail("the target has no operation '" + operation + "'");
}

BoundCall ReadBoundCall(const DataNode& call, const ReadContext& context) {
    for (const DataNode& entry : call.AsMap())
        if (entry.key != "target" && entry.key != "call" && entry.key != "with")
            entry.Fail("a listener has no key '" + entry.key + "'");
    BoundCall bound{&FindReceiver(call, context), call["call"].text};
    if (const DataNode* constant = call.Find("with")) {
        // FindReceiver has returned only a component whose class has this operation, so neither
        // lookup can be null here.
        const auto read = ClassInfo::Of(*bound.target)->FindOperation(bound.operation)->readConstant;
        if (!read) constant->Fail(bound.operation + " takes no argument");
        bound.constant = read(*constant, context);
    }
    return bound;
}

}

void ReadPlain(bool& value, const DataNode& node) {
    value = node.AsBool();
}

void ReadPlain(std::string& value, const DataNode& node) {
    value = node.AsString();
}

void ReadPlain(Vec2& value, const DataNode& node) {
    ReadVector(value, 2, node);
}

void ReadPlain(Vec3& value, const DataNode& node) {
    ReadVector(value, 2, node);
}

void ReadPlain(Vec4& value, const DataNode& node) {
    ReadVector(value, 4, node);
}

void ReadPlain(Quat& value, const DataNode& node) {
    Vec3 degrees(0);
    // Handled apart from the Vec3 form, which would spread one number over all axes: 90 must
    // become (0, 0, 90), not (90, 90, 90).
    if (node.IsScalar())
        degrees.z = node.AsFloat();
    else
        ReadPlain(degrees, node);
    value = Math::Euler(degrees);
}

void ReadPlain(Color& value, const DataNode& node) {
    if (node.IsList()) {
        // Starting from 1 makes a list of three numbers opaque.
        Vec4 numbers(1);
        ReadNumbers(&numbers.x, 3, 4, node);
        value = {numbers.x, numbers.y, numbers.z, numbers.w};
        return;
    }
    // For "ink 0.5" the space is at 3, so the name is "ink" and the alpha text "0.5". Without a
    // space, substr takes the whole text. The palette is asked first and so wins over a colour
    // name that Parse also knows.
    const size_t space = node.AsString().find(' ');
    const std::string name = node.text.substr(0, space);
    std::optional<Color> color = Palette::Find(name);
    if (!color) color = Color::Parse(name);
    if (!color) node.Fail("'" + node.text + "' is not a colour (a hex colour needs quotes)");
    value =
        space == std::string::npos ? *color : color->WithAlpha(Retyped(node, node.text.substr(space + 1)).AsFloat());
}

void ReadPlain(Rect& value, const DataNode& node) {
    Vec4 numbers;
    ReadNumbers(&numbers.x, 4, 4, node);
    value = {numbers.x, numbers.y, numbers.z, numbers.w};
}

void ReadPlain(LayerMask& value, const DataNode& node) {
    value.bits = LayerBits(node);
}

void ReadPlain(AnimationCurve& value, const DataNode& node) {
    if (node.IsScalar()) {
        value = AnimationCurve::Constant(node.AsFloat());
        return;
    }
    std::vector<Vec2> points;
    value.keys.clear();
    for (const DataNode& item : node.AsList()) {
        Vec4 key(0);
        ReadNumbers(&key.x, 2, 4, item);
        value.AddKey({key.x, key.y, key.z, key.w});
        // Counts the keys given without tangents. Only if all of them are does the smooth curve
        // replace the keys; in a mixed list such as [[0, 0], [1, 1, 0, 0]] the short key keeps
        // tangents of 0.
        if (item.items.size() == 2) points.emplace_back(key);
    }
    if (points.size() == node.items.size()) value = AnimationCurve::Smooth(std::move(points));
}

void ReadPlain(Gradient& value, const DataNode& node) {
    const std::vector<DataNode>& items = node.AsList();
    value.keys.assign(items.size(), {});
    for (size_t i = 0; i < items.size(); ++i) {
        const bool timed = items[i].items.size() == 2;
        // Three plain colours get the times 0, 0.5 and 1. The lower bound of 1 avoids dividing by
        // zero for a single colour, which lands at 0. A pair cannot be mistaken for a colour,
        // whose list has three or four numbers.
        value.keys[i].time = timed ? items[i].items[0].AsFloat() : i / std::max(1.0f, items.size() - 1.0f);
        ReadPlain(value.keys[i].color, timed ? items[i].items[1] : items[i]);
    }
}

void ReadEvent(EventBase& event, const DataNode& node, const ReadContext& context) {
    event.boundCalls.clear();
    // A single listener may be written as a map without a list around it.
    for (const DataNode& call : node.IsMap() ? std::span(&node, 1) : std::span(node.AsList()))
        event.boundCalls.push_back(ReadBoundCall(call, context));
}

void CopyEvent(const EventBase& from, EventBase& to, const CloneMap& copies) {
    to.boundCalls = from.boundCalls;
    for (BoundCall& call : to.boundCalls) {
        // Source and destination are the same reference; that works because the lookup in `copies`
        // is finished before the result is assigned. A target outside the cloned tree stays as it
        // is.
        Copy(call.target, call.target, copies);
        if (auto* object = std::get_if<Ref<Object>>(&call.constant)) Copy(*object, *object, copies);
    }
}

std::string TextOf(const Argument& argument) {
    if (const double* number = std::get_if<double>(&argument)) return fmt::format("{}", *number);
    const std::string* text = std::get_if<std::string>(&argument);
    return text ? *text : "";
}

double NumberOf(const Argument& argument) {
    // An argument that is neither number nor text comes out of TextOf as "" and so counts as 0.
    if (const double* number = std::get_if<double>(&argument)) return *number;
    const std::string text = TextOf(argument);
    if (text.empty() || text == "false") return 0;
    return text == "true" ? 1 : Retyped({}, text).AsNumber();
}

}
