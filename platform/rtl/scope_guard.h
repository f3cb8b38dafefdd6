// Scope guards: the second call of a pair (EndUpdate, EnableControls, a release) runs however the scope ends.
#pragma once

#include <exception>
#include <type_traits>
#include <utility>

// Runs Cleanup when the scope ends. When an exception is already leaving the scope, a failure of the
// cleanup itself is dropped so that the first exception is the one reported; on a normal exit it propagates.
template <class F>
class TScopeGuard {
public:
    explicit TScopeGuard(F Cleanup) : cleanup_(std::move(Cleanup)), uncaught_(std::uncaught_exceptions()) {}
    ~TScopeGuard() noexcept(false)
    {
        if (dismissed_)
            return;
        if (std::uncaught_exceptions() > uncaught_) {
            try {
                cleanup_();
            } catch (...) {}
        } else {
            cleanup_();
        }
    }
    TScopeGuard(const TScopeGuard&) = delete;
    TScopeGuard& operator=(const TScopeGuard&) = delete;

    // The scope succeeded and the cleanup is not wanted (an undo that only a failure needs).
    void Dismiss() { dismissed_ = true; }

private:
    F cleanup_;
    int uncaught_;
    bool dismissed_ = false;
};

// Begin on Target now, End when the scope ends: the two calls of a pair named by member pointers.
template <class T, auto Begin, auto End>
class TPairGuard {
public:
    explicit TPairGuard(T* Target) : guard_(Start(Target)) {}
    TPairGuard(const TPairGuard&) = delete;
    TPairGuard& operator=(const TPairGuard&) = delete;

private:
    struct TEnd {
        T* target;
        void operator()() const { (target->*End)(); }
    };
    static TEnd Start(T* Target) // begun before the guard exists: a failed Begin is not ended
    {
        (Target->*Begin)();
        return TEnd{Target};
    }
    TScopeGuard<TEnd> guard_;
};

// BeginUpdate now, EndUpdate when the scope ends: string lists, collections and anything else with the pair.
template <class T>
class TUpdateGuard : public TPairGuard<T, &T::BeginUpdate, &T::EndUpdate> {
public:
    using TPairGuard<T, &T::BeginUpdate, &T::EndUpdate>::TPairGuard;
};
template <class T>
TUpdateGuard(T*) -> TUpdateGuard<T>;

// Sets Variable to Value now and puts back the value it had when the scope ends, however it ends: a
// re-entrancy flag (changing_, aligning_) that a throwing handler can never leave set. Nested guards of one
// variable restore in turn, so an inner scope that finds the flag already set leaves it set. The variable must
// outlive the guard.
template <class T>
class TRestoreOnExit {
    static_assert(std::is_nothrow_move_assignable_v<T>, "the restore runs from a destructor");

public:
    TRestoreOnExit(T& Variable, std::type_identity_t<T> Value)
        : variable_(Variable), saved_(std::exchange(Variable, std::move(Value)))
    {}
    ~TRestoreOnExit() { variable_ = std::move(saved_); }
    TRestoreOnExit(const TRestoreOnExit&) = delete;
    TRestoreOnExit& operator=(const TRestoreOnExit&) = delete;

private:
    T& variable_;
    T saved_;
};
