#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace WendraGame {

struct RunningRoutine;

/// What a routine is waiting for. Made by the functions below.
struct Wait {
    enum class Kind { Frame, GameTime, RealTime, FixedStep, EndOfFrame, Condition, SceneLoad, Routine };

    Kind kind = Kind::Frame;
    double until = 0;
    std::function<bool()> isOver;
};

/// Also passes at time scale 0.
Wait NextFrame();
/// Game seconds; at least one frame.
Wait Seconds(double seconds);
Wait RealSeconds(double seconds);
Wait FixedStep();
/// Resumes after the frame is drawn.
Wait EndOfFrame();
/// Tested at once and then every frame, so a condition that already holds costs no frame.
Wait Until(std::function<bool()> condition);
Wait While(std::function<bool()> condition);

/// Names a started routine. Awaiting it resumes in the frame in which it ends, or a frame later if it already had.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RunningRoutine> routine) : routine(std::move(routine)) {}

    bool IsRunning() const;
    /// Harmless on an empty or ended handle. Routines that this one started go on.
    void Stop() const;
    Wait AsWait() const;

private:
    std::weak_ptr<RunningRoutine> routine;
};

/// A flow that spans frames, written as a coroutine and run by Component::StartRoutine. Take arguments by value.
///
/// It can co_await a Wait; another Routine, which then runs in line as part of this one; a RoutineHandle; and
/// anything with an IsDone(), or a pointer to one (a tween, a load, a web request).
class [[nodiscard("a routine does nothing until it is started or awaited")]] Routine {
public:
    struct promise_type;
    using Frame = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : frame(std::exchange(other.frame, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

private:
    friend struct RunningRoutine;

    explicit Routine(Frame frame) : frame(frame) {}

    struct Suspension {
        bool ready;
        bool await_ready() const noexcept { return ready; }
        void await_suspend(Frame) const noexcept {}
        void await_resume() const noexcept {}
    };

    struct Call {
        Frame callee;
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Frame caller) const noexcept;
        void await_resume() const;
    };

    struct Return {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Frame ended) const noexcept;
        void await_resume() const noexcept {}
    };

    Frame frame;
};

struct Routine::promise_type {
    RunningRoutine* running = nullptr;
    Frame caller;
    std::exception_ptr failure;

    Routine get_return_object() { return Routine(Frame::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    Return final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }

    Suspension await_transform(Wait wait);
    Call await_transform(Routine&& callee) { return {callee.frame}; }

    // The operand of co_await lives until the routine resumes, so the conditions may refer to it.
    template <class T>
        requires requires(const T& work) { work.AsWait(); } || requires(const T& work) { work.IsDone(); } ||
                 requires(const T& work) { work->IsDone(); }
    Suspension await_transform(const T& work) {
        if constexpr (requires { work.AsWait(); })
            return await_transform(work.AsWait());
        else if constexpr (requires { work.IsDone(); })
            return await_transform(Until([&work] { return work.IsDone(); }));
        else
            return await_transform(Until([work] { return work->IsDone(); }));
    }
};

}
