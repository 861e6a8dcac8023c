// Helpers shared by the whole graph library: counted-reference setters and
// the checked conversion of doubles to integers.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Stores value in slot, holding one reference on it, and gives up the
// reference on the object the slot held. The new reference is taken before
// the old one is given back, so setting a slot to what it already holds
// keeps the object alive. Works for the runtime's counted objects
// (addRef/release) and for the drawing layer's (remember/forget).
template <class T>
inline void vguiSetCounted(T*& slot, T* value)
{
    if (value)
        value->addRef();
    T* old = slot;
    slot = value;
    if (old)
        old->release();
}

template <class T>
inline void vguiSetRemembered(T*& slot, T* value)
{
    if (value)
        value->remember();
    T* old = slot;
    slot = value;
    if (old)
        old->forget();
}

// Converting a double that is not finite, or that lies outside the range of
// the integer type, is undefined behaviour. Every pixel and tick computation
// goes through these instead: they report such input (false) and leave out
// untouched; otherwise out holds the converted value.

// Truncation toward zero, as a plain integer conversion does.
inline bool vguiTruncToInt(double value, int32_t& out)
{
    // The range test is written so that NaN fails it.
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

inline bool vguiTruncToInt64(double value, int64_t& out)
{
    if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0))
        return false;
    out = static_cast<int64_t>(value);
    return true;
}

// Rounding to the nearest integer, ties to even (the default rounding mode).
inline bool vguiRoundToInt(double value, int32_t& out)
{
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return false;
    double r = std::nearbyint(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        return false;
    out = static_cast<int32_t>(r);
    return true;
}

// For the few places that must produce a number whatever the input: NaN
// gives 0 and values beyond the range give its nearest end.
inline int32_t vguiSaturatingTruncToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    if (value >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

inline int32_t vguiSaturatingRoundToInt(double value)
{
    if (std::isnan(value))
        return 0;
    return vguiSaturatingTruncToInt(std::nearbyint(value));
}
