// The host-side fakes that other tests build on.
#include "fakes.h"

#include <gtest/gtest.h>

using namespace Steinberg;
using kwhost::TestStream;

namespace {

TEST (TestStream, WritesReadsAndSeeks)
{
	// Reference counted, so it is made with new and ended by release.
	auto* s = new TestStream;
	uint8 bytes[4] = {1, 2, 3, 4};
	int32 done = 0;
	EXPECT_EQ (s->write (bytes, 4, &done), kResultOk);
	EXPECT_EQ (done, 4);
	int64 pos = -1;
	EXPECT_EQ (s->seek (1, IBStream::kIBSeekSet, &pos), kResultOk);
	EXPECT_EQ (pos, 1);
	uint8 back[3] = {};
	EXPECT_EQ (s->read (back, 3, &done), kResultOk);
	EXPECT_EQ (done, 3);
	// Reading three bytes from position 1 gives 2, 3, 4.
	EXPECT_EQ (back[2], 4);
	// A target before the start is refused.
	EXPECT_EQ (s->seek (-1, IBStream::kIBSeekSet, &pos), kResultFalse);
	// Counted from the end: 4 - 2 = 2. The failing read below therefore has two bytes left but
	// asks for three, and gets none rather than a part.
	EXPECT_EQ (s->seek (-2, IBStream::kIBSeekEnd, &pos), kResultOk);
	EXPECT_EQ (pos, 2);
	EXPECT_EQ (s->tell (&pos), kResultOk);
	EXPECT_EQ (pos, 2);
	// Reading past the end fails without moving.
	EXPECT_EQ (s->read (back, 3, &done), kResultFalse);
	EXPECT_EQ (done, 0);
	s->release ();
}

TEST (TestStream, LimitsFailOrFallShort)
{
	uint8 bytes[8] = {};
	int32 done = -1;
	auto* failing = new TestStream;
	failing->writeLimit = 6;
	EXPECT_EQ (failing->write (bytes, 4, &done), kResultOk);
	// Would bring the total to 8, over the limit of 6, so nothing is stored, not even the two
	// bytes that would fit.
	EXPECT_EQ (failing->write (bytes, 4, &done), kResultFalse);
	EXPECT_EQ (done, 0);
	EXPECT_EQ (failing->data.size (), 4u);
	EXPECT_EQ (failing->failedCalls, 1);
	failing->release ();

	auto* shortStream = new TestStream (std::vector<uint8> (10, 7));
	// With this set, a transfer that meets a limit succeeds with fewer bytes instead of failing.
	shortStream->shortTransfers = true;
	shortStream->readLimit = 5;
	EXPECT_EQ (shortStream->read (bytes, 8, &done), kResultOk);
	EXPECT_EQ (done, 5);
	shortStream->writeLimit = 12;
	shortStream->position = 10;
	EXPECT_EQ (shortStream->write (bytes, 8, &done), kResultOk);
	// From position 10 only two of the eight bytes fit below the limit of 12.
	EXPECT_EQ (done, 2);
	EXPECT_EQ (shortStream->data.size (), 12u);
	shortStream->release ();
}

TEST (RecordingComponentHandler, RecordsInOrder)
{
	auto* h = new kwhost::RecordingComponentHandler;
	h->beginEdit (100);
	h->performEdit (100, 0.25);
	h->endEdit (100);
	h->restartComponent (4);
	ASSERT_EQ (h->calls.size (), 4u);
	EXPECT_EQ (h->calls[1].kind, kwhost::RecordingComponentHandler::kPerform);
	EXPECT_EQ (h->calls[1].value, 0.25);
	EXPECT_EQ (h->calls[3].flags, 4);
	Vst::IComponentHandler* asHandler = nullptr;
	ASSERT_EQ (h->queryInterface (Vst::IComponentHandler::iid, reinterpret_cast<void**> (&asHandler)), kResultOk);
	// One reference from new and one from queryInterface; both are released below.
	EXPECT_EQ (h->references (), 2);
	asHandler->release ();
	h->release ();
}

} // namespace
