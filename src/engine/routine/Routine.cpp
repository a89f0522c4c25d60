/*
 * Runs coroutines in slices, each lasting from one wait to the next. Awaiting a Wait stores it in
 * the running routine and suspends; at each moment of the frame, Resume goes through the waiting
 * list and continues those whose wait is over. A routine awaited directly runs inside its caller's
 * chain, and only the innermost one is resumed. Stopping may happen from within the routine's own
 * code, so its frame is destroyed only after that code has returned control.
 */
#include "engine/routine/Routine.h"

#include "engine/routine/Scheduler.h"
#include "engine/routine/Time.h"
#include "engine/scene/Guarded.h"

#include <optional>
#include <vector>

namespace WendraGame {
namespace {

/// Sixty frames of 1/60 s must count as a second, though their sum may fall just short.
constexpr double CLOCK_TOLERANCE = 1e-6;

/// In the order they began to wait. A slot is emptied when its routine resumes.
std::vector<std::shared_ptr<RunningRoutine>>& Waiting() {
    static auto& waiting = *new std::vector<std::shared_ptr<RunningRoutine>>;
    return waiting;
}

// Raised by End and taken back by Resume, which then looks again at routines that wait for others.
bool someRoutineEnded = false;

Scheduler::Moment MomentOf(Wait::Kind kind) {
    switch (kind) {
    case Wait::Kind::SceneLoad: return Scheduler::Moment::SceneLoaded;
    case Wait::Kind::FixedStep: return Scheduler::Moment::FixedStep;
    case Wait::Kind::EndOfFrame: return Scheduler::Moment::EndOfFrame;
    default: return Scheduler::Moment::Update;
    }
}

}

/// A started routine, with the chain of routines that it is running in line.
struct RunningRoutine {
    // Optional, so that End can destroy the coroutine while this object is still referred to.
    std::optional<Routine> outermost;
    // The link of the chain to resume next; Call moves it inwards, Return back outwards.
    Routine::Frame innermost;
    Ref<Object> owner;
    Wait wait;
    int64_t waitingSinceFrame = 0;
    // True while the routine's code or its condition is running, when neither may be destroyed.
    bool inSlice = false;
    bool ended = false;

    RunningRoutine(Routine routine, Ref<Object> owner)
        : outermost(std::move(routine)), innermost(outermost->frame), owner(owner) {
        innermost.promise().running = this;
    }

    bool IsDue() {
        // Even a wait of zero seconds lasts into a later frame.
        const bool framePassed = Time::frameCount > waitingSinceFrame;
        switch (wait.kind) {
        case Wait::Kind::Frame: return framePassed;
        // Seconds(1) begun at 5 is due at 6; if the frame times add up to 5.9999999, the tolerance
        // still lets it through.
        case Wait::Kind::GameTime: return framePassed && Time::time + CLOCK_TOLERANCE >= wait.until;
        case Wait::Kind::RealTime: return framePassed && Time::realTime + CLOCK_TOLERANCE >= wait.until;
        case Wait::Kind::FixedStep:
        // ResumeDue has already matched the moment, so nothing is left to test.
        case Wait::Kind::EndOfFrame: return true;
        default: return TestCondition();
        }
    }

    void RunSlice() {
        inSlice = true;
        innermost.resume();
        inSlice = false;
        // A failure of an inner routine is rethrown in its caller; only what the outermost one did
        // not catch arrives here.
        if (const std::exception_ptr failure = outermost->frame.promise().failure)
            Guarded(owner.Get(), "a routine", [&] { std::rethrow_exception(failure); });
        if (ended || outermost->frame.done()) End();
    }

    /// A routine that is ended from inside its own slice keeps its locals until the slice is over.
    void End() {
        // Marked before the frame is destroyed, so a local whose destructor stops this routine
        // again does nothing. Inside a slice only the mark is set, and RunSlice or TestCondition
        // calls End again afterwards.
        ended = someRoutineEnded = true;
        if (inSlice) return;
        wait = {};
        outermost.reset();
    }

private:
    bool TestCondition() {
        bool over = false;
        // The condition may stop its own routine; without this, End would destroy the function
        // while it runs.
        inSlice = true;
        const bool sound = Guarded(owner.Get(), "a routine's condition", [&] { over = wait.isOver(); });
        inSlice = false;
        if (ended || !sound) End();
        return over && !ended;
    }
};

Wait NextFrame() {
    return {Wait::Kind::Frame};
}

Wait Seconds(double seconds) {
    // The end is fixed when the Wait is made, not when it is awaited.
    return {Wait::Kind::GameTime, Time::time + seconds};
}

Wait RealSeconds(double seconds) {
    return {Wait::Kind::RealTime, Time::realTime + seconds};
}

Wait FixedStep() {
    return {Wait::Kind::FixedStep};
}

Wait EndOfFrame() {
    return {Wait::Kind::EndOfFrame};
}

Wait Until(std::function<bool()> condition) {
    return {Wait::Kind::Condition, 0, std::move(condition)};
}

Wait While(std::function<bool()> condition) {
    return Until([condition = std::move(condition)] { return !condition(); });
}

bool RoutineHandle::IsRunning() const {
    const auto running = routine.lock();
    return running && !running->ended;
}

void RoutineHandle::Stop() const {
    if (IsRunning()) routine.lock()->End();
}

Wait RoutineHandle::AsWait() const {
    // Awaiting a routine that is already over costs one frame.
    if (!IsRunning()) return NextFrame();
    return {Wait::Kind::Routine, 0, [handle = *this] { return !handle.IsRunning(); }};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    // The old frame goes to `other`, whose destructor destroys it.
    std::swap(frame, other.frame);
    return *this;
}

Routine::~Routine() {
    if (frame) frame.destroy();
}

// Returning the callee's handle runs it at once without deepening the stack. If A awaits B and B
// awaits C, `innermost` is C, and the next slice resumes C directly.
std::coroutine_handle<> Routine::Call::await_suspend(Frame caller) const noexcept {
    promise_type& promise = callee.promise();
    promise.caller = caller;
    promise.running = caller.promise().running;
    return promise.running->innermost = callee;
}

void Routine::Call::await_resume() const {
    if (callee.promise().failure) std::rethrow_exception(callee.promise().failure);
}

std::coroutine_handle<> Routine::Return::await_suspend(Frame ended) const noexcept {
    const promise_type& promise = ended.promise();
    // The outermost routine has no caller, so control returns to RunSlice.
    if (!promise.caller) return std::noop_coroutine();
    return promise.running->innermost = promise.caller;
}

Routine::Suspension Routine::promise_type::await_transform(Wait wait) {
    // A condition that already holds does not suspend at all. A routine stopped during its own
    // slice must suspend even so; otherwise it would run on past the stop.
    if (!running->ended && wait.isOver && wait.isOver()) return {.ready = true};
    running->wait = std::move(wait);
    running->waitingSinceFrame = Time::frameCount;
    return {.ready = false};
}

namespace Scheduler {
namespace {

void RunFromSlot(size_t slot) {
    // Moved out first: the slice may add routines and reallocate the list, and the emptied slot
    // keeps the other indices in place.
    std::shared_ptr<RunningRoutine> routine = std::move(Waiting()[slot]);
    routine->RunSlice();
    if (!routine->ended) Waiting().push_back(std::move(routine));
}

template <class Filter>
void ResumeDue(Filter concerns) {
    // Fixed beforehand, so a routine that waits again during this pass is not resumed twice in it.
    const size_t count = Waiting().size();
    for (size_t slot = 0; slot < count; ++slot) {
        RunningRoutine* routine = Waiting()[slot].get();
        if (routine && !routine->ended && concerns(routine->wait.kind) && routine->IsDue()) RunFromSlot(slot);
    }
}

}

RoutineHandle Add(Routine routine, Ref<Object> owner) {
    return RoutineHandle(Waiting().emplace_back(std::make_shared<RunningRoutine>(std::move(routine), owner)));
}

// Takes the last slot, so call it straight after Add; the list must not be empty.
void RunNewest() {
    RunFromSlot(Waiting().size() - 1);
}

// If A waits for B's handle and B for C's, and they were added in that order, C ends in the first
// pass, B goes on in the second and A in the third. An end at another moment leaves the flag
// raised until the next Update.
void Resume(Moment moment) {
    ResumeDue([moment](Wait::Kind kind) { return MomentOf(kind) == moment; });
    // Whoever awaits a routine that has just ended goes on in the same frame, however long the chain.
    while (moment == Moment::Update && std::exchange(someRoutineEnded, false))
        ResumeDue([](Wait::Kind kind) { return kind == Wait::Kind::Routine; });
    // Slots are removed only after the passes, which address them by index.
    std::erase_if(Waiting(), [](const auto& routine) { return !routine || routine->ended; });
}

}

}
