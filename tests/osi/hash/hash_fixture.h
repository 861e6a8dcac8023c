#pragma once

#include <string>

#include "cohash.h"

// Items are ints; the item of number n is &values[n].
struct Values
{
    int values[400];
    Values()
    {
        for (int i = 0; i < 400; ++i)
            values[i] = i;
    }
    void* operator[](int n) { return &values[n]; }
};

inline int valueOf(const void* item)
{
    return item ? *static_cast<const int*>(item) : -1;
}

// Files each number under its own number key.
inline void fileNumbers(OsiHashTable& table, Values& values, std::initializer_list<int> numbers)
{
    for (int n : numbers)
        table.insert(values[n], OsiNumberHashTableKey(n));
}

inline std::string walk(OsiHashTableIterProtection& iter, bool forward)
{
    std::string text;
    for (void* item = forward ? iter.first() : iter.last(); item; item = forward ? iter.next() : iter.prev())
        text += std::to_string(valueOf(item)) + " ";
    return text;
}
