// The stored state of the processor and the controller: a structured stream
// of class "KwVarsel" version 1 holding one class block "Parameters"
// version 1 with an int32 count and (uint32 id, double normalised value)
// entries. Hosts keep these bytes in their projects.
#pragma once

#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/vst/vsttypes.h"

#include "vststructuredfile.h"

#include <cstdint>

namespace Steinberg {
namespace Vst {

struct KwStateEntry
{
	ParamID id;
	ParamValue value;
};

// Writes the state with the given entries. False when anything could not be
// written; the stream is then never marked complete.
bool writeKwVarselState (IBStream* stream, const KwStateEntry* entries, int32 count);

// Reads a state: the constructor opens the stream and finds the
// "Parameters" block; next() hands out its entries; the destructor ends the
// block and the stream.
class KwVarselStateReader
{
public:
	explicit KwVarselStateReader (IBStream* stream);
	~KwVarselStateReader ();
	KwVarselStateReader (const KwVarselStateReader&) = delete;
	KwVarselStateReader& operator= (const KwVarselStateReader&) = delete;

	// The stream is a complete state of this plug-in.
	bool isState () const { return opened; }
	// It holds a "Parameters" block of version 1 and its count could be read.
	bool hasParameters () const { return inBlock && countRead; }
	// The stored count (0 when it cannot be read).
	int32 count () const { return entryCount; }
	// The next entry. False at the end of the block (whatever the count
	// says) or when the entry cannot be read whole; the reader then stays
	// at that point.
	bool next (KwStateEntry& entry);

private:
	VstStructuredFile file;
	int64_t blockEnd = 0;
	int32 entryCount = 0;
	bool opened = false;
	bool inBlock = false;
	bool countRead = false;
	bool stopped = false;
};

} // namespace Vst
} // namespace Steinberg
