#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

#include <string>
#include <vector>

namespace WendraGame {

/// What a speaker does when a line of a conversation names one of its trigger words.
struct ConversationEventTrigger {
    static void Describe(Description<ConversationEventTrigger>& d);

    std::string trigger;
    /// The actions, invoked together.
    Event<> conversationEvent;
};

/// A speaker's answers to the trigger words of conversation lines; the entries are scene data.
class ConversationEvent : public Component {
public:
    static void Describe(Description<ConversationEvent>& d);

    /// Runs the first entry whose trigger matches, ignoring case. False when none matches.
    bool HandleTrigger(const std::string& trigger);

    std::vector<ConversationEventTrigger> eventTriggers;
};

}
