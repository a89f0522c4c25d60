/*
 * Hides which kind of widget holds an object's text behind four plain functions. Bind inspects the
 * object once and returns the set for a label or a tooltip, or an empty set. The Get functions
 * hand out one member of that set, which may be kept and called later, while the Try functions
 * bind anew at each call and turn exceptions into a log entry and a failure value.
 */
#include "ui/controls/TextComponentExtension.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Label.h"
#include "ui/controls/Tooltip.h"

namespace WendraGame::TextComponentExtension {

namespace {

// Either all four members are filled or all are empty, so an empty function means that the object
// has no supported component, not that an operation is unsupported.
struct Operations {
    std::function<void(const std::string&)> setText;
    std::function<std::optional<std::string>()> getText;
    std::function<void(float)> setAlpha;
    std::function<float()> getAlpha;
};

/// The label is looked for at each call, since a button's may come and go.
Operations OfLabel(Ref<SceneObject> object) {
    const auto find = [object] { return object->GetComponentInChildren<Label>(); };
    return {
        .setText =
            [find](const std::string& text) {
                // With no label at the moment, setting is silently dropped and getText gives
                // nothing; getAlpha throws instead, because a plain float cannot say that there is
                // no value.
                if (const Ref<Label> label = find()) label->text = text;
            },
        .getText =
            [find] {
                const Ref<Label> label = find();
                return label ? std::optional(label->text) : std::nullopt;
            },
        .setAlpha =
            [find](float alpha) {
                if (const Ref<Label> label = find()) label->color.a = alpha;
            },
        .getAlpha =
            [find, object] {
                const Ref<Label> label = find();
                if (!label)
                    throw InvalidOperationException("Unabled to find subcomponent CanvasLabel in " + object->Path());
                return label->color.a;
            },
    };
}

/// A tooltip's text can only be set.
Operations OfTooltip(Ref<TouchTooltipTrigger> trigger) {
    constexpr const char* WRITE_ONLY = "A tooltip only takes a text";
    return {
        .setText = [trigger](const std::string& text) { trigger->tooltipText = text; },
        .getText = []() -> std::optional<std::string> { throw NotSupportedException(WRITE_ONLY); },
        .setAlpha = [](float) { throw NotSupportedException(WRITE_ONLY); },
        .getAlpha = []() -> float { throw NotSupportedException(WRITE_ONLY); },
    };
}

Operations Bind(Ref<SceneObject> object) {
    // The order matters for an object with both a label and a tooltip trigger: its text is then
    // the label's. A button qualifies even while it has no label.
    if (object->GetComponent<Label>() || object->GetComponent<Button>()) return OfLabel(object);
    if (const auto trigger = object->GetComponent<TouchTooltipTrigger>()) return OfTooltip(trigger);
    return {};
}

// True means that a setter existed and returned without throwing. A button without a label
// therefore gives true, though no text was written. An empty setter gives false with nothing
// logged.
template <class Setter, class Value>
bool TrySet(const Setter& set, const Value& value) {
    try {
        if (set) set(value);
        return set != nullptr;
    } catch (const std::exception& error) {
        Log::Exception(error);
        return false;
    }
}

// Value must be named by the caller, because the getters differ: the one for text already returns
// an optional, which passes through, and the one for alpha returns a float, which is wrapped here.
template <class Value, class Getter>
std::optional<Value> TryGet(const Getter& get) {
    try {
        if (get) return get();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    // Reached both by an empty getter and after a caught exception.
    return std::nullopt;
}

}

std::function<void(const std::string&)> GetTextSetter(Ref<SceneObject> object) {
    return Bind(object).setText;
}

std::function<std::optional<std::string>()> GetTextGetter(Ref<SceneObject> object) {
    return Bind(object).getText;
}

std::function<void(float)> GetTextAlphaSetter(Ref<SceneObject> object) {
    return Bind(object).setAlpha;
}

std::function<float()> GetTextAlphaGetter(Ref<SceneObject> object) {
    return Bind(object).getAlpha;
}

bool TrySetText(Ref<SceneObject> object, const std::string& text) {
    return TrySet(GetTextSetter(object), text);
}

std::optional<std::string> TryGetText(Ref<SceneObject> object) {
    return TryGet<std::string>(GetTextGetter(object));
}

bool TrySetTextAlpha(Ref<SceneObject> object, float alpha) {
    return TrySet(GetTextAlphaSetter(object), alpha);
}

std::optional<float> TryGetTextAlpha(Ref<SceneObject> object) {
    return TryGet<float>(GetTextAlphaGetter(object));
}

}
