// TSet: a set of enumeration values (up to 64 members), as the class library's "set of" types.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>

// Each value is one bit of a 64-bit mask: bit n stands for the enumerator whose underlying value
// is n.
template <class E>
class TSet {
    static_assert(std::is_enum_v<E>, "TSet holds enumeration values");

public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> items)
    {
        for (E e : items)
            bits_ |= Bit(e);
    }
    // Rebuilds a set from a mask such as the one Bits returns. Bits that match no enumerator are
    // kept as given.
    static constexpr TSet FromBits(uint64_t bits)
    {
        TSet s;
        s.bits_ = bits;
        return s;
    }

    constexpr uint64_t Bits() const { return bits_; }
    constexpr bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr TSet& Include(E e)
    {
        bits_ |= Bit(e);
        return *this;
    }
    constexpr TSet& Exclude(E e)
    {
        bits_ &= ~Bit(e);
        return *this;
    }

    constexpr TSet operator+(TSet o) const { return FromBits(bits_ | o.bits_); }
    // Difference: the members of this set that are not in o. For example, values {1,2,3} minus {2}
    // gives the mask 0b1010, which holds values 1 and 3.
    constexpr TSet operator-(TSet o) const { return FromBits(bits_ & ~o.bits_); }
    constexpr TSet operator*(TSet o) const { return FromBits(bits_ & o.bits_); }
    constexpr TSet& operator+=(TSet o)
    {
        bits_ |= o.bits_;
        return *this;
    }
    constexpr TSet& operator-=(TSet o)
    {
        bits_ &= ~o.bits_;
        return *this;
    }
    constexpr bool operator==(const TSet&) const = default;

private:
    static constexpr uint64_t Bit(E e)
    {
        auto v = static_cast<uint64_t>(static_cast<std::underlying_type_t<E>>(e));
        // A value of 64 or more maps to no bit. So does a negative value, which the cast wraps to
        // a huge unsigned number. Include then ignores it and Contains reports false.
        return v < 64 ? uint64_t(1) << v : 0;
    }
    uint64_t bits_ = 0;
};
