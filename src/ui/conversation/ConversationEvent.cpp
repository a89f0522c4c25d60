/*
 * Matches a trigger word against a speaker's entries and raises the event of the first match;
 * ConversationSystem uses the result to decide which words to offer the other speaker.
 */
#include "ui/conversation/ConversationEvent.h"

#include "engine/base/Text.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(ConversationEvent);

void ConversationEventTrigger::Describe(Description<ConversationEventTrigger>& d) {
    d.Field("trigger", &ConversationEventTrigger::trigger);
    d.Field("conversationEvent", &ConversationEventTrigger::conversationEvent);
}

void ConversationEvent::Describe(Description<ConversationEvent>& d) {
    d.Field("eventTriggers", &ConversationEvent::eventTriggers);
}

bool ConversationEvent::HandleTrigger(const std::string& trigger) {
    for (const ConversationEventTrigger& entry : eventTriggers) {
        if (!Text::EqualsIgnoreCase(entry.trigger, trigger)) continue;
        // Of two entries with the same word, the later one is never reached.
        entry.conversationEvent.Raise();
        return true;
    }
    return false;
}

}
