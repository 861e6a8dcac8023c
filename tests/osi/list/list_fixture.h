/*
 * Turns lists into strings for the list tests: items are addresses of letters, and the helpers
 * fill a list from text and read it in either direction.
 */
#pragma once

#include <string>
#include <vector>

#include "colist.h"

// Items are characters of a fixed table, so that a list reads as a string.
struct Items
{
    char letters[26];
    Items()
    {
        for (int i = 0; i < 26; ++i)
            letters[i] = static_cast<char>('A' + i);
    }
    // Takes capitals from A to Z; another character would index outside the table.
    void* operator[](char c) { return &letters[c - 'A']; }
};

// A null item reads as a dot, which marks a step onto the sentinel.
inline char letterOf(const void* item)
{
    return item ? *static_cast<const char*>(item) : '.';
}

inline std::string contents(const OsiList& list)
{
    std::string text;
    for (OsiListNode* node = list.firstNode(); node != list.sentinel(); node = node->next)
        text += letterOf(node->item);
    return text;
}

inline std::string backwards(const OsiList& list)
{
    std::string text;
    for (OsiListNode* node = list.lastNode(); node != list.sentinel(); node = node->previous)
        text += letterOf(node->item);
    return text;
}

inline void fill(OsiList& list, Items& items, const char* letters)
{
    for (const char* p = letters; *p; ++p)
        list.append(items[*p]);
}
