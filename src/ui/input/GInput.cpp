/*
 * Puts the game's reads of keys, axes and the pointer behind inputEnabled, and answers with a
 * resting value while it is off. Escape takes another path: UpdateEscapeHandlers looks at the key
 * itself and asks the handlers from the newest down. A scene change empties the handler stack,
 * with or without a copy, and the copy is later brought back or dropped.
 */
#include "ui/input/GInput.h"

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Guarded.h"

#include <algorithm>

namespace WendraGame {

void EscapeStack::Remove(const Object* receiver) {
    std::erase_if(handlers, [&](const EscapeHandler& entry) { return !entry.receiver || entry.receiver == receiver; });
}

bool EscapeStack::IsEmpty() const {
    // Entries whose receiver is gone stay in the list until the next Remove, so the list's size
    // says nothing here.
    return std::ranges::none_of(handlers, [](const EscapeHandler& entry) { return static_cast<bool>(entry.receiver); });
}

bool EscapeStack::Contains(const Object* receiver) const {
    return std::ranges::any_of(handlers, [&](const EscapeHandler& entry) { return entry.receiver == receiver; });
}

void EscapeStack::MoveToTop(const Object* receiver) {
    const auto entry = std::ranges::find_if(handlers, [&](const EscapeHandler& e) { return e.receiver == receiver; });
    // Turns the tail by one place, so the others keep their order: moving A to the top of A, B, C
    // gives B, C, A.
    if (entry != handlers.end()) std::rotate(entry, entry + 1, handlers.end());
}

bool EscapeStack::Ask() const {
    // A handler may add or remove entries while it runs, which would break a walk over the live
    // list. The receiver is tested right before its own call, as an earlier handler may have
    // destroyed it.
    const std::vector<EscapeHandler> asked = handlers;
    return std::any_of(asked.rbegin(), asked.rend(), [](const EscapeHandler& e) { return e.receiver && e.call(); });
}

namespace GInput {
namespace {

EscapeStack escapeHandlersBackup;
Vec2 mousePositionInternal;

}

void SendEscapeHandlerToTop(const Object* receiver) {
    if (OnEscapePressedEvent.Contains(receiver))
        OnEscapePressedEvent.MoveToTop(receiver);
    else
        Log::Warning("Cannot send escape handler {} to top, it isn't registered!", ShortTypeName(typeid(*receiver)));
}

bool UpdateEscapeHandlers() {
    // Asks Input and not GetKeyDown below, so that Escape still works while a modal object holds
    // input off.
    return OnEscapePressedEvent.IsEmpty() || !Input::GetKeyDown(KeyCode::Escape) || OnEscapePressedEvent.Ask();
}

void ClearEscapeHandlers(bool storeCurrentHandlers) {
    if (storeCurrentHandlers) escapeHandlersBackup = OnEscapePressedEvent;
    OnEscapePressedEvent = {};
}

void RestorePreviousEscapeHandlers() {
    // Leaves the backup empty, so a second call in a row would clear the handlers.
    OnEscapePressedEvent = std::exchange(escapeHandlersBackup, {});
}

void ClearPreviousEscapeHandlersBackup() {
    escapeHandlersBackup = {};
}

bool GetKey(KeyCode key) {
    return inputEnabled && Input::GetKey(key);
}

bool GetKeyDown(KeyCode key) {
    return inputEnabled && Input::GetKeyDown(key);
}

bool GetKeyUp(KeyCode key) {
    return inputEnabled && Input::GetKeyUp(key);
}

bool GetMouseButton(int button) {
    return inputEnabled && Input::GetMouseButton(button);
}

float GetAxis(std::string_view axis) {
    return inputEnabled ? Input::GetAxis(axis) : 0;
}

bool anyKey() {
    return inputEnabled && Input::AnyKey();
}

std::string inputString() {
    return inputEnabled ? Input::InputString() : "";
}

Vec2 mousePosition() {
    if (inputEnabled) mousePositionInternal = Input::MousePosition();
    return mousePositionInternal;
}

}

}
