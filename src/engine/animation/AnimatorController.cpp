/*
 * Turns the text of a state machine into an AnimatorController, whose transitions, blends and
 * conditions refer to states and parameters by index. Declare walks the root and what it includes,
 * fills in layers, parameters, clips and state names, and puts the node of each state aside.
 * ReadState then goes through those nodes and resolves the names in them. What cannot be resolved
 * goes to Fail, and the code counts on that call not returning.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/animation/Notation.h"
#include "engine/animation/StateBehaviour.h"
#include "engine/base/Text.h"
#include "engine/scene/Codec.h"

namespace WendraGame {

namespace {

using Condition = AnimatorController::Condition;
using Layer = AnimatorController::Layer;
using Motion = AnimatorController::Motion;
using State = AnimatorController::State;
using Transition = AnimatorController::Transition;

constexpr std::string_view YAML[] = {"yaml"};

/// Two-letter operators come first, since the others are parts of them.
constexpr std::pair<std::string_view, Condition::Test> OPERATORS[] = {
    {"<=", Condition::Test::AtMost},   {">=", Condition::Test::AtLeast}, {"==", Condition::Test::Equal},
    {"!=", Condition::Test::NotEqual}, {"<", Condition::Test::Less},     {">", Condition::Test::Greater}};

/// Takes the text up to the next comma or " and ".
std::string_view PopTerm(std::string_view& text) {
    // A separator that is missing gives npos, the largest size_t, so the nearest one wins, or else
    // the end of the text. "a, b and c" comes out as "a", "b" and "c" over three calls.
    const size_t end = std::min({text.find(','), text.find(" and "), text.size()});
    const std::string_view term = text.substr(0, end);
    text.remove_prefix(end);
    if (!Notation::Consume(text, ",")) Notation::Consume(text, " and ");
    return Notation::Trim(term);
}

/// Gathers the names from all files first, so that any file may refer to what any other declares.
class ControllerReader {
public:
    AnimatorController Read(const DataNode& root) {
        // Must be at index 0, where a "states" section outside of "layers" goes.
        controller.layers.push_back({.name = "Base Layer"});
        Declare(root, false);
        for (Layer& layer : controller.layers) {
            // startState is 0 by default, and a layer without states would leave that index
            // pointing at nothing.
            if (layer.states.empty()) layer.states.emplace_back();
            // A state plays the clip of its own name unless "play" replaces the motion, so this
            // has to come before ReadState.
            for (State& state : layer.states)
                state.motion.clip = clips.Find(state.name);
        }
        // Nodes are applied in the order they were found: of a state described twice, the later
        // "fade" or "play" wins and the transitions of both add up. No state is added from here
        // on, so references into the lists hold.
        for (const auto& [layer, node] : stateNodes)
            ReadState(controller.layers[layer], *node);
        return std::move(controller);
    }

private:
    void Declare(const DataNode& file, bool isAddition) {
        // Ends circles of includes and takes a file reached by two paths once. Files are told
        // apart by the address of their node, so a second read has to give the same one.
        if (!visited.insert(&file).second) return;
        for (const DataNode& section : file.AsMap()) {
            if (section.key == "include")
                Include(section);
            else if (section.key == "parameters")
                DeclareParameters(section);
            else if (section.key == "clips")
                DeclareClips(section, isAddition);
            else if (section.key == "states")
                DeclareStates(0, section);
            else if (section.key == "layers")
                DeclareLayers(section);
            else
                section.Fail("a state machine has no '" + section.key + "'");
        }
    }

    void Include(const DataNode& node) {
        if (node.IsList()) {
            for (const DataNode& path : node.items)
                Include(path);
        } else if (const std::string& path = node.AsString(); path.ends_with('/')) {
            for (const ResourceFile* file : Resources::List(path.substr(0, path.size() - 1), YAML))
                Declare(file->ReadData(), true);
        } else if (const size_t star = path.find("/*/"); star != std::string::npos) {
            // "games/*/Moves": the file of that name in each folder of "games", such as "games/ladder/Moves".
            const std::string_view name = std::string_view(path).substr(star + 3);
            for (const ResourceFile* file : Resources::List(path.substr(0, star), YAML)) {
                const std::string_view below = std::string_view(file->path).substr(star + 1);
                const size_t slash = below.find('/');
                if (slash != std::string_view::npos && Text::EqualsIgnoreCase(below.substr(slash + 1), name))
                    Declare(file->ReadData(), true);
            }
        } else if (const ResourceFile* file = Resources::Find(path, YAML)) {
            Declare(file->ReadData(), false);
        } else {
            node.Fail("no resource '" + path + "'");
        }
    }

    // The kind comes first, then an optional initial value: "float 1.5" starts at 1.5, "flag true"
    // at 1 and a lone "trigger" at 0.
    void DeclareParameters(const DataNode& section) {
        for (const DataNode& entry : section.AsMap()) {
            std::string_view text = entry.AsString();
            const std::string_view initial = text.find(' ') == text.npos ? "0" : Notation::PopWord(text);
            const std::optional<ParameterKind> kind = ParseEnum<ParameterKind>(text, true);
            if (!kind) entry.Fail("expected float, int, flag or trigger");

            const int known = controller.FindParameter(entry.key);
            // The first declaration sets the initial value. A later one has to agree on the kind,
            // and its initial value is not even read.
            if (known < 0) controller.parameters.push_back({entry.key, *kind, ReadNumber(initial, entry)});
            if (known >= 0 && controller.parameters[known].kind != *kind)
                entry.Fail("'" + entry.key + "' is already a parameter of another kind");
        }
    }

    void DeclareClips(const DataNode& section, bool isAddition) {
        const ClipLibrary more = ClipLibrary::FromData(section, {});
        for (const AnimationClipPtr& clip : more.All()) {
            // The files of a folder are written apart from each other, so the same name twice is an accident.
            const AnimationClipPtr known = clips.Find(clip->name);
            if (isAddition && known && known != clip) section.Fail("there is already a clip '" + clip->name + "'");
            clips.Add(clip);
        }
    }

    void DeclareLayers(const DataNode& section) {
        for (const DataNode& entry : section.AsMap()) {
            std::vector<Layer>& layers = controller.layers;
            // For a new name the search ends at size(), just the index that push_back then fills.
            // An index is kept instead of a reference because push_back may move the layers.
            const size_t index = std::ranges::find(layers, entry.key, &Layer::name) - layers.begin();
            if (index == layers.size()) layers.push_back({.name = entry.key});
            for (const DataNode& part : entry.AsMap()) {
                if (part.key == "weight")
                    layers[index].weight = part.AsFloat();
                else if (part.key == "states")
                    DeclareStates(index, part);
                else
                    part.Fail("a layer has no '" + part.key + "'");
            }
        }
    }

    // A state may be declared several times: the layer gets one entry for it, while each node is
    // kept for the second pass.
    void DeclareStates(size_t layerIndex, const DataNode& section) {
        Layer& layer = controller.layers[layerIndex];
        for (const DataNode& entry : section.AsMap()) {
            if (layer.FindState(entry.key) < 0)
                layer.states.push_back({entry.key, entry.key, layer.name + "." + entry.key});
            const DataNode* start = entry.IsMap() ? entry.Find("start") : nullptr;
            // Settled in this pass because "until" uses startState in the next. The last state
            // marked wins; without a mark it is the first declared.
            if (start && start->AsBool()) layer.startState = layer.FindState(entry.key);
            stateNodes.emplace_back(layerIndex, &entry);
        }
    }

    void ReadState(Layer& layer, const DataNode& node) {
        const int index = layer.FindState(node.key);
        State& state = layer.states[index];
        for (const DataNode& entry : node.AsMap()) {
            if (entry.key == "play")
                state.motion = ReadMotion(entry);
            else if (entry.key == "speed")
                ReadSpeed(state, entry);
            else if (entry.key == "fade")
                state.fade = entry.AsFloat();
            else if (entry.key == "behaviours")
                ReadBehaviours(state, entry);
            else if (entry.key != "start")
                ReadLinks(layer, index, entry);
        }
    }

    void ReadLinks(Layer& layer, int state, const DataNode& entry) {
        std::vector<Transition>& exits = layer.states[state].transitions;
        if (entry.key == "when") {
            layer.fromAnyState.push_back(ReadTransition(state, entry));
        } else if (entry.key == "until") {
            exits.push_back(ReadTransition(layer.startState, entry));
        } else if (entry.key == "then") {
            // With no conditions, only the share played holds this transition back.
            exits.push_back({.target = StateIndex(layer, entry.AsString(), entry), .exitTime = 1});
        } else if (entry.key == "to") {
            for (const DataNode& link : entry.AsMap())
                exits.push_back(ReadTransition(StateIndex(layer, link.key, link), link));
        } else if (entry.key == "from") {
            // A transition is stored with the state it leaves, so here it goes into the list of
            // the other state.
            for (const DataNode& link : entry.AsMap())
                layer.states[StateIndex(layer, link.key, link)].transitions.push_back(ReadTransition(state, link));
        } else {
            entry.Fail("a state has no '" + entry.key + "'");
        }
    }

    void ReadSpeed(State& state, const DataNode& node) {
        if (const std::optional<float> factor = Notation::Number(node.AsString()))
            state.speed = *factor;
        else
            state.speedParameter = ParameterIndex(node.text, node);
    }

    static void ReadBehaviours(State& state, const DataNode& node) {
        for (const DataNode& behaviour : node.AsMap()) {
            StateBehaviour::Create(behaviour); // so that a faulty one fails the load
            state.behaviours.push_back(behaviour);
        }
    }

    // Calls itself for each child, so a blend may hold further blends. With "speed" over 0: Idle,
    // 2: Walk and 6: Run, the motion gets three children at those thresholds. An empty entry gives
    // a motion without a clip, which also drops the clip of the state's own name.
    Motion ReadMotion(const DataNode& node) {
        Motion motion;
        if (node.IsScalar()) {
            motion.clip = clips.Find(node.text);
            if (!motion.clip) node.Fail("no clip '" + node.text + "'");
        } else if (!node.IsNull()) {
            if (node.AsMap().size() != 1) node.Fail("expected a clip, or one parameter with the clips to blend");
            const DataNode& blend = node.items[0];
            motion.parameter = ParameterIndex(blend.key, blend);
            for (const DataNode& child : blend.AsMap())
                motion.children.emplace_back(ReadMotion(child)).threshold = Notation::KeyNumber(child);
            std::ranges::sort(motion.children, {}, &Motion::threshold);
        }
        return motion;
    }

    // "grounded, speed>2 and at 0.5, fade 0.2" gives two conditions, an exit time of 0.5 and a
    // fade of 0.2. The terms may come in any order; an empty text gives a transition with no
    // conditions.
    Transition ReadTransition(int target, const DataNode& node) {
        Transition transition{.target = target};
        for (std::string_view rest = node.AsString(); !rest.empty();) {
            std::string_view term = PopTerm(rest);
            if (term == "end")
                transition.exitTime = 1;
            else if (Notation::Consume(term, "at "))
                transition.exitTime = ReadNumber(term, node);
            else if (Notation::Consume(term, "fade "))
                transition.fade = ReadNumber(term, node);
            else
                transition.conditions.push_back(ReadCondition(term, node));
        }
        return transition;
    }

    Condition ReadCondition(std::string_view term, const DataNode& node) {
        for (const auto& [symbol, test] : OPERATORS) {
            const size_t at = term.find(symbol);
            if (at == term.npos) continue;
            return {ParameterIndex(term.substr(0, at), node), test, ReadNumber(term.substr(at + symbol.size()), node)};
        }
        // A bare name asks whether the parameter is other than 0, and "not " before it whether it
        // is 0. The 0 is the default value of Condition.
        const bool negated = Notation::Consume(term, "not ");
        return {ParameterIndex(term, node), negated ? Condition::Test::Equal : Condition::Test::NotEqual};
    }

    static float ReadNumber(std::string_view text, const DataNode& node) {
        if (text == "true" || text == "false") return text == "true";
        const std::optional<float> number = Notation::Number(text);
        if (!number) node.Fail(fmt::format("'{}' is not a number", text));
        return *number;
    }

    int ParameterIndex(std::string_view name, const DataNode& node) const {
        const int index = controller.FindParameter(Notation::Trim(name));
        if (index < 0) node.Fail(fmt::format("no parameter '{}'", Notation::Trim(name)));
        return index;
    }

    // Searches the given layer only, so a link cannot lead into another one.
    static int StateIndex(const Layer& layer, const std::string& name, const DataNode& node) {
        const int index = layer.FindState(name);
        if (index < 0) node.Fail(fmt::format("no state '{}' in {}", name, layer.name));
        return index;
    }

    AnimatorController controller;
    ClipLibrary clips;
    std::set<const DataNode*> visited;
    // The index of the layer and the node of the state. Nodes are held by address, so the data of
    // the files must stay in memory until Read is done.
    std::vector<std::pair<size_t, const DataNode*>> stateNodes;
};

}

AnimatorController AnimatorController::FromData(const DataNode& node, const ReadContext&) {
    return ControllerReader().Read(node);
}

AnimatorControllerPtr AnimatorController::Load(std::string_view path) {
    return Codec::LoadDataAsset<AnimatorController>(path);
}

// Ids are equal when their hashes are; the label, cut at 27 characters, takes no part.
int AnimatorController::FindParameter(AnimationId id) const {
    const auto found = std::ranges::find(parameters, id, &Parameter::id);
    return found == parameters.end() ? -1 : static_cast<int>(found - parameters.begin());
}

int Layer::FindState(AnimationId id) const {
    const auto found = std::ranges::find_if(states, [&](const State& s) { return s.id == id || s.fullPath == id; });
    return found == states.end() ? -1 : static_cast<int>(found - states.begin());
}

}
