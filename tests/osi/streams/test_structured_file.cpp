/*
 * Tests OsiStructuredFile, which stores a header and nested blocks in a file. The header carries a
 * magic, a class name, a version and a completion flag; the flag is set by close(true), and
 * readers refuse a file without it. Blocks begin with an 8-byte field that locates their end, so a
 * reader can skip content it does not use. Tests write through the class and read back, or build
 * bytes by hand to present old, damaged or truncated layouts.
 */
#include "cofilestruct.h"

#include "temp_dir.h"
#include "test_stream.h"
#include "typed_stream_cases.h"
#include "vststructuredfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using kwtest::TempDir;
using Bytes = std::vector<uint8_t>;

Bytes i32(int32_t v) { return kwtest::int32Bytes(v); }
Bytes i64(int64_t v) { return kwtest::int64Bytes(v); }

// Builds the expected header, to compare with written files or to put in front of handmade blocks.
Bytes start(const char* magic, const char* name, int32_t version, int32_t complete)
{
    return kwtest::structuredStart(magic, name, version, complete);
}

// The content every writer below puts into its class block.
template <class File>
bool writeParameters(File& f, double value)
{
    // A template lets the file and the host stream classes write the same content. Their streams
    // have different types, so the type constants are looked up through decltype.
    int64_t pos = 0;
    bool ok = f.beginClass("Parameters", 1, pos);
    const int32_t count = 1;
    const uint32_t id = 100;
    ok = ok && f.fileStream.write(&count, std::remove_reference_t<decltype(f.fileStream)>::kInt, 1);
    ok = ok && f.fileStream.write(&id, std::remove_reference_t<decltype(f.fileStream)>::kUnsignedInt, 1);
    ok = ok && f.fileStream.write(&value, std::remove_reference_t<decltype(f.fileStream)>::kDouble, 1);
    // endBlock is called first so that the block is closed even when a write failed; the earlier
    // failure still decides the result.
    return f.endBlock(pos) && ok;
}

// Changes value only when the whole block was read and closed, which the truncation test relies
// on. If beginClass fails, no block was entered and endBlock is not called.
bool readParameters(OsiStructuredFile& f, double& value)
{
    int64_t pos = 0;
    if (!f.beginClass("Parameters", 1, pos))
        return false;
    int32_t count = 0;
    uint32_t id = 0;
    double v = 0;
    bool ok = f.fileStream.read(&count, OsiFileStream::kInt, 1) && f.fileStream.read(&id, OsiFileStream::kUnsignedInt, 1) &&
              f.fileStream.read(&v, OsiFileStream::kDouble, 1);
    ok = f.endBlock(pos) && ok;
    if (ok)
        value = v;
    return ok;
}

class OsiStructuredFileTest : public ::testing::Test
{
protected:
    // Writes a file that has a header and no blocks; complete decides whether readers will accept
    // it.
    std::string writeDemo(const char* name, int version, bool complete)
    {
        const std::string path = dir.file(name);
        OsiStructuredFile f("Demo", version);
        EXPECT_TRUE(f.open(path.c_str(), true));
        EXPECT_TRUE(f.close(complete));
        return path;
    }

    TempDir dir;
};

TEST_F(OsiStructuredFileTest, EmptyClassFile)
{
    const std::string path = writeDemo("demo.osf", 3, true);
    const Bytes bytes = TempDir::readFile(path);
    // The header alone takes 63 bytes with the name "Demo", and its last four are the completion
    // flag.
    ASSERT_EQ(bytes.size(), 63u);
    EXPECT_EQ(bytes, start("OsiStructuredFileRelative", "Demo", 3, 1));
    EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), Bytes({1, 0, 0, 0}));

    OsiStructuredFile r("Demo", 3);
    ASSERT_TRUE(r.open(path.c_str(), false));
    EXPECT_EQ(r.fileName(), path);
    EXPECT_FALSE(r.isClosed());
    EXPECT_TRUE(r.isRelative());
    EXPECT_TRUE(r.close(true));
    EXPECT_TRUE(r.isClosed());
    EXPECT_FALSE(r.fileStream.isOpen());
    // The class and version stay for another open.
    ASSERT_TRUE(r.open(path.c_str(), false));
}

TEST_F(OsiStructuredFileTest, ReadersRefuseOtherClassesAndVersions)
{
    const std::string path = writeDemo("demo.osf", 3, true);
    // Name and version must match exactly: a newer version, a longer name and an empty name are
    // each refused, and the file is closed again.
    for (auto [name, version] : {std::pair<const char*, int>{"Demo", 4}, {"Demo2", 3}, {"", 3}}) {
        OsiStructuredFile r(name, version);
        EXPECT_FALSE(r.open(path.c_str(), false)) << name << version;
        EXPECT_FALSE(r.fileStream.isOpen());
        EXPECT_TRUE(r.isClosed());
    }
    OsiStructuredFile none;
    EXPECT_FALSE(none.open(nullptr, false));
    EXPECT_FALSE(none.open(dir.file("absent.osf").c_str(), false));
    EXPECT_FALSE(none.close(true));
}

// Covers both ways to leave a file unfinished: close(false), and destruction without close. The
// second file holds a whole block and is still refused, because its flag was never set.
TEST_F(OsiStructuredFileTest, UnfinishedFilesAreRefused)
{
    const std::string closedFalse = writeDemo("false.osf", 1, false);
    const std::string destroyed = dir.file("destroyed.osf");
    {
        OsiStructuredFile w("Demo", 1);
        ASSERT_TRUE(w.open(destroyed.c_str(), true));
        ASSERT_TRUE(writeParameters(w, 0.5));
    }
    for (const std::string& path : {closedFalse, destroyed}) {
        OsiStructuredFile r("Demo", 1);
        EXPECT_FALSE(r.open(path.c_str(), false)) << path;
    }
}

// Opening for reading also requires write permission, in keeping with a reader that can be
// switched to writing. Root ignores the permission bits, hence the skip.
TEST_F(OsiStructuredFileTest, ReadOnlyFilesAreRefused)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
    const std::string path = writeDemo("ro.osf", 1, true);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    OsiStructuredFile r("Demo", 1);
    EXPECT_FALSE(r.open(path.c_str(), false));
}

TEST_F(OsiStructuredFileTest, OnlyTheFileMagicsAreAccepted)
{
    const std::string path = dir.file("vst.osf");
    // Apart from the magic this header is valid, so the refusal can only come from the magic.
    TempDir::writeFile(path, start("VstStructuredFileRelative", "Demo", 1, 1));
    OsiStructuredFile r("Demo", 1);
    EXPECT_FALSE(r.open(path.c_str(), false));
}

TEST_F(OsiStructuredFileTest, SameLayoutAsTheHostStreamApartFromTheMagic)
{
    const std::string path = dir.file("state.osf");
    OsiStructuredFile f("KwVarsel", 1);
    ASSERT_TRUE(f.open(path.c_str(), true));
    ASSERT_TRUE(writeParameters(f, 0.5));
    ASSERT_TRUE(f.close(true));
    const Bytes file = TempDir::readFile(path);

    kwtest::TestStream host;
    VstStructuredFile v;
    v.classNameAndVersion("KwVarsel", 1);
    ASSERT_TRUE(v.open(&host, true));
    ASSERT_TRUE(writeParameters(v, 0.5));
    ASSERT_TRUE(v.close(true));

    // The name "KwVarsel" is four letters longer than "Demo", so the header is 67 bytes. The block
    // adds 43: 8 for the end field, 15 for the class name with its length and terminator, 4 for
    // the version and 16 for the values.
    ASSERT_EQ(file.size(), 110u);
    ASSERT_EQ(host.data.size(), file.size());
    for (size_t i = 0; i < file.size(); ++i) {
        // Bytes 0 to 3 hold the length of the magic, so its first three letters, where the two
        // layouts differ, are at 4 to 6.
        if (i >= 4 && i < 7) {
            EXPECT_EQ(file[i], static_cast<uint8_t>("Osi"[i - 4])) << i;
            EXPECT_EQ(host.data[i], static_cast<uint8_t>("Vst"[i - 4])) << i;
        } else {
            EXPECT_EQ(file[i], host.data[i]) << "byte " << i;
        }
    }
}

TEST_F(OsiStructuredFileTest, RoundTripAndClassBlocks)
{
    const std::string path = dir.file("blocks.osf");
    {
        OsiStructuredFile w("Blocks", 2);
        ASSERT_TRUE(w.open(path.c_str(), true));
        int64_t pos = 0;
        // A class block that the reader skips, then the one it wants.
        ASSERT_TRUE(w.beginClass("OsiCubicSplineInterpolator", 1, pos));
        const double knots[4] = {0, 1, 2, 3};
        ASSERT_TRUE(w.fileStream.write(knots, OsiFileStream::kDouble, 4));
        ASSERT_TRUE(w.endBlock(pos));
        ASSERT_TRUE(writeParameters(w, 0.75));
        ASSERT_TRUE(w.close(true));
    }
    OsiStructuredFile r("Blocks", 2);
    ASSERT_TRUE(r.open(path.c_str(), false));
    int64_t pos = 0;
    double v = 0;
    // The next block has another class, so this fails and must put the position back at the
    // block's start. The wrong version below must do the same, or the correct call after it would
    // not find the block.
    EXPECT_FALSE(readParameters(r, v));
    ASSERT_TRUE(r.beginClass("OsiCubicSplineInterpolator", 2, pos) == false);
    ASSERT_TRUE(r.beginClass("OsiCubicSplineInterpolator", 1, pos));
    double first = 0;
    EXPECT_TRUE(r.fileStream.read(&first, OsiFileStream::kDouble, 1));
    // One of four doubles was read, so endBlock has to jump over the remaining 24 bytes to reach
    // the next block.
    EXPECT_TRUE(r.endBlock(pos));
    EXPECT_EQ(r.fileStream.tell(), pos);
    EXPECT_TRUE(readParameters(r, v));
    EXPECT_EQ(v, 0.75);
    EXPECT_TRUE(r.close(true));
}

// The magic without "Relative" marks files whose end field is an offset from the start of the
// file. The field holds 500, the padding fills the file up to there, and 43 follows, so reading 43
// shows that endBlock went to exactly that offset.
TEST_F(OsiStructuredFileTest, AbsoluteBlockEnds)
{
    Bytes b = start("OsiStructuredFile", "Old", 1, 1);
    b = kwtest::cat(b, i64(500));
    b = kwtest::cat(b, i32(42));
    b.resize(500, 0);
    b = kwtest::cat(b, i32(43));
    const std::string path = dir.file("old.osf");
    TempDir::writeFile(path, b);
    OsiStructuredFile r("Old", 1);
    ASSERT_TRUE(r.open(path.c_str(), false));
    EXPECT_FALSE(r.isRelative());
    int64_t pos = 0;
    ASSERT_TRUE(r.beginBlock(pos));
    EXPECT_EQ(pos, 500);
    EXPECT_TRUE(r.endBlock(pos));
    int32_t v = 0;
    EXPECT_TRUE(r.fileStream.read(&v, OsiFileStream::kInt, 1));
    EXPECT_EQ(v, 43);
}

TEST_F(OsiStructuredFileTest, CorruptBlockFieldsAreRefused)
{
    // The field sits at offset 63 of a 75-byte file and counts from its own start. So 0 ends where
    // the block begins, -63 points at the start of the file, 4 ends inside the field, 1000 lies
    // past the end of the file, and the largest value would overflow when added.
    for (int64_t field : {int64_t(0), int64_t(-63), int64_t(4), int64_t(1000), std::numeric_limits<int64_t>::max()}) {
        Bytes b = kwtest::cat(start("OsiStructuredFileRelative", "Demo", 1, 1), i64(field));
        b = kwtest::cat(b, i32(1));
        const std::string path = dir.file("corrupt.osf");
        TempDir::writeFile(path, b);
        OsiStructuredFile r("Demo", 1);
        ASSERT_TRUE(r.open(path.c_str(), false));
        int64_t pos = 0;
        EXPECT_FALSE(r.beginBlock(pos)) << field;
        EXPECT_FALSE(r.jumpPosition(-5));
    }
}

TEST_F(OsiStructuredFileTest, EveryTruncationIsRefused)
{
    const std::string full = dir.file("full.osf");
    {
        OsiStructuredFile w("KwVarsel", 1);
        ASSERT_TRUE(w.open(full.c_str(), true));
        ASSERT_TRUE(writeParameters(w, 0.5));
        ASSERT_TRUE(w.close(true));
    }
    const Bytes bytes = TempDir::readFile(full);
    const std::string cut = dir.file("cut.osf");
    // Cuts inside the header must fail in open. Longer ones keep a header that is marked complete,
    // so there the block read has to fail, without touching v.
    for (size_t n = 0; n < bytes.size(); ++n) {
        TempDir::writeFile(cut, Bytes(bytes.begin(), bytes.begin() + static_cast<long>(n)));
        OsiStructuredFile r("KwVarsel", 1);
        double v = -1;
        const bool ok = r.open(cut.c_str(), false) && readParameters(r, v);
        EXPECT_FALSE(ok) << n;
        EXPECT_EQ(v, -1) << n;
    }
}

TEST_F(OsiStructuredFileTest, AFullDiskNeverGivesACompleteFile)
{
    OsiStructuredFile w("KwVarsel", 1);
    // The start of the layout fits in the stdio buffer; the failure shows
    // when the completion flag is to be patched.
    if (!w.open("/dev/full", true))
        return;  // refused at once: just as good
    // The result is ignored because these writes may still fit in the buffer; what counts is that
    // close does not report success.
    writeParameters(w, 0.5);
    EXPECT_FALSE(w.close(true));
}

// A second open closes the first file without setting its flag, so a.osf stays unreadable while
// b.osf is finished normally.
TEST_F(OsiStructuredFileTest, ReopeningClosesTheEarlierFileUnfinished)
{
    const std::string a = dir.file("a.osf");
    const std::string b = dir.file("b.osf");
    OsiStructuredFile w("Demo", 1);
    ASSERT_TRUE(w.open(a.c_str(), true));
    ASSERT_TRUE(w.open(b.c_str(), true));
    EXPECT_TRUE(w.close(true));
    OsiStructuredFile r("Demo", 1);
    EXPECT_FALSE(r.open(a.c_str(), false));
    EXPECT_TRUE(r.open(b.c_str(), false));
}

// A copy takes the class name and version but not the open file, unlike a copied OsiFileStream,
// which shares it.
TEST_F(OsiStructuredFileTest, CopiesAreClosed)
{
    const std::string path = writeDemo("copy.osf", 5, true);
    OsiStructuredFile original("Demo", 5);
    ASSERT_TRUE(original.open(path.c_str(), false));
    OsiStructuredFile copy(original);
    EXPECT_TRUE(copy.isClosed());
    EXPECT_FALSE(copy.fileStream.isOpen());
    EXPECT_EQ(copy.className(), "Demo");
    EXPECT_EQ(copy.version(), 5);
    ASSERT_TRUE(copy.open(path.c_str(), false));
}

TEST_F(OsiStructuredFileTest, FixupsAndDirection)
{
    const std::string path = dir.file("fix.osf");
    {
        OsiStructuredFile w("Fix", 1);
        ASSERT_TRUE(w.open(path.c_str(), true));
        int64_t at = 0;
        // A fixup fills in a value known only later: mark the place, write a placeholder, go on,
        // then jump back, overwrite it and return to the end. Here 0 is replaced by 4 while the 9
        // after it stays.
        ASSERT_TRUE(w.beginFixup(at));
        const int32_t zero = 0, later = 9, patched = 4;
        ASSERT_TRUE(w.fileStream.write(&zero, OsiFileStream::kInt, 1));
        ASSERT_TRUE(w.fileStream.write(&later, OsiFileStream::kInt, 1));
        int64_t jump = at;
        ASSERT_TRUE(w.jumpFixup(jump));
        ASSERT_TRUE(w.fileStream.write(&patched, OsiFileStream::kInt, 1));
        ASSERT_TRUE(w.endFixup(jump));
        ASSERT_TRUE(w.close(true));
    }
    const Bytes bytes = TempDir::readFile(path);
    EXPECT_EQ(Bytes(bytes.end() - 8, bytes.end()), kwtest::cat(i32(4), i32(9)));

    // A reader turned writer changes the file where it stands.
    OsiStructuredFile r("Fix", 1);
    ASSERT_TRUE(r.open(path.c_str(), false));
    int64_t pos = 0;
    EXPECT_FALSE(r.beginFixup(pos));
    // The mark is at the value 4, right after the header. Writing 7 there moves on by four bytes,
    // so the next read gives 9, and jumping back to the mark gives 7.
    ASSERT_TRUE(r.markPosition(pos));
    r.forWriting();
    const int32_t seven = 7;
    EXPECT_TRUE(r.fileStream.write(&seven, OsiFileStream::kInt, 1));
    r.forReading();
    int32_t next = 0;
    EXPECT_TRUE(r.fileStream.read(&next, OsiFileStream::kInt, 1));
    EXPECT_EQ(next, 9);
    EXPECT_TRUE(r.jumpPosition(pos));
    EXPECT_TRUE(r.fileStream.read(&next, OsiFileStream::kInt, 1));
    EXPECT_EQ(next, 7);
}

// A block is copied as a whole, with the block nested inside it. Its end fields are relative, so
// the bytes would stay valid even at another offset.
TEST_F(OsiStructuredFileTest, CopyBlockBetweenFiles)
{
    const std::string src = dir.file("src.osf");
    const std::string dst = dir.file("dst.osf");
    {
        OsiStructuredFile w("Src", 1);
        ASSERT_TRUE(w.open(src.c_str(), true));
        int64_t outer, inner;
        ASSERT_TRUE(w.beginClass("Outer", 1, outer));
        ASSERT_TRUE(w.beginBlock(inner));
        std::vector<int32_t> many(3000, 5);
        ASSERT_TRUE(w.fileStream.write(many.data(), OsiFileStream::kInt, 3000));
        ASSERT_TRUE(w.endBlock(inner));
        ASSERT_TRUE(w.endBlock(outer));
        ASSERT_TRUE(w.close(true));
    }
    OsiStructuredFile from("Src", 1);
    ASSERT_TRUE(from.open(src.c_str(), false));
    OsiStructuredFile to("Dst", 1);
    ASSERT_TRUE(to.open(dst.c_str(), true));
    EXPECT_TRUE(to.copyBlock(from));
    EXPECT_TRUE(to.close(true));
    const Bytes a = TempDir::readFile(src);
    const Bytes b = TempDir::readFile(dst);
    // Both files start their block at 62.
    EXPECT_EQ(Bytes(a.begin() + 62, a.end()), Bytes(b.begin() + 62, b.end()));

    OsiStructuredFile check("Dst", 1);
    ASSERT_TRUE(check.open(dst.c_str(), false));
    int64_t pos = 0;
    EXPECT_TRUE(check.beginClass("Outer", 1, pos));
    // The outer block is the last thing in the file, so its end equals the file size.
    EXPECT_EQ(pos, static_cast<int64_t>(b.size()));
}

} // namespace
