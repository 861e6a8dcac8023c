// A growable array of values that keeps the order of its elements.
#pragma once

#include "pluginterfaces/base/ftypes.h"

#include <algorithm>
#include <vector>

namespace Steinberg {

template <class T>
class TArray
{
public:
	// `initialSize` elements of room are reserved at once; the array grows by
	// `delta` elements at a time (at least by one).
	explicit TArray (int32 initialSize = 0, int32 delta = 10)
	: delta (delta > 0 ? delta : 1)
	{
		if (initialSize > 0)
			items.reserve (static_cast<size_t> (initialSize));
	}

	int32 total () const { return static_cast<int32> (items.size ()); }
	bool isEmpty () const { return items.empty (); }

	// Appends and returns the new element's index.
	int32 add (const T& item)
	{
		if (items.size () == items.capacity ())
			items.reserve (items.size () + static_cast<size_t> (delta));
		items.push_back (item);
		return total () - 1;
	}

	// Inserts before `index`; an index outside [0, total] appends.
	int32 insertAt (int32 index, const T& item)
	{
		if (index < 0 || index > total ())
			return add (item);
		items.insert (items.begin () + index, item);
		return index;
	}

	bool isValidIndex (int32 index) const { return index >= 0 && index < total (); }

	// Element access; the index must be valid.
	T& at (int32 index) { return items[static_cast<size_t> (index)]; }
	const T& at (int32 index) const { return items[static_cast<size_t> (index)]; }
	T& operator[] (int32 index) { return at (index); }
	const T& operator[] (int32 index) const { return at (index); }

	// The index of the first element equal to `item`, or -1.
	int32 find (const T& item) const
	{
		auto it = std::find (items.begin (), items.end (), item);
		return it == items.end () ? -1 : static_cast<int32> (it - items.begin ());
	}
	bool contains (const T& item) const { return find (item) >= 0; }

	// Removes one element, keeping the order of the others; false for an
	// invalid index.
	bool removeAt (int32 index)
	{
		if (!isValidIndex (index))
			return false;
		items.erase (items.begin () + index);
		return true;
	}

	// Removes the first element equal to `item`; false when there is none.
	bool remove (const T& item) { return removeAt (find (item)); }

	void removeAll () { items.clear (); }

	typename std::vector<T>::iterator begin () { return items.begin (); }
	typename std::vector<T>::iterator end () { return items.end (); }
	typename std::vector<T>::const_iterator begin () const { return items.begin (); }
	typename std::vector<T>::const_iterator end () const { return items.end (); }

private:
	std::vector<T> items;
	int32 delta;
};

} // namespace Steinberg
