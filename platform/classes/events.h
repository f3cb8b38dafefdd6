// Events: small closures (object + member function, or any callable) that may be empty.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

class TObject;

// The code half of an object + member-function closure, kept so two closures can be compared and so the
// form-data writer can find a handler's name in its form's method table.
struct TMethodCode {
    std::array<unsigned char, 16> bytes{};
    bool operator==(const TMethodCode&) const = default;

    template <class M>
    static TMethodCode Of(M method)
    {
        static_assert(std::is_member_function_pointer_v<M> && sizeof(M) <= 16);
        TMethodCode c;
        std::memcpy(c.bytes.data(), &method, sizeof method);
        return c;
    }
};

// What every event type shares, whatever its signature.
class TEventBase {
public:
    bool Assigned() const { return assigned_; }
    explicit operator bool() const { return assigned_; }
    // The object a member-function closure calls (null for a plain callable).
    TObject* Data() const { return data_; }
    bool IsMethod() const { return object_ != nullptr; }
    const TMethodCode& Code() const { return code_; }
    // The handler's name when it was bound by name (from form data).
    const std::string& MethodName() const { return name_; }
    void SetMethodName(std::string name) { name_ = std::move(name); }

protected:
    bool assigned_ = false;
    const void* object_ = nullptr;
    TObject* data_ = nullptr;
    TMethodCode code_;
    std::string name_;
};

template <class Sig>
class TEvent;

template <class R, class... A>
class TEvent<R(A...)> : public TEventBase {
public:
    using Signature = R(A...);

    TEvent() = default;
    TEvent(std::nullptr_t) {}

    // obj->*method, e.g. TNotifyEvent(this, &TForm1::Button1Click).
    template <class C, class Obj>
    requires std::is_base_of_v<C, Obj> TEvent(Obj* obj, R (C::*method)(A...))
    {
        C* target = obj;
        fn_ = std::make_shared<std::function<R(A...)>>(
            [target, method](A... a) -> R { return (target->*method)(std::forward<A>(a)...); });
        assigned_ = true;
        object_ = static_cast<const void*>(target);
        if constexpr (std::is_base_of_v<TObject, C>)
            data_ = target;
        code_ = TMethodCode::Of(method);
    }

    // Any callable with the event's signature (a lambda, say).
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, TEvent> && !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
             std::is_invocable_r_v<R, F&, A...>) TEvent(F f)
    {
        fn_ = std::make_shared<std::function<R(A...)>>(std::move(f));
        assigned_ = true;
    }

    // Calls the handler; an empty event does nothing (and gives R's default value).
    R operator()(A... a) const
    {
        if (fn_)
            return (*fn_)(std::forward<A>(a)...);
        if constexpr (!std::is_void_v<R>)
            return R{};
    }

    // Same object and member function, or the same callable (copies of one lambda event are equal).
    bool operator==(const TEvent& o) const
    {
        if (!assigned_ || !o.assigned_)
            return assigned_ == o.assigned_;
        if (object_ || o.object_)
            return object_ == o.object_ && code_ == o.code_;
        return fn_ == o.fn_;
    }

private:
    std::shared_ptr<std::function<R(A...)>> fn_;
};

// The event every control and component has: something happened to Sender.
using TNotifyEvent = TEvent<void(TObject* Sender)>;
