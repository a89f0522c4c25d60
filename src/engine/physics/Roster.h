#pragma once

#include <cstdint>
#include <map>

namespace WendraGame {

/// Names one spell of a physics component being enabled; 0 while it is not. Never reused.
using Ticket = uint64_t;

/// The enabled components of one kind, in the order they were enabled. The simulations mirror these lists at the start
/// of every step, so a component may be changed or destroyed at any moment without telling them.
template <class T>
class Roster {
public:
    static const std::map<Ticket, T*>& All() { return members; }

    static void Join(T& member) {
        member.ticket = ++lastTicket;
        members.emplace(member.ticket, &member);
    }

    static void Leave(T& member) {
        members.erase(member.ticket);
        member.ticket = 0;
    }

private:
    static inline std::map<Ticket, T*> members;
    static inline Ticket lastTicket = 0;
};

}
