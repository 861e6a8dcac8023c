/*
 * Tests VstStructuredFile by comparing what it writes with byte images built by hand, and by
 * feeding it such images whole, cut short or altered. A stream starts with magic, format header,
 * class name, version and a complete flag, followed by blocks that each open with an 8-byte field.
 * Writers open, begin and end blocks, then close; only close(true) after a faultless run sets the
 * flag, and a reader refuses a stream without it. TestStream supplies the failing writes, seeks
 * and tells, and its cursor must be rewound between writing and reading.
 */
#include "vststructuredfile.h"

#include "test_stream.h"
#include "typed_stream_cases.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

using kwtest::Bytes;
using kwtest::TestStream;

Bytes str(const char* text) { return kwtest::stringBytes(text); }
Bytes i32(int32_t v) { return kwtest::int32Bytes(v); }
Bytes i64(int64_t v) { return kwtest::int64Bytes(v); }

Bytes start(const char* magic, const char* name, int32_t version, int32_t complete)
{
    // For the relative magic and "KwVarsel" this makes 67 bytes: 30 for the magic with its length
    // and NUL, 16 of format header, 13 for the name, 4 for the version and 4 for the complete
    // flag.
    return kwtest::structuredStart(magic, name, version, complete);
}

// A class block "Parameters" v1 holding count 1, id 100 and a value.
Bytes parametersBlock(double value, int32_t version = 1)
{
    Bytes content = kwtest::cat(str("Parameters"), i32(version));
    content = kwtest::cat(content, i32(1));
    content = kwtest::cat(content, kwtest::bytesOf<uint32_t>(100));
    content = kwtest::cat(content, kwtest::bytesOf(value));
    // The block field counts its own 8 bytes. The content is 15 for the name, 4 each for version,
    // count and id, and 8 for the value, 35 in all, so the field holds 43.
    return kwtest::cat(i64(static_cast<int64_t>(8 + content.size())), content);
}

// Writes the plug-in's state shape through the structured stream.
bool writeState(Steinberg::IBStream* stream, double value)
{
    VstStructuredFile f;
    f.classNameAndVersion("KwVarsel", 1);
    if (!f.open(stream, true))
        return false;
    int64_t pos = 0;
    bool ok = f.beginClass("Parameters", 1, pos);
    const int32_t count = 1;
    const uint32_t id = 100;
    ok = ok && f.fileStream.write(&count, VstFileStream::kInt, 1);
    ok = ok && f.fileStream.write(&id, VstFileStream::kUnsignedInt, 1);
    ok = ok && f.fileStream.write(&value, VstFileStream::kDouble, 1);
    // endBlock stands to the left of && so that it runs even when a field failed; close below is
    // placed the same way, and the earlier failure still reaches the caller.
    ok = f.endBlock(pos) && ok;
    return f.close(true) && ok;
}

// Reads it back; false when any step fails.
bool readState(Steinberg::IBStream* stream, double& value)
{
    VstStructuredFile f;
    f.classNameAndVersion("KwVarsel", 1);
    if (!f.open(stream, false))
        return false;
    int64_t pos = 0;
    if (!f.beginClass("Parameters", 1, pos))
        return false;
    int32_t count = 0;
    uint32_t id = 0;
    double v = 0;
    bool ok = f.fileStream.read(&count, VstFileStream::kInt, 1) && f.fileStream.read(&id, VstFileStream::kUnsignedInt, 1) &&
              f.fileStream.read(&v, VstFileStream::kDouble, 1);
    // The block is ended even after a failed read, and both results count.
    ok = f.endBlock(pos) && ok;
    f.close(true);
    // The caller's value changes only on full success, which lets the tests use -1 as a sign that
    // nothing leaked out of a broken stream.
    if (ok)
        value = v;
    return ok;
}

// The expected image is put together from byte helpers, without the writer under test: 67 bytes of
// start and a block of 43. Many offsets in the tests below come from it: flag at 63, block field
// at 67, value at 102, end at 110.
const Bytes kGoldenState = kwtest::cat(start("VstStructuredFileRelative", "KwVarsel", 1, 1), parametersBlock(0.5));

TEST(VstStructuredFile, WritesTheGoldenLayout)
{
    ASSERT_EQ(kGoldenState.size(), 110u);
    TestStream host;
    ASSERT_TRUE(writeState(&host, 0.5));
    EXPECT_EQ(host.data, kGoldenState);
    // Spot checks against the layout table.
    EXPECT_EQ(host.data[67], 43);
    EXPECT_EQ(host.data[63], 1);
    // 0.5 as a little-endian IEEE double, whose sign and exponent bytes come last.
    const Bytes half = {0, 0, 0, 0, 0, 0, 0xE0, 0x3F};
    EXPECT_EQ(Bytes(host.data.begin() + 102, host.data.end()), half);
}

TEST(VstStructuredFile, EmptyClassStream)
{
    TestStream host;
    VstStructuredFile f;
    f.classNameAndVersion("Demo", 3);
    ASSERT_TRUE(f.open(&host, true));
    EXPECT_FALSE(f.isClosed());
    EXPECT_TRUE(f.isWriting());
    EXPECT_TRUE(f.close(true));
    EXPECT_TRUE(f.isClosed());
    EXPECT_EQ(host.data, start("VstStructuredFileRelative", "Demo", 3, 1));
    EXPECT_EQ(host.data.size(), 63u);
    // After a completed write this is the position just past the 4-byte flag; after opening for
    // reading, further down, it is 59, where the flag itself begins.
    EXPECT_EQ(f.completePos(), 63);
    // The name and version stay for the next open.
    host.rewind();
    ASSERT_TRUE(f.open(&host, false));
    EXPECT_TRUE(f.isRelative());
    EXPECT_EQ(f.completePos(), 59);
    EXPECT_TRUE(f.close(true));
}

TEST(VstStructuredFile, StateRoundTrip)
{
    TestStream host;
    ASSERT_TRUE(writeState(&host, 0.25));
    host.rewind();
    double v = 0;
    ASSERT_TRUE(readState(&host, v));
    EXPECT_EQ(v, 0.25);
}

TEST(VstStructuredFile, OpenRefusesOtherStreams)
{
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // Each entry differs from the golden stream in one respect, except the empty one. "KwVarsel2"
    // shows that a common prefix is not enough, and flag 2 that nonzero is not enough: the flag
    // must be 1.
    Bytes bigEndianMagic = {0, 0, 0, 26};
    // The length 26 is the 25 characters of the magic plus its NUL. Only its byte order is turned,
    // so a reader using the machine's order sees 436207616.
    bigEndianMagic.insert(bigEndianMagic.end(), kGoldenState.begin() + 4, kGoldenState.end());
    const Case cases[] = {
        {"other class", kwtest::cat(start("VstStructuredFileRelative", "KwVarsel2", 1, 1), parametersBlock(0.5))},
        {"other version", kwtest::cat(start("VstStructuredFileRelative", "KwVarsel", 2, 1), parametersBlock(0.5))},
        {"not complete", kwtest::cat(start("VstStructuredFileRelative", "KwVarsel", 1, 0), parametersBlock(0.5))},
        {"flag 2", kwtest::cat(start("VstStructuredFileRelative", "KwVarsel", 1, 2), parametersBlock(0.5))},
        {"other magic", kwtest::cat(start("OsiStructuredFileRelative", "KwVarsel", 1, 1), parametersBlock(0.5))},
        {"big-endian magic length", bigEndianMagic},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        TestStream host(c.bytes);
        VstStructuredFile f;
        f.classNameAndVersion("KwVarsel", 1);
        EXPECT_FALSE(f.open(&host, false)) << c.name;
        EXPECT_TRUE(f.isClosed()) << c.name;
        // A refused open leaves nothing to close, so close reports failure as it does on an object
        // never opened.
        EXPECT_FALSE(f.close(true)) << c.name;
    }
}

TEST(VstStructuredFile, WriterStoppedEarlyIsRefused)
{
    // Mode 0 lets the writer be destroyed while open, mode 1 closes it with false. Neither may set
    // the complete flag, even though the block itself was ended properly.
    for (int mode = 0; mode < 2; ++mode) {
        TestStream host;
        {
            VstStructuredFile f;
            f.classNameAndVersion("KwVarsel", 1);
            ASSERT_TRUE(f.open(&host, true));
            int64_t pos;
            f.beginClass("Parameters", 1, pos);
            f.endBlock(pos);
            if (mode == 1) {
                EXPECT_TRUE(f.close(false));
            }
        }
        host.rewind();
        VstStructuredFile r;
        r.classNameAndVersion("KwVarsel", 1);
        EXPECT_FALSE(r.open(&host, false)) << mode;
    }
}

TEST(VstStructuredFile, NullStreamAndNeverOpened)
{
    VstStructuredFile f;
    EXPECT_FALSE(f.open(nullptr, true));
    EXPECT_FALSE(f.open(nullptr, false));
    EXPECT_TRUE(f.isClosed());
    EXPECT_FALSE(f.close(true));
    int64_t pos = 0;
    EXPECT_FALSE(f.markPosition(pos));
    EXPECT_FALSE(f.beginBlock(pos));
    EXPECT_FALSE(f.beginFixup(pos));
    // A null name clears both parts: the version becomes 0, not the 4 passed along.
    f.classNameAndVersion(nullptr, 4);
    EXPECT_EQ(f.className(), "");
    EXPECT_EQ(f.version(), 0);
}

TEST(VstStructuredFile, AbsoluteBlockEnds)
{
    // Block field 500 means the block ends at position 500.
    Bytes b = start("VstStructuredFile", "Old", 1, 1);
    // With the shorter magic the start takes 54 bytes, so this field lies at 54 and the 42 at 62;
    // filler then runs up to position 500, where 43 stands.
    b = kwtest::cat(b, i64(500));
    b = kwtest::cat(b, i32(42));
    b.resize(500, 0xEE);
    b = kwtest::cat(b, i32(43));
    TestStream host(b);
    VstStructuredFile f;
    f.classNameAndVersion("Old", 1);
    ASSERT_TRUE(f.open(&host, false));
    EXPECT_FALSE(f.isRelative());
    int64_t pos = 0;
    ASSERT_TRUE(f.beginBlock(pos));
    EXPECT_EQ(pos, 500);
    int32_t v = 0;
    EXPECT_TRUE(f.fileStream.read(&v, VstFileStream::kInt, 1));
    EXPECT_EQ(v, 42);
    EXPECT_TRUE(f.endBlock(pos));
    // The reader has consumed only 4 bytes of content, so endBlock has to jump over the filler.
    EXPECT_EQ(host.cursor, 500);
    EXPECT_TRUE(f.fileStream.read(&v, VstFileStream::kInt, 1));
    EXPECT_EQ(v, 43);
}

TEST(VstStructuredFile, BeginClassTriesAndSkips)
{
    TestStream host(kGoldenState);
    VstStructuredFile f;
    f.classNameAndVersion("KwVarsel", 1);
    ASSERT_TRUE(f.open(&host, false));
    int64_t pos = -1;
    EXPECT_FALSE(f.beginClass("Other", 1, pos));
    // After a refusal pos holds the start of the block and the cursor is back there, so a caller
    // can try another name or version. After a success, below, pos holds the block's end, which
    // endBlock needs.
    EXPECT_EQ(pos, 67);
    EXPECT_EQ(host.cursor, 67);
    EXPECT_FALSE(f.beginClass("Parameters", 2, pos));
    EXPECT_EQ(host.cursor, 67);
    ASSERT_TRUE(f.beginClass("Parameters", 1, pos));
    EXPECT_EQ(pos, 110);
    // Only the count is read; endBlock skips the rest.
    int32_t count = 0;
    EXPECT_TRUE(f.fileStream.read(&count, VstFileStream::kInt, 1));
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(f.endBlock(pos));
    EXPECT_EQ(host.cursor, 110);
    EXPECT_TRUE(f.close(true));
}

TEST(VstStructuredFile, ClassVersionTwoIsRefused)
{
    // Only the block's version differs here. It must match exactly, so the failure comes from
    // beginClass and not from open.
    TestStream host(kwtest::cat(start("VstStructuredFileRelative", "KwVarsel", 1, 1), parametersBlock(0.75, 2)));
    double v = -1;
    EXPECT_FALSE(readState(&host, v));
    EXPECT_EQ(v, -1);
}

TEST(VstStructuredFile, BlockFieldsOutsideTheDataAreRefused)
{
    const Bytes head = start("VstStructuredFileRelative", "KwVarsel", 1, 1);
    struct Case {
        const char* name;
        int64_t field;
        bool ok;
    };
    // The field sits at 67 and the data ends at 110, so 43 is the largest valid value and 44 would
    // end at 111. The smallest is 8, an empty block ending at 75. The negative entry would send
    // the reader back to position 0, and the huge one would overflow if simply added to 67.
    const Case cases[] = {
        {"whole block", 43, true},
        {"just the field", 8, true},
        {"inside the field", 7, false},
        {"zero", 0, false},
        {"negative", -67, false},
        {"past the data", 44, false},
        {"huge", std::numeric_limits<int64_t>::max(), false},
        {"most negative", std::numeric_limits<int64_t>::min(), false},
    };
    for (const Case& c : cases) {
        Bytes b = kwtest::cat(head, parametersBlock(0.5));
        Bytes field = i64(c.field);
        // Overwrites the 8 bytes of the block field in place; the rest of the stream stays valid.
        std::copy(field.begin(), field.end(), b.begin() + 67);
        TestStream host(b);
        VstStructuredFile f;
        f.classNameAndVersion("KwVarsel", 1);
        ASSERT_TRUE(f.open(&host, false));
        int64_t pos = 0;
        EXPECT_EQ(f.beginBlock(pos), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(pos, 67 + c.field) << c.name;
        }
    }
    // Absolute ends before the field's end, or past the data.
    for (int64_t end : {int64_t(0), int64_t(61), int64_t(200)}) {
        // The field covers 54 to 61, so the earliest valid end is 62: 0 and 61 fall short of it,
        // and 200 lies beyond the 100 bytes of data.
        Bytes b = kwtest::cat(start("VstStructuredFile", "Old", 1, 1), i64(end));
        b.resize(100, 0);
        TestStream host(b);
        VstStructuredFile f;
        f.classNameAndVersion("Old", 1);
        ASSERT_TRUE(f.open(&host, false));
        int64_t pos = 0;
        EXPECT_FALSE(f.beginBlock(pos)) << end;
    }
}

TEST(VstStructuredFile, WithoutAStreamLengthOnlyTheFieldIsChecked)
{
    // A host stream that cannot seek to its end: the block still reads.
    TestStream host(kGoldenState);
    // Only seeks relative to the end are refused; absolute ones still work, so endBlock can move
    // on.
    host.failSeekToEnd = true;
    double v = 0;
    EXPECT_TRUE(readState(&host, v));
    EXPECT_EQ(v, 0.5);
}

TEST(VstStructuredFile, EveryTruncationIsRefused)
{
    // Cuts below 67 damage the start and make open fail. From 67 on the start is whole, but the
    // block field is missing, partial, or names an end at 110 that lies past the data.
    for (size_t cut = 0; cut < kGoldenState.size(); ++cut) {
        TestStream host(Bytes(kGoldenState.begin(), kGoldenState.begin() + static_cast<long>(cut)));
        double v = -1;
        EXPECT_FALSE(readState(&host, v)) << cut;
        EXPECT_EQ(v, -1) << cut;
    }
}

TEST(VstStructuredFile, FailingWritersNeverProduceACompleteStream)
{
    for (bool refuse : {false, true}) {
        // Caps above 67 are the telling ones: the flag at 63 could still be written, so the writer
        // has to remember the earlier failure and leave it unset. At cap 109 just the last byte of
        // the value is missing.
        for (size_t cap = 0; cap < kGoldenState.size(); ++cap) {
            TestStream host;
            host.writeCap = cap;
            host.refuseWrites = refuse;
            EXPECT_FALSE(writeState(&host, 0.5)) << cap;
            host.writeCap = std::numeric_limits<size_t>::max();
            host.rewind();
            double v = -1;
            EXPECT_FALSE(readState(&host, v)) << cap;
        }
    }
}

TEST(VstStructuredFile, FailingSeeksWhileWritingAreFailures)
{
    TestStream host;
    VstStructuredFile f;
    f.classNameAndVersion("KwVarsel", 1);
    ASSERT_TRUE(f.open(&host, true));
    int64_t pos = 0;
    ASSERT_TRUE(f.beginClass("Parameters", 1, pos));
    host.failSeeks = true;
    // endBlock must go back to write the block's length, so without seeks it cannot finish.
    EXPECT_FALSE(f.endBlock(pos));
    host.failSeeks = false;
    // Seeks work again, but the failure sticks: close(true) still reports false, and the flag at
    // 63 stays 0.
    EXPECT_FALSE(f.close(true));
    EXPECT_EQ(host.data[63], 0);

    TestStream noTell;
    noTell.failTell = true;
    VstStructuredFile g;
    g.classNameAndVersion("KwVarsel", 1);
    // Without a position the writer could not find its way back to the flag or to a block field,
    // so open itself has to fail.
    EXPECT_FALSE(g.open(&noTell, true));
    EXPECT_TRUE(g.isClosed());
}

TEST(VstStructuredFile, ReopenReadingResetsTheFormat)
{
    // A stream whose header says big-endian integers, then a normal one:
    // the second magic length is read in the machine's order again.
    Bytes bigEndian = str("VstStructuredFileRelative");
    bigEndian = kwtest::cat(bigEndian, kwtest::header(1, 0));
    // The fields behind the header follow its byte order: name length 4, "Abc" with its NUL,
    // version 1 and flag 1. The magic length comes before the header and is therefore in the
    // machine's order.
    bigEndian = kwtest::cat(bigEndian, {0, 0, 0, 4, 'A', 'b', 'c', 0, 0, 0, 0, 1, 0, 0, 0, 1});
    TestStream first(bigEndian);
    VstStructuredFile f;
    f.classNameAndVersion("Abc", 1);
    ASSERT_TRUE(f.open(&first, false));
    EXPECT_TRUE(f.fileStream.intBigEndian());
    EXPECT_TRUE(f.close(true));
    TestStream second(start("VstStructuredFileRelative", "Abc", 1, 1));
    ASSERT_TRUE(f.open(&second, false));
    EXPECT_FALSE(f.fileStream.intBigEndian());
}

TEST(VstStructuredFile, OldHeaderIsAccepted)
{
    Bytes b = str("VstStructuredFileRelative");
    b = kwtest::cat(b, kwtest::oldHeader(0, 0));
    b = kwtest::cat(b, str("Old"));
    b = kwtest::cat(b, i32(1));
    b = kwtest::cat(b, i32(1));
    b = kwtest::cat(b, {0xFE, 0xFF, 0xFF, 0xFF});
    TestStream host(b);
    VstStructuredFile f;
    f.classNameAndVersion("Old", 1);
    ASSERT_TRUE(f.open(&host, false));
    int64_t w = 0;
    EXPECT_TRUE(f.fileStream.read(&w, VstFileStream::kSignedWord, 1));
    // The old header gives this type a width of 4 bytes, so FE FF FF FF has to be sign-extended
    // into the 64-bit target; zero extension would yield 4294967294.
    EXPECT_EQ(w, -2);
}

TEST(VstStructuredFile, FixupsPatchEarlierValues)
{
    TestStream host;
    VstStructuredFile f;
    f.classNameAndVersion("Fix", 1);
    ASSERT_TRUE(f.open(&host, true));
    int64_t at = 0;
    ASSERT_TRUE(f.beginFixup(at));
    const int32_t placeholder = 0;
    f.fileStream.write(&placeholder, VstFileStream::kInt, 1);
    const int32_t later[2] = {7, 8};
    f.fileStream.write(later, VstFileStream::kInt, 2);
    int64_t jump = at;
    // jumpFixup swaps positions: it moves to the one passed in and hands back the one it left,
    // here 12 bytes further on after three ints. endFixup takes that value to return to the end,
    // and without it later writes would land on the 7.
    ASSERT_TRUE(f.jumpFixup(jump));
    EXPECT_EQ(jump, at + 12);
    const int32_t patched = 2;
    f.fileStream.write(&patched, VstFileStream::kInt, 1);
    ASSERT_TRUE(f.endFixup(jump));
    EXPECT_TRUE(f.close(true));
    // The image ends right after the three ints, so close has set the flag in place and appended
    // nothing.
    EXPECT_EQ(Bytes(host.data.begin() + at, host.data.end()), kwtest::cat(kwtest::cat(i32(2), i32(7)), i32(8)));

    // A reader has no fix-ups.
    host.rewind();
    ASSERT_TRUE(f.open(&host, false));
    int64_t pos = 0;
    EXPECT_FALSE(f.beginFixup(pos));
    EXPECT_FALSE(f.jumpFixup(pos));
    EXPECT_FALSE(f.endFixup(pos));
}

TEST(VstStructuredFile, PositionsAndDirection)
{
    TestStream host(kGoldenState);
    VstStructuredFile f;
    f.classNameAndVersion("KwVarsel", 1);
    ASSERT_TRUE(f.open(&host, false));
    int64_t pos = 0;
    ASSERT_TRUE(f.markPosition(pos));
    EXPECT_EQ(pos, 67);
    EXPECT_TRUE(f.jumpPosition(102));
    // The refused jump must leave the cursor at 102, because the write below relies on it to
    // replace the stored 0.5.
    EXPECT_FALSE(f.jumpPosition(-1));
    // A reader turned writer writes where it stands.
    f.forWriting();
    EXPECT_TRUE(f.isWriting());
    const double v = 1.0;
    EXPECT_TRUE(f.fileStream.write(&v, VstFileStream::kDouble, 1));
    f.forReading();
    EXPECT_FALSE(f.isWriting());
    EXPECT_TRUE(f.jumpPosition(0));
    host.rewind();
    double back = 0;
    EXPECT_TRUE(readState(&host, back));
    EXPECT_EQ(back, 1.0);
}

TEST(VstStructuredFile, CopyBlock)
{
    // Source: a relative stream with a nested block, then an absolute one.
    TestStream src;
    {
        VstStructuredFile w;
        w.classNameAndVersion("Src", 1);
        ASSERT_TRUE(w.open(&src, true));
        // Outer takes 42 bytes: 8 for its field, 14 for name and version, and 20 for the inner
        // block, which is an 8-byte field and three ints.
        int64_t outer, inner;
        ASSERT_TRUE(w.beginClass("Outer", 1, outer));
        ASSERT_TRUE(w.beginBlock(inner));
        const int32_t v[3] = {1, 2, 3};
        w.fileStream.write(v, VstFileStream::kInt, 3);
        ASSERT_TRUE(w.endBlock(inner));
        ASSERT_TRUE(w.endBlock(outer));
        ASSERT_TRUE(w.close(true));
    }
    // The start for a three-letter name is 30 + 16 + 8 + 8 = 62 bytes, so the outer block begins
    // there and runs to the end.
    const Bytes outerBlock(src.data.begin() + 62, src.data.end());

    src.rewind();
    VstStructuredFile from;
    from.classNameAndVersion("Src", 1);
    ASSERT_TRUE(from.open(&src, false));
    TestStream dst;
    VstStructuredFile to;
    to.classNameAndVersion("Dst", 1);
    ASSERT_TRUE(to.open(&dst, true));
    // Measured after open has written the whole start, flag included, so the copied block begins
    // exactly here.
    const int64_t dstStart = static_cast<int64_t>(dst.data.size());
    EXPECT_TRUE(to.copyBlock(from));
    // The source stands at the start of the block it copied.
    EXPECT_EQ(src.cursor, 62);
    EXPECT_TRUE(to.close(true));
    // The bytes match without any adjustment because relative lengths, the nested one included, do
    // not depend on where the block lies.
    EXPECT_EQ(Bytes(dst.data.begin() + dstStart, dst.data.end()), outerBlock);

    // The direction rules: a reader cannot be a destination.
    EXPECT_FALSE(from.copyBlock(from));
}

TEST(VstStructuredFile, CopyBlockFromAbsoluteSourceWritesARelativeLength)
{
    Bytes b = start("VstStructuredFile", "Old", 1, 1);
    const int64_t field = static_cast<int64_t>(b.size());
    // An absolute end: the field at 54, its own 8 bytes and 4 of content give 66.
    b = kwtest::cat(b, i64(field + 8 + 4));
    b = kwtest::cat(b, i32(99));
    TestStream src(b);
    VstStructuredFile from;
    from.classNameAndVersion("Old", 1);
    ASSERT_TRUE(from.open(&src, false));
    TestStream dst;
    VstStructuredFile to;
    to.classNameAndVersion("New", 1);
    ASSERT_TRUE(to.open(&dst, true));
    const size_t at = dst.data.size();
    EXPECT_TRUE(to.copyBlock(from));
    EXPECT_TRUE(to.close(true));
    // The copy's field is 12, that is 8 + 4, since the destination is relative; copying the 66
    // unchanged would claim a block far longer than the data.
    EXPECT_EQ(Bytes(dst.data.begin() + static_cast<long>(at), dst.data.end()), kwtest::cat(i64(12), i32(99)));
}

TEST(VstStructuredFile, CopyBlockRefusesBrokenSources)
{
    struct Case {
        // Number of bytes kept from the golden stream, whose block field covers 67 to 74.
        size_t cut;
        bool destinationDamaged;
    };
    // Cut inside the block field: nothing is copied. Cut inside the content
    // (with a source that cannot tell its length): the partial block damages
    // the destination, which is then never marked complete.
    for (const Case c : {Case{70, false}, Case{80, true}, Case{109, true}}) {
        TestStream src(Bytes(kGoldenState.begin(), kGoldenState.begin() + static_cast<long>(c.cut)));
        // With a known length the block end at 110 would be refused before anything was copied;
        // hiding it lets the copy start and then run out of data.
        src.failSeekToEnd = true;
        VstStructuredFile from;
        from.classNameAndVersion("KwVarsel", 1);
        ASSERT_TRUE(from.open(&src, false));
        TestStream dst;
        VstStructuredFile to;
        to.classNameAndVersion("Dst", 1);
        ASSERT_TRUE(to.open(&dst, true));
        const size_t before = dst.data.size();
        EXPECT_FALSE(to.copyBlock(from)) << c.cut;
        // The source returns to the start of its block after a failure too, just as after a
        // successful copy.
        EXPECT_EQ(src.cursor, 67) << c.cut;
        // A copy that failed before writing leaves the destination fit to be completed; one that
        // failed midway makes close(true) fail.
        EXPECT_EQ(to.close(true), !c.destinationDamaged) << c.cut;
        if (!c.destinationDamaged) {
            EXPECT_EQ(dst.data.size(), before) << c.cut;
        }
    }
}

} // namespace
