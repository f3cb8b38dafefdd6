// Overflow-checked integer arithmetic and range checks: integer arithmetic in the program raises
// EIntOverflow "Integer overflow" instead of wrapping, and a value out of its range raises ERangeError.
#pragma once

#include <concepts>
#include <limits>
#include <type_traits>
#include <utility>

#include "platform/rtl/exceptions.h"

[[noreturn]] void RaiseIntOverflow(); // EIntOverflow "Integer overflow"
[[noreturn]] void RaiseRangeError(); // ERangeError "Range check error"
[[noreturn]] void RaiseDivByZero(); // EDivByZero "Division by zero"

template <std::integral T>
T CheckedAdd(T a, T b)
{
    T r;
    if (__builtin_add_overflow(a, b, &r))
        RaiseIntOverflow();
    return r;
}

template <std::integral T>
T CheckedSub(T a, T b)
{
    T r;
    if (__builtin_sub_overflow(a, b, &r))
        RaiseIntOverflow();
    return r;
}

template <std::integral T>
T CheckedMul(T a, T b)
{
    T r;
    if (__builtin_mul_overflow(a, b, &r))
        RaiseIntOverflow();
    return r;
}

// Integer division (towards zero): zero divisor raises EDivByZero, MIN / -1 raises EIntOverflow.
template <std::integral T>
T CheckedDiv(T a, T b)
{
    if (b == 0)
        RaiseDivByZero();
    if constexpr (std::is_signed_v<T>)
        if (a == std::numeric_limits<T>::min() && b == -1)
            RaiseIntOverflow();
    return a / b;
}

template <std::integral T>
T CheckedMod(T a, T b)
{
    if (b == 0)
        RaiseDivByZero();
    if constexpr (std::is_signed_v<T>)
        if (b == -1)
            return 0;
    return a % b;
}

template <std::integral T>
T CheckedNeg(T a)
{
    return CheckedSub(T{0}, a);
}

// value within [lo, hi], or ERangeError.
template <std::integral T>
T RangeCheck(T value, T lo, T hi)
{
    if (value < lo || value > hi)
        RaiseRangeError();
    return value;
}

// Converts to the narrower (or differently signed) type To, or raises ERangeError when the value does not fit.
template <std::integral To, std::integral From>
To CheckedCast(From value)
{
    if (!std::in_range<To>(value))
        RaiseRangeError();
    return static_cast<To>(value);
}
