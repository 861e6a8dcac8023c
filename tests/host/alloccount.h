// Counts the heap allocations and mutex locks that the calling thread makes
// while a count is running: every operator new, and in builds without a
// sanitizer also malloc, calloc, realloc and the aligned forms. Linking the
// object library kwhost_alloccount into a test executable replaces these
// functions for the whole process, loaded modules included.
#pragma once

namespace kwhost {

struct ResourceCounts
{
	long allocations = 0;
	long locks = 0;
};

class CountingScope
{
public:
	CountingScope ();
	~CountingScope ();
	// What this thread allocated and locked since the scope began.
	ResourceCounts counts () const;
	// Whether malloc and friends are counted too (not under a sanitizer,
	// which owns them).
	static bool countsMalloc ();
};

} // namespace kwhost
