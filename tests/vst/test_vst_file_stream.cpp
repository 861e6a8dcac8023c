/*
 * Tests VstFileStream over an in-memory host stream. A harness lets the shared codec cases run
 * against it as a parameterized suite, comparing bytes, values and positions; the separate tests
 * below cover what depends on the host: transfer sizes, short or refused transfers, borrowing and
 * copying. The stream under test and the host share one cursor, the host's, so data just written
 * can be read back only after the host is moved to its start.
 */
#include "vstfilestream.h"

#include "test_stream.h"
#include "typed_stream_cases.h"

#include <public.sdk/source/common/memorystream.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using kwtest::Bytes;
using kwtest::TestStream;

// Adapts the shared cases to VstFileStream by forwarding each call. Both pointers are null until
// reset runs, so a case must call reset before anything else.
class HostStreamHarness : public kwtest::TypedStreamHarness
{
public:
    void reset(const kwtest::CodecBytes& initial) override
    {
        // The host comes first because the new stream is built on its raw pointer; a second reset
        // replaces both, so no state carries over between streams.
        host = std::make_unique<TestStream>(initial);
        stream = std::make_unique<VstFileStream>(host.get());
    }
    bool readSizeofHeader() override { return stream->readSizeofHeader(); }
    bool writeSizeofHeader() override { return stream->writeSizeofHeader(); }
    bool read(void* data, int type, int count, size_t rawSize) override
    {
        // The shared cases pass the type as a plain int, so their numbers must agree with the
        // values of VstDataType.
        return stream->read(data, static_cast<VstFileStream::VstDataType>(type), count, rawSize);
    }
    bool write(const void* data, int type, int count, size_t rawSize) override
    {
        return stream->write(data, static_cast<VstFileStream::VstDataType>(type), count, rawSize);
    }
    bool readString(string_ext<char>& text) override { return stream->read(text); }
    bool matchRead(const string_ext<char>& expected) override { return stream->matchRead(expected); }
    bool writeString(const string_ext<char>& text, bool withLength) override { return stream->write(text, withLength); }
    bool writeInit(char c, int count) override { return stream->writeInit(c, count); }
    kwtest::CodecBytes contents() override { return host->data; }
    int64_t position() override { return host->cursor; }

    // Members are destroyed in reverse order, so the stream goes before the host it points to.
    std::unique_ptr<TestStream> host;
    std::unique_ptr<VstFileStream> stream;
};

class VstFileStreamFormat : public ::testing::TestWithParam<kwtest::CodecCase>
{
};

TEST_P(VstFileStreamFormat, Conforms)
{
    HostStreamHarness harness;
    GetParam().run(harness);
}

// The case's own name becomes the test name, and gtest needs such names to be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, VstFileStreamFormat, ::testing::ValuesIn(kwtest::codecCases()),
                         [](const ::testing::TestParamInfo<kwtest::CodecCase>& info) { return info.param.name; });

TEST(VstFileStream, NewStreamHasTheMachineFormat)
{
    VstFileStream s;
    // These expectations describe a little-endian machine with the widths listed below; a build
    // for another kind of machine would fail here.
    EXPECT_FALSE(VstFileStream::bigEndianNative());
    EXPECT_FALSE(VstFileStream::bigEndianFloatingPointNative());
    EXPECT_FALSE(s.intBigEndian());
    EXPECT_FALSE(s.floatBigEndian());
    const unsigned char widths[12] = {1, 2, 2, 8, 8, 4, 4, 4, 8, 16, 8, 8};
    EXPECT_EQ(0, std::memcmp(s.sizeofTable(), widths, 12));
    EXPECT_EQ(s.getStream(), nullptr);
    // Without a stream nothing moves.
    int32_t v = 5;
    EXPECT_FALSE(s.write(&v, VstFileStream::kInt, 1));
    EXPECT_FALSE(s.read(&v, VstFileStream::kInt, 1));
    EXPECT_FALSE(s.writeSizeofHeader());
}

TEST(VstFileStream, TransfersGoOutInTheDocumentedPieces)
{
    TestStream host;
    VstFileStream s(&host);
    const double values[3] = {1, 2, 3};
    // Three doubles go out as a single transfer of 3 * 8 = 24 bytes, not one per value.
    EXPECT_TRUE(s.write(values, VstFileStream::kDouble, 3));
    EXPECT_EQ(host.writeSizes, std::vector<int32_t>({24}));

    host.writeSizes.clear();
    EXPECT_TRUE(s.writeInit('\0', 2500));
    // Fill bytes leave in pieces of at most 1024: 2500 = 1024 + 1024 + 452.
    EXPECT_EQ(host.writeSizes, std::vector<int32_t>({1024, 1024, 452}));
    host.writeSizes.clear();
    EXPECT_TRUE(s.writeInit('\0', 1000));
    EXPECT_EQ(host.writeSizes, std::vector<int32_t>({1000}));

    // The text and its NUL in one transfer, after the length.
    host.writeSizes.clear();
    EXPECT_TRUE(s.write("abc", true));
    EXPECT_EQ(host.writeSizes, std::vector<int32_t>({4, 4}));
}

TEST(VstFileStream, TheHostStreamIsBorrowed)
{
    TestStream host;
    {
        VstFileStream s(&host);
        int32_t v = 1;
        EXPECT_TRUE(s.write(&v, VstFileStream::kInt, 1));
    }
    // The count starts at 1, so finding 1 again means the stream has kept no reference; the zero
    // below shows that plain writes do not seek.
    EXPECT_EQ(host.refs, 1);
    EXPECT_EQ(host.seeks, 0);
}

TEST(VstFileStream, ShortOrRefusedWritesFail)
{
    const int32_t v[2] = {1, 2};
    for (bool refuse : {false, true}) {
        TestStream host;
        // The first int uses 4 of the 6 bytes, so the next 8 cannot fit. Without refuseWrites the
        // host moves 2 bytes and still reports success, so the failure shows only in the byte
        // count; with it the host reports failure and moves nothing.
        host.writeCap = 6;
        host.refuseWrites = refuse;
        VstFileStream s(&host);
        EXPECT_TRUE(s.write(v, VstFileStream::kInt, 1));
        EXPECT_FALSE(s.writeFailed());
        EXPECT_FALSE(s.write(v, VstFileStream::kInt, 2)) << refuse;
        EXPECT_TRUE(s.writeFailed());
        // The failure stays until cleared.
        host.writeCap = 100;
        EXPECT_TRUE(s.write(v, VstFileStream::kInt, 1));
        EXPECT_TRUE(s.writeFailed());
        s.clearFailure();
        EXPECT_FALSE(s.writeFailed());
    }
    // The length of a string counts as well as its text.
    TestStream host;
    // Two bytes cannot hold even the 4-byte length. That attempt fills the cap, so the two writes
    // after it find no room at all.
    host.writeCap = 2;
    VstFileStream s(&host);
    EXPECT_FALSE(s.write("abc", true));
    EXPECT_FALSE(s.write(string_ext<char>("abc"), false));
    EXPECT_FALSE(s.writeInit('x', 10));
}

TEST(VstFileStream, RefusedReadsFail)
{
    TestStream host({1, 0});
    host.refuseShortReads = true;
    VstFileStream s(&host);
    int32_t v = 9;
    EXPECT_FALSE(s.read(&v, VstFileStream::kInt, 1));
    // The host copies nothing when it refuses, and the caller's value must survive the failed
    // read.
    EXPECT_EQ(v, 9);
}

TEST(VstFileStream, NullTextWritesNothing)
{
    TestStream host;
    VstFileStream s(&host);
    EXPECT_FALSE(s.write(static_cast<const char*>(nullptr), true));
    // Not even the length field may go out for a null pointer.
    EXPECT_TRUE(host.data.empty());
}

TEST(VstFileStream, WorksOverTheSdkMemoryStream)
{
    Steinberg::MemoryStream memory;
    VstFileStream s(&memory);
    EXPECT_TRUE(s.write("abc", true));
    const double d = 0.5;
    EXPECT_TRUE(s.write(&d, VstFileStream::kDouble, 1));
    memory.seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    string_ext<char> text;
    double back = 0;
    EXPECT_TRUE(s.read(text));
    EXPECT_TRUE(s.read(&back, VstFileStream::kDouble, 1));
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(back, 0.5);
    // This stream reports success on reads past its end: they must fail.
    EXPECT_FALSE(s.read(&back, VstFileStream::kDouble, 1));
    EXPECT_EQ(back, 0.5);
}

TEST(VstFileStream, CopiesKeepTheFormatAndTheStream)
{
    // The header announces big-endian integers, so 0 0 0 7 reads as 7; a copy that fell back to
    // the machine's order would get 117440512.
    TestStream host(kwtest::cat(kwtest::header(1, 0), {0, 0, 0, 7, 0, 0, 0, 8}));
    VstFileStream s(&host);
    ASSERT_TRUE(s.readSizeofHeader());
    VstFileStream copy(s);
    int32_t v = 0;
    EXPECT_TRUE(copy.read(&v, VstFileStream::kInt, 1));
    EXPECT_EQ(v, 7);
    VstFileStream assigned;
    assigned = copy;
    // The assigned stream continues at 8 because the position lives in the shared host, not in the
    // copies.
    EXPECT_TRUE(assigned.read(&v, VstFileStream::kInt, 1));
    EXPECT_EQ(v, 8);
    EXPECT_EQ(assigned.getStream(), &host);
}

} // namespace
