/*
 * Tests OsiFileStream against real files in a private temporary directory. FileHarness adapts the
 * stream to the shared codec cases, which run first as a parameterized suite; the fixture tests
 * then cover what belongs to files: opening, buffering, lines, dumps, temporary names, sharing and
 * positions. Many tests write through the stream, close or flush it, and compare the raw bytes
 * read back through a separate handle. That order matters, since bytes still held in the stdio
 * buffer would be missing from the file.
 */
#include "cofilestream.h"

#include "temp_dir.h"
#include "typed_stream_cases.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using kwtest::TempDir;
using Bytes = std::vector<uint8_t>;

// Runs the shared codec cases on a file. Each operation calls turn first, so a case may mix reads
// and writes freely without knowing about stdio's rule.
class FileHarness : public kwtest::TypedStreamHarness
{
public:
    void reset(const kwtest::CodecBytes& initial) override
    {
        // Replacing the stream destroys the previous one before the file is rewritten, so its
        // buffered bytes cannot land in the new content.
        stream = std::make_unique<OsiFileStream>();
        TempDir::writeFile(path, initial);
        // This mode keeps the initial bytes and allows both reading and writing; "w+b" would empty
        // the file.
        ASSERT_TRUE(stream->open(path.c_str(), "r+b"));
    }
    // stdio needs a seek between reading and writing.
    void turn() { stream->seek(0, SEEK_CUR); }
    bool readSizeofHeader() override { turn(); return stream->readSizeofHeader(); }
    bool writeSizeofHeader() override { turn(); return stream->writeSizeofHeader(); }
    bool read(void* data, int type, int count, size_t rawSize) override
    {
        turn();
        return stream->read(data, static_cast<OsiFileStream::OsiDataType>(type), count, rawSize);
    }
    bool write(const void* data, int type, int count, size_t rawSize) override
    {
        turn();
        return stream->write(data, static_cast<OsiFileStream::OsiDataType>(type), count, rawSize);
    }
    bool readString(string_ext<char>& text) override { turn(); return stream->read(text); }
    bool matchRead(const string_ext<char>& expected) override { turn(); return stream->matchRead(expected); }
    bool writeString(const string_ext<char>& text, bool withLength) override
    {
        turn();
        return stream->write(text, withLength);
    }
    bool writeInit(char c, int count) override { turn(); return stream->writeInit(c, count); }
    kwtest::CodecBytes contents() override
    {
        // The file is read back through another handle, which cannot see bytes still waiting in
        // this stream's buffer.
        stream->flush();
        return TempDir::readFile(path);
    }
    int64_t position() override { return stream->tell(); }

    // The order of these members matters: path is built from dir, and stream, declared last, is
    // destroyed first, so the file is closed before the directory is removed.
    TempDir dir;
    std::string path = dir.file("codec.bin");
    std::unique_ptr<OsiFileStream> stream;
};

class OsiFileStreamFormat : public ::testing::TestWithParam<kwtest::CodecCase>
{
};

TEST_P(OsiFileStreamFormat, Conforms)
{
    FileHarness harness;
    GetParam().run(harness);
}

// The case name becomes part of the test name, so a failure points to its codec case.
INSTANTIATE_TEST_SUITE_P(Cases, OsiFileStreamFormat, ::testing::ValuesIn(kwtest::codecCases()),
                         [](const ::testing::TestParamInfo<kwtest::CodecCase>& info) { return info.param.name; });

class OsiFileStreamTest : public ::testing::Test
{
protected:
    TempDir dir;
};

TEST_F(OsiFileStreamTest, NewStreamAndMachineFormat)
{
    OsiFileStream s;
    EXPECT_FALSE(s.isOpen());
    EXPECT_EQ(s.descriptor(), -1);
    EXPECT_FALSE(OsiFileStream::bigEndianNative());
    EXPECT_FALSE(OsiFileStream::bigEndianFloatingPointNative());
    const unsigned char widths[12] = {1, 2, 2, 8, 8, 4, 4, 4, 8, 16, 8, 8};
    // The table holds one byte per data type, so twelve bytes cover it. A new stream is expected
    // to start with the native widths.
    EXPECT_EQ(0, std::memcmp(OsiFileStream::SizeofNativeType, widths, 12));
    EXPECT_EQ(0, std::memcmp(s.sizeofTable(), widths, 12));
    // Closing or writing without an open file reports failure and does nothing else.
    EXPECT_FALSE(s.close());
    int v = 0;
    EXPECT_FALSE(s.write(&v, OsiFileStream::kInt, 1));
}

TEST_F(OsiFileStreamTest, OpenRefusals)
{
    const std::string first = dir.file("first.txt");
    OsiFileStream s(first.c_str(), "wb");
    ASSERT_TRUE(s.isOpen());
    EXPECT_EQ(s.fileName(), first);
    EXPECT_EQ(s.openMode(), "wb");
    EXPECT_GE(s.descriptor(), 0);
    // An empty path is refused, and the earlier file is closed.
    EXPECT_FALSE(s.open("", "wb"));
    EXPECT_FALSE(s.isOpen());
    EXPECT_TRUE(s.fileName().empty());
    // A null path, a null mode and a path in a directory that does not exist must each fail by
    // return value.
    EXPECT_FALSE(s.open(nullptr, "wb"));
    EXPECT_FALSE(s.open(first.c_str(), nullptr));
    EXPECT_FALSE(s.open(dir.file("missing/x").c_str(), "rb"));
}

TEST_F(OsiFileStreamTest, BufferOfSize)
{
    OsiFileStream s;
    // A refused size leaves the current one in place: still 0 after 512, and still 1024 after
    // 1023.
    EXPECT_FALSE(s.bufferOfSize(512));
    EXPECT_EQ(s.bufferSize(), 0);
    ASSERT_TRUE(s.bufferOfSize(1024));
    EXPECT_FALSE(s.bufferOfSize(1023));
    EXPECT_EQ(s.bufferSize(), 1024);

    // A small buffer installed at open, then a larger one on the open file:
    // 20 KB go through both without a byte lost or out of place.
    const std::string path = dir.file("buffered.bin");
    ASSERT_TRUE(s.open(path.c_str(), "w+b"));
    // 5000 values of 4 bytes make the 20000 bytes checked at the end. Each value differs from its
    // neighbours, so a lost or shifted block shows up in the comparison.
    std::vector<int32_t> values(5000);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<int32_t>(i * 7919);
    ASSERT_TRUE(s.write(values.data(), OsiFileStream::kInt, 2500));
    // The first half is 10000 bytes, no multiple of 1024, so some may still be pending when the
    // buffer is replaced. They must reach the file before the second half.
    ASSERT_TRUE(s.bufferOfSize(4096));
    EXPECT_EQ(s.bufferSize(), 4096);
    ASSERT_TRUE(s.write(values.data() + 2500, OsiFileStream::kInt, 2500));
    // Besides going back to the start, this gives stdio the repositioning it needs between writing
    // and reading.
    ASSERT_TRUE(s.rewind());
    std::vector<int32_t> back(values.size());
    ASSERT_TRUE(s.read(back.data(), OsiFileStream::kInt, static_cast<int>(back.size())));
    EXPECT_EQ(back, values);
    EXPECT_TRUE(s.close());
    EXPECT_EQ(TempDir::readFile(path).size(), 20000u);
    // The buffer stays for the next file.
    EXPECT_EQ(s.bufferSize(), 4096);
}

// The flag asks for a length in front of the text. For a C string it also decides on the
// terminator: "abc" is 3 bare bytes without it, and with it a 4-byte length of 4, which counts the
// terminator, then the text and a zero. A string_ext keeps its terminator even without the length.
// The null pointer adds nothing, so the file holds 3 + 4 + 4 + 3 = 14 bytes.
TEST_F(OsiFileStreamTest, CStringWrites)
{
    const std::string path = dir.file("text.bin");
    {
        OsiFileStream s(path.c_str(), "wb");
        EXPECT_TRUE(s.write("abc", false));
        EXPECT_TRUE(s.write("abc", true));
        EXPECT_TRUE(s.write(string_ext<char>("de"), false));
        EXPECT_FALSE(s.write(static_cast<const char*>(nullptr), true));
    }
    EXPECT_EQ(TempDir::readFile(path), Bytes({'a', 'b', 'c', 4, 0, 0, 0, 'a', 'b', 'c', 0, 'd', 'e', 0}));

    // In append mode no seek can move the writes: the bytes are the same.
    {
        OsiFileStream s(path.c_str(), "ab");
        EXPECT_TRUE(s.write("xy", true));
    }
    Bytes all = TempDir::readFile(path);
    // The appended record is 7 bytes: a 4-byte length of 3, then x, y and the terminator.
    EXPECT_EQ(Bytes(all.end() - 7, all.end()), Bytes({3, 0, 0, 0, 'x', 'y', 0}));

    // A file that refuses the bytes.
    OsiFileStream full("/dev/full", "wb");
    ASSERT_TRUE(full.isOpen());
    // Linux lets /dev/full be opened but fails writes to it for lack of space. The text is larger
    // than a usual stdio buffer, so the failure shows in write itself and not just at close.
    std::string big(70000, 'q');
    EXPECT_FALSE(full.write(big.c_str(), true));
    EXPECT_FALSE(full.close());
}

// The whole run of delimiters after a line is eaten, so the empty line between "ab" and "cd" is
// not reported. The last line needs no newline; reading it runs into the end of the file. A
// further call fails and leaves the earlier text in line.
TEST_F(OsiFileStreamTest, ReadLine)
{
    const std::string path = dir.file("lines.txt");
    TempDir::writeText(path, "ab\n\ncd");
    OsiFileStream s(path.c_str(), "r");
    string_ext<char> line;
    EXPECT_TRUE(s.readLine(line, 256, '\n'));
    EXPECT_EQ(line, "ab");
    EXPECT_TRUE(s.readLine(line, 256, '\n'));
    EXPECT_EQ(line, "cd");
    EXPECT_TRUE(s.endOfFile());
    EXPECT_FALSE(s.readLine(line, 256, '\n'));
    EXPECT_EQ(line, "cd");
}

TEST_F(OsiFileStreamTest, ReadLineEdges)
{
    const std::string path = dir.file("fields.txt");
    // The calls below use this text up from left to right, each starting where the one before
    // stopped, so changing one call shifts the results of those that follow.
    TempDir::writeText(path, ",1, ,2345678;]x^y-z\n");
    OsiFileStream s(path.c_str(), "r");
    // The old text shows that a successful read of an empty field clears the line, unlike a failed
    // read at the end of the file.
    string_ext<char> line("stale");
    string_ext<char> run;
    // Standing on a delimiter: nothing read, the line is empty, the run eaten.
    EXPECT_TRUE(s.readLine(line, 256, ", ", &run));
    EXPECT_EQ(line, "");
    EXPECT_EQ(run, ",");
    EXPECT_TRUE(s.readLine(line, 256, ", ", &run));
    EXPECT_EQ(line, "1");
    EXPECT_EQ(run, ", ,");
    // A field longer than max is split.
    EXPECT_TRUE(s.readLine(line, 3, ", ", &run));
    EXPECT_EQ(line, "234");
    EXPECT_EQ(run, "");
    // Scanset characters are plain delimiters.
    EXPECT_TRUE(s.readLine(line, 256, ";]", &run));
    EXPECT_EQ(line, "5678");
    EXPECT_EQ(run, ";]");
    // In a scanf scanset a leading ^ would negate the set. Here it is an ordinary delimiter, so
    // the field stops after x and the run is the ^ itself.
    EXPECT_TRUE(s.readLine(line, 256, "^-", &run));
    EXPECT_EQ(line, "x");
    EXPECT_EQ(run, "^");
    // Without a run argument the delimiter is still consumed, so the next field begins at z.
    EXPECT_TRUE(s.readLine(line, 256, '-'));
    EXPECT_EQ(line, "y");
    EXPECT_TRUE(s.readLine(line, 256, '\n'));
    EXPECT_EQ(line, "z");
    EXPECT_FALSE(s.readLine(line, 256, '\n'));
    // Refused arguments.
    EXPECT_FALSE(s.readLine(line, 0, '\n'));
    // A maximum of zero or less and a null delimiter list are refused before the stream's state
    // matters.
    EXPECT_FALSE(s.readLine(line, -1, ",", nullptr));
    EXPECT_FALSE(s.readLine(line, 10, nullptr, nullptr));
}

// The flag of writeLine chooses "\r\n" over "\n". printf returns the number of characters written,
// 4 for "42-x", and -1 on a closed stream.
TEST_F(OsiFileStreamTest, LinesAndPrintf)
{
    const std::string path = dir.file("out.txt");
    {
        OsiFileStream s(path.c_str(), "w");
        EXPECT_TRUE(s.writeLine("one", false));
        EXPECT_TRUE(s.writeLine("two", true));
        EXPECT_EQ(s.printf("%d-%s", 42, "x"), 4);
    }
    const Bytes got = TempDir::readFile(path);
    EXPECT_EQ(std::string(got.begin(), got.end()), "one\ntwo\r\n42-x");
    OsiFileStream closed;
    EXPECT_FALSE(closed.writeLine("x", false));
    EXPECT_EQ(closed.printf("x"), -1);
}

// A dump is a title line, rows of up to eight bytes in hex with a space after each, and an empty
// line. Ten bytes therefore give one row of eight and one of two, and a null title leaves just its
// newline.
TEST_F(OsiFileStreamTest, HexDump)
{
    const std::string path = dir.file("dump.txt");
    char bytes[10];
    for (int i = 0; i < 10; ++i)
        bytes[i] = static_cast<char>(i);
    {
        OsiFileStream s(path.c_str(), "w");
        EXPECT_EQ(s.hexDump(bytes, 10, nullptr), 0);
        // The title may hold one %d, which receives the byte count, and %% becomes a single
        // percent sign.
        EXPECT_EQ(s.hexDump(bytes, 2, "%d bytes, 100%%"), 0);
        // A title that would read other arguments is written as it stands.
        EXPECT_EQ(s.hexDump(bytes + 8, 1, "%s%n"), 0);
        // A count of zero or null data returns 0 and writes nothing, not even the title, so "none"
        // does not appear in the expected text.
        EXPECT_EQ(s.hexDump(bytes, 0, "none"), 0);
        EXPECT_EQ(s.hexDump(nullptr, 4, "none"), 0);
    }
    const Bytes got = TempDir::readFile(path);
    EXPECT_EQ(std::string(got.begin(), got.end()),
              "\n00 01 02 03 04 05 06 07 \n08 09 \n\n"
              "2 bytes, 100%\n00 01 \n\n"
              "%s%n\n08 \n\n");
}

// With TMPDIR set, the file is created in that directory, readable and writable by its owner
// alone. Closing the stream deletes it.
TEST_F(OsiFileStreamTest, TemporaryFiles)
{
    ::setenv("TMPDIR", dir.path().c_str(), 1);
    OsiFileStream s;
    ASSERT_TRUE(s.openTemporary("w+b"));
    ::unsetenv("TMPDIR");
    const std::string name = s.fileName();
    EXPECT_EQ(name.rfind(dir.path() + "/", 0), 0u) << name;
    EXPECT_TRUE(s.isTemporary());
    struct stat st;
    ASSERT_EQ(::stat(name.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(s.write("data", true));
    EXPECT_TRUE(s.close());
    EXPECT_FALSE(TempDir::exists(name));

    // Reopening something else clears the temporary mark.
    ASSERT_TRUE(s.openTemporary("w+b"));
    const std::string second = s.fileName();
    const std::string kept = dir.file("kept.txt");
    ASSERT_TRUE(s.open(kept.c_str(), "w"));
    // Opening another file closes the temporary one first, and that close deletes it. The mark
    // must then be gone, or closing kept.txt would delete that too.
    EXPECT_FALSE(TempDir::exists(second));
    EXPECT_FALSE(s.isTemporary());
    EXPECT_TRUE(s.close());
    EXPECT_TRUE(TempDir::exists(kept));
    EXPECT_FALSE(s.openTemporary(nullptr));
}

TEST_F(OsiFileStreamTest, TemporaryFilesFromATemplate)
{
    const std::string templatePath = dir.file("x.dat");
    OsiFileStream s;
    std::srand(1234);
    ASSERT_TRUE(s.openTemporary("w+b", templatePath.c_str()));
    const std::string name = s.fileName();
    const std::string prefix = dir.file("x");
    ASSERT_EQ(name.rfind(prefix, 0), 0u) << name;
    // Five stands for at least one digit and the four characters of ".tmp"; it also keeps the
    // substr arithmetic below from wrapping around.
    ASSERT_GE(name.size(), prefix.size() + 5);
    EXPECT_EQ(name.substr(name.size() - 4), ".tmp");
    const std::string number = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    EXPECT_FALSE(number.empty());
    EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos) << number;
    EXPECT_TRUE(TempDir::exists(name));
    EXPECT_TRUE(s.close());
    EXPECT_FALSE(TempDir::exists(name));

    // The same numbers again, with the first name taken: that file is left
    // alone and the next number is used.
    TempDir::writeText(name, "someone else's");
    std::srand(1234);
    ASSERT_TRUE(s.openTemporary("w+b", templatePath.c_str()));
    EXPECT_NE(s.fileName(), name);
    EXPECT_TRUE(s.close());
    const Bytes kept = TempDir::readFile(name);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "someone else's");

    // A link planted under the next name is not followed.
    std::srand(1234);
    // The first number is skipped because the file of that name still exists from the step above,
    // so the second is the next candidate.
    std::rand();
    const int second = std::rand();
    const std::string planted = prefix + std::to_string(second) + ".tmp";
    const std::string victim = dir.file("victim.txt");
    TempDir::writeText(victim, "precious");
    // The link must count as a taken name. If it were followed, opening with "w+b" would empty
    // victim.txt.
    ASSERT_EQ(::symlink(victim.c_str(), planted.c_str()), 0);
    std::srand(1234);
    ASSERT_TRUE(s.openTemporary("w+b", templatePath.c_str()));
    EXPECT_NE(s.fileName(), planted);
    EXPECT_TRUE(s.close());
    const Bytes still = TempDir::readFile(victim);
    EXPECT_EQ(std::string(still.begin(), still.end()), "precious");

    EXPECT_FALSE(s.openTemporary("w+b", nullptr));
    // No number can succeed in a directory that does not exist, so the search for a free name has
    // to give up.
    EXPECT_FALSE(s.openTemporary("w+b", dir.file("missing/x.dat").c_str()));
}

TEST_F(OsiFileStreamTest, CopiesShareTheOpenFile)
{
    const std::string path = dir.file("shared.bin");
    OsiFileStream original(path.c_str(), "w+b");
    ASSERT_TRUE(original.bufferOfSize(2048));
    const int32_t one = 1;
    ASSERT_TRUE(original.write(&one, OsiFileStream::kInt, 1));
    ASSERT_TRUE(original.flush());
    {
        // A copy uses the same descriptor and buffer size but does not take over the file name.
        // Destroying it at the end of this scope must not close the file for the original.
        OsiFileStream copy(original);
        EXPECT_TRUE(copy.isOpen());
        EXPECT_TRUE(copy.fileName().empty());
        EXPECT_EQ(copy.descriptor(), original.descriptor());
        EXPECT_EQ(copy.bufferSize(), 2048);
        EXPECT_TRUE(copy.isShared());
        const int32_t two = 2;
        EXPECT_TRUE(copy.write(&two, OsiFileStream::kInt, 1));
    }
    // The descriptor is still open and the original still works.
    EXPECT_NE(::fcntl(original.descriptor(), F_GETFD), -1);
    const int32_t three = 3;
    EXPECT_TRUE(original.write(&three, OsiFileStream::kInt, 1));
    EXPECT_TRUE(original.close());
    // Three 4-byte values, one of them written through the copy, prove that both streams wrote one
    // after the other at a shared position.
    EXPECT_EQ(TempDir::readFile(path).size(), 12u);

    OsiFileStream closedCopy(original);
    EXPECT_FALSE(closedCopy.isOpen());
}

// close detaches the stream but leaves descriptor 1 open; otherwise the test program would lose
// its own output.
TEST_F(OsiFileStreamTest, StandardDevicesStayOpen)
{
    OsiFileStream out(kOsiStdOut, "w");
    ASSERT_TRUE(out.isOpen());
    EXPECT_EQ(out.descriptor(), 1);
    EXPECT_TRUE(out.fileName().empty());
    EXPECT_TRUE(out.isShared());
    EXPECT_TRUE(out.close());
    EXPECT_NE(::fcntl(1, F_GETFD), -1);
    EXPECT_EQ(out.descriptor(), -1);
}

TEST_F(OsiFileStreamTest, PositionsAndIndicators)
{
    const std::string path = dir.file("pos.bin");
    TempDir::writeText(path, "0123456789");
    OsiFileStream s(path.c_str(), "rb");
    EXPECT_EQ(s.length(), 10);
    EXPECT_EQ(s.tell(), 0);
    EXPECT_TRUE(s.seek(4));
    char buf[16] = {};
    // From offset 4 of 10 bytes only 6 remain, so a request for 16 comes back short. That sets the
    // end indicator, not the error one. The zeroed buffer supplies the terminator for the string
    // comparison.
    EXPECT_EQ(s.readSome(buf, 16), 6u);
    EXPECT_STREQ(buf, "456789");
    EXPECT_TRUE(s.endOfFile());
    EXPECT_FALSE(s.error());
    s.clearError();
    EXPECT_FALSE(s.endOfFile());
    EXPECT_TRUE(s.seek(-2, SEEK_END));
    EXPECT_EQ(s.tell(), 8);
    // Measuring the length must leave the position alone, so tell gives 8 before and after.
    EXPECT_EQ(s.length(), 10);
    EXPECT_EQ(s.tell(), 8);
    EXPECT_TRUE(s.rewind());
    EXPECT_EQ(s.tell(), 0);
    OsiFileStream closed;
    EXPECT_EQ(closed.tell(), -1);
    EXPECT_EQ(closed.length(), -1);
    // A closed stream reports its end, so a loop that reads until the end stops at once.
    EXPECT_TRUE(closed.endOfFile());
    EXPECT_FALSE(closed.seek(0));
}

} // namespace
