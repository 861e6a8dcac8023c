#include "kwvarsel_state.h"

namespace Steinberg {
namespace Vst {

namespace {

const char* const kStateClass = "KwVarsel";
const int kStateVersion = 1;
const char* const kParametersClass = "Parameters";
const int kParametersVersion = 1;

// What one entry takes in the stream: the id and the value.
int64_t entrySize (const VstFileStream& stream)
{
	return stream.streamWidth (VstFileStream::kUnsignedInt) + stream.streamWidth (VstFileStream::kDouble);
}

} // namespace

bool writeKwVarselState (IBStream* stream, const KwStateEntry* entries, int32 count)
{
	VstStructuredFile file;
	file.classNameAndVersion (kStateClass, kStateVersion);
	if (!file.open (stream, true))
		return false;
	int64_t pos = 0;
	bool ok = file.beginClass (kParametersClass, kParametersVersion, pos);
	if (ok)
	{
		ok = file.fileStream.write (&count, VstFileStream::kInt, 1);
		for (int32 i = 0; ok && i < count; ++i)
		{
			const uint32 id = entries[i].id;
			const double value = entries[i].value;
			ok = file.fileStream.write (&id, VstFileStream::kUnsignedInt, 1) &&
			     file.fileStream.write (&value, VstFileStream::kDouble, 1);
		}
		ok = file.endBlock (pos) && ok;
	}
	// A stream with a failed write is left incomplete, which readers refuse.
	return file.close (true) && ok;
}

KwVarselStateReader::KwVarselStateReader (IBStream* stream)
{
	file.classNameAndVersion (kStateClass, kStateVersion);
	opened = file.open (stream, false);
	if (!opened)
		return;
	inBlock = file.beginClass (kParametersClass, kParametersVersion, blockEnd);
	if (inBlock)
		countRead = file.fileStream.read (&entryCount, VstFileStream::kInt, 1);
	if (!countRead)
		entryCount = 0;
}

KwVarselStateReader::~KwVarselStateReader ()
{
	if (inBlock)
		file.endBlock (blockEnd);
	if (opened)
		file.close (true);
}

bool KwVarselStateReader::next (KwStateEntry& entry)
{
	if (!hasParameters () || stopped)
		return false;
	// An entry must lie inside the block: a count larger than the block's
	// entries ends with the block.
	int64_t here = 0;
	if (!file.markPosition (here) || here > blockEnd - entrySize (file.fileStream))
	{
		stopped = true;
		return false;
	}
	uint32 id = 0;
	double value = 0.0;
	if (!file.fileStream.read (&id, VstFileStream::kUnsignedInt, 1) ||
	    !file.fileStream.read (&value, VstFileStream::kDouble, 1))
	{
		stopped = true;
		return false;
	}
	entry.id = id;
	entry.value = value;
	return true;
}

} // namespace Vst
} // namespace Steinberg
