#pragma once

#include "engine/base/Math.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Object.h"

#include <string>
#include <vector>

namespace WendraGame {

/// Decides who answers Escape: the newest handler is asked first, and the first to return true has handled it.
/// A receiver has one handler at most, and loses it when it is destroyed.
class EscapeStack {
public:
    /// A receiver that is already on the stack keeps its place.
    template <class T>
    void Add(T* receiver, bool (T::*handler)()) {
        if (!Contains(receiver)) handlers.push_back({receiver, std::bind_front(handler, receiver)});
    }

    void Remove(const Object* receiver);
    bool IsEmpty() const;
    bool Contains(const Object* receiver) const;
    void MoveToTop(const Object* receiver);
    /// Whether anyone handled the key. Handlers may change the stack meanwhile.
    bool Ask() const;

private:
    struct EscapeHandler {
        Ref<Object> receiver;
        std::function<bool()> call;
    };

    std::vector<EscapeHandler> handlers;
};

/// Keys and the pointer as the game reads them: behind one switch, which a modal object or a scene change turns off.
namespace GInput {

inline bool inputEnabled = true;
/// Escape is not behind the switch.
inline EscapeStack OnEscapePressedEvent;

void SendEscapeHandlerToTop(const Object* receiver);
/// Once a frame. False when Escape was pressed and every handler declined it.
bool UpdateEscapeHandlers();

/// Around a scene change: the old scene's handlers are set aside, to come back only if the new scene fails to load.
void ClearEscapeHandlers(bool storeCurrentHandlers);
void RestorePreviousEscapeHandlers();
void ClearPreviousEscapeHandlersBackup();

bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);
bool GetMouseButton(int button);
float GetAxis(std::string_view axis);
bool anyKey();
std::string inputString();
/// While input is off, where the pointer was last seen.
Vec2 mousePosition();

}

}
