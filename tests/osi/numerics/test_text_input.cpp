#include "cotextinput.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using kwtest::TempDir;

class TextInput : public ::testing::Test
{
protected:
    TempDir dir;
    int files = 0;

    std::string fixture(const std::string& content)
    {
        const std::string path = dir.file("input" + std::to_string(files++) + ".txt");
        TempDir::writeText(path, content);
        return path;
    }

    // Every number the reader gives until the end of the file or an error
    // (at most 100).
    static std::vector<double> readAll(OsiTextInput& in)
    {
        std::vector<double> values;
        for (int i = 0; i < 100 && !in.endOfFile() && !in.error(); ++i) {
            const double v = in.read();
            if (in.valueRead())
                values.push_back(v);
        }
        return values;
    }
};

TEST_F(TextInput, Formats)
{
    struct Case {
        const char* format;
        std::string content;
        std::vector<double> values;
    };
    const Case cases[] = {
        {"d,dn", "1,2\n3,4\n5,6\n", {1, 2, 3, 4, 5, 6}},
        {"D,DN", "1,2\n3,4\n", {1, 2, 3, 4}},
        {"d,dn", "1,2\r\n3,4\r\n", {1, 2, 3, 4}},
        {"d,dn", "1,2\n3,4", {1, 2, 3, 4}},
        {"d,dn", "1,2\n\n\n3,4\n", {1, 2, 3, 4}},
        {"ddd", "123456", {123, 456}},
        {"ddd", "123456\n", {123, 456}},
        {"dx", "1a2b", {1, 2}},
        {"d n", "1 9 9\n2 8\n", {1, 2}},
        {"dt", "1\t\t2\t3", {1, 2, 3}},
        {"d,", "1,,2,,,3", {1, 2, 3}},
        {"d,", "-1.5e3,+2.25,  7  ,0x10", {-1500, 2.25, 7, 16}},
        {"xxd,", "ab1,cd2,", {1, 2}},
        {"nd,dn", "header line\n1,2\n3,4\n", {1, 2}},
        {"d ", "1 2 3 4", {1, 2, 3, 4}},
        // The second d is followed by the end of the format: a field of one
        // character.
        {"d d", "1 23 4", {1, 2, 3, 4}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.format) + " on \"" + k.content + "\"");
        OsiTextInput in;
        ASSERT_TRUE(in.open(fixture(k.content).c_str(), k.format));
        EXPECT_EQ(readAll(in), k.values);
        EXPECT_FALSE(in.error()) << in.errorMessage();
        EXPECT_TRUE(in.endOfFile());
    }
}

TEST_F(TextInput, LinesAndColumns)
{
    OsiTextInput in;
    ASSERT_TRUE(in.open(fixture("1,2\n3,4\n5,6\n").c_str(), "d,dn"));
    EXPECT_EQ(in.line(), 1);
    EXPECT_EQ(in.column(), 1);
    EXPECT_EQ(in.read(), 1.0);
    EXPECT_EQ(in.column(), 3);
    EXPECT_EQ(in.read(), 2.0);
    EXPECT_EQ(in.line(), 2);
    EXPECT_EQ(in.column(), 1);
    EXPECT_FALSE(in.endOfFile());
    EXPECT_EQ(in.read(), 3.0);
    EXPECT_EQ(in.read(), 4.0);
    EXPECT_EQ(in.line(), 3);
    EXPECT_EQ(in.read(), 5.0);
    EXPECT_FALSE(in.endOfFile());
    EXPECT_EQ(in.read(), 6.0);
    // The end of the file comes with the read that takes the last number.
    EXPECT_TRUE(in.endOfFile());
    EXPECT_EQ(in.read(), 0.0);
    EXPECT_FALSE(in.valueRead());
    EXPECT_EQ(in.fileSize(), 12);

    // A fixed-width file ends with its last field too.
    OsiTextInput fixed;
    ASSERT_TRUE(fixed.open(fixture("123456").c_str(), "ddd"));
    EXPECT_EQ(fixed.read(), 123.0);
    EXPECT_FALSE(fixed.endOfFile());
    EXPECT_EQ(fixed.column(), 4);
    EXPECT_EQ(fixed.read(), 456.0);
    EXPECT_TRUE(fixed.endOfFile());
}

TEST_F(TextInput, LongFieldsAndRuns)
{
    // A field ended by a character holds at most 256 of them: the rest of a
    // longer one is the next field.
    const std::string ones(300, '1');
    OsiTextInput in;
    ASSERT_TRUE(in.open(fixture(ones + ",5").c_str(), "d,"));
    EXPECT_DOUBLE_EQ(in.read(), std::stod(std::string(256, '1')));
    EXPECT_DOUBLE_EQ(in.read(), std::stod(std::string(44, '1')));
    EXPECT_EQ(in.read(), 5.0);
    EXPECT_TRUE(in.endOfFile());

    // A run of more than 256 d letters reads 256 characters, then the rest
    // of the run is a field of its own.
    OsiTextInput fixed;
    ASSERT_TRUE(fixed.open(fixture("1" + std::string(299, '0')).c_str(), std::string(300, 'd').c_str()));
    EXPECT_DOUBLE_EQ(fixed.read(), 1e255);
    EXPECT_EQ(fixed.read(), 0.0);
    EXPECT_TRUE(fixed.valueRead());
    EXPECT_TRUE(fixed.endOfFile());

    // Skips reach however far: a line of 1000 characters, 600 commas.
    OsiTextInput skip;
    ASSERT_TRUE(skip.open(fixture(std::string(1000, 'x') + "\n7" + std::string(600, ',') + "8\n").c_str(), "d,"));
    EXPECT_TRUE(skip.skipLines(1));
    EXPECT_EQ(skip.line(), 2);
    EXPECT_EQ(skip.read(), 7.0);
    EXPECT_EQ(skip.column(), 602);
    EXPECT_EQ(skip.read(), 8.0);
}

TEST_F(TextInput, ConversionErrors)
{
    OsiTextInput in;
    ASSERT_TRUE(in.open(fixture("1,abc,3").c_str(), "d,"));
    EXPECT_EQ(in.read(), 1.0);
    EXPECT_EQ(in.read(), 0.0);
    EXPECT_TRUE(in.error());
    EXPECT_FALSE(in.valueRead());
    EXPECT_EQ(in.errorMessage(), "ERROR : Cannot convert data \"abc\"\nat line 1, column 6");
    EXPECT_EQ(in.read(), 0.0);
    EXPECT_EQ(in.read(), 0.0);
    EXPECT_FALSE(in.valueRead());
    const OsiTextInputRange r = in.range();
    EXPECT_EQ(r.count, 0);

    OsiTextInput second;
    ASSERT_TRUE(second.open(fixture("1,2\n3,%s\n").c_str(), "d,dn"));
    EXPECT_EQ(readAll(second), (std::vector<double>{1, 2, 3}));
    EXPECT_TRUE(second.error());
    EXPECT_EQ(second.errorMessage(), "ERROR : Cannot convert data \"%s\"\nat line 2, column 5");

    // The error stays across open and reset; only a new reader is clean.
    ASSERT_TRUE(second.open(fixture("1,2\n").c_str(), "d,dn"));
    EXPECT_TRUE(second.errorMessage().empty());
    EXPECT_EQ(second.read(), 0.0);
    EXPECT_TRUE(second.reset());
    EXPECT_TRUE(second.error());
    EXPECT_EQ(second.read(), 0.0);
}

TEST_F(TextInput, Range)
{
    for (const auto& k : {std::pair<const char*, const char*>{"d,", "3,-1,7"},
                          {"d,", "3,-1,7\n"},
                          {"dd", "03-107"},
                          {"dd", "03-107\n"}}) {
        SCOPED_TRACE(std::string(k.first) + " on " + k.second);
        OsiTextInput in;
        ASSERT_TRUE(in.open(fixture(k.second).c_str(), k.first));
        const OsiTextInputRange r = in.range();
        EXPECT_EQ(r.maximum, 7.0);
        EXPECT_EQ(r.minimum, -1.0);
        EXPECT_EQ(r.sum, 9.0);
        EXPECT_EQ(r.count, 3);
        EXPECT_DOUBLE_EQ(r.mean(), 3.0);
        // Back at the start.
        EXPECT_FALSE(in.endOfFile());
        EXPECT_EQ(in.read(), 3.0);
    }

    // From the current position on; line and column stay.
    OsiTextInput in;
    ASSERT_TRUE(in.open(fixture("5,6\n-2,9\n").c_str(), "d,dn"));
    in.read();
    in.read();
    const OsiTextInputRange r = in.range();
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.maximum, 9.0);
    EXPECT_EQ(r.minimum, -2.0);
    EXPECT_EQ(in.line(), 3);

    OsiTextInput none;
    const OsiTextInputRange empty = none.range();
    EXPECT_EQ(empty.count, 0);
    EXPECT_EQ(empty.maximum, 0.0);
}

TEST_F(TextInput, StateSkipAndReset)
{
    OsiTextInput in;
    ASSERT_TRUE(in.open(fixture("1,2\n3,4\n5,6\n7,8\n").c_str(), "d,dn"));
    EXPECT_EQ(in.read(), 1.0);
    EXPECT_EQ(in.read(), 2.0);
    const OsiTextInputState saved = in.getState();
    EXPECT_EQ(saved.filePosition, 4);
    EXPECT_EQ(in.read(), 3.0);
    EXPECT_EQ(in.read(), 4.0);
    EXPECT_EQ(in.setState(saved), 0);
    EXPECT_EQ(in.read(), 3.0);

    // Mid-record too: the format position comes back.
    const OsiTextInputState mid = in.getState();
    EXPECT_EQ(mid.formatPosition, 2);
    EXPECT_EQ(in.read(), 4.0);
    in.setState(mid);
    EXPECT_EQ(in.read(), 4.0);

    EXPECT_TRUE(in.skipLines(1));
    EXPECT_EQ(in.read(), 7.0);
    EXPECT_TRUE(in.skipLines(0));
    EXPECT_TRUE(in.skipLines(-3));
    EXPECT_EQ(in.read(), 8.0);
    EXPECT_TRUE(in.skipLines(1000));
    EXPECT_TRUE(in.endOfFile());

    EXPECT_TRUE(in.reset());
    EXPECT_EQ(in.line(), 1);
    EXPECT_EQ(in.column(), 1);
    EXPECT_FALSE(in.endOfFile());
    EXPECT_EQ(in.read(), 1.0);
    EXPECT_EQ(in.read(), 2.0);
    EXPECT_TRUE(in.skipLines(2));
    EXPECT_EQ(in.line(), 4);
    EXPECT_EQ(in.read(), 7.0);
    // Skipping does not move the format: mid-record, the rest of the record
    // applies to the next line.
    EXPECT_TRUE(in.reset());
    EXPECT_EQ(in.read(), 1.0);
    EXPECT_TRUE(in.skipLines(1));
    EXPECT_EQ(in.read(), 3.0);  // the d before the n: all of "3,4"

    // Out-of-range saved positions are brought into range.
    OsiTextInputState odd;
    odd.formatPosition = 99;
    odd.pendingSkips = -4;
    odd.filePosition = 0;
    EXPECT_EQ(in.setState(odd), 0);
    EXPECT_EQ(in.read(), 1.0);
}

TEST_F(TextInput, WithoutAFile)
{
    OsiTextInput in;
    EXPECT_TRUE(in.endOfFile());
    EXPECT_FALSE(in.error());
    EXPECT_EQ(in.read(), 0.0);
    EXPECT_FALSE(in.skipLines(1));
    EXPECT_EQ(in.getState().filePosition, -1);
    EXPECT_TRUE(in.reset());
    EXPECT_TRUE(in.endOfFile());
    OsiTextInputState s;
    s.pendingSkips = 3;
    EXPECT_EQ(in.setState(s), 3);
    EXPECT_EQ(in.read(), 0.0);
}

TEST_F(TextInput, OpenFailures)
{
    const std::string good = fixture("1,2\n");
    OsiTextInput in;
    ASSERT_TRUE(in.open(good.c_str(), "d,"));
    EXPECT_EQ(in.fileName(), good);
    EXPECT_EQ(in.format(), "d,");

    // Formats with no step that reaches the file are refused: reading them
    // would never end.
    for (const char* format : {"", "x", "xyz!", "0123456789"}) {
        SCOPED_TRACE(format);
        EXPECT_FALSE(in.open(good.c_str(), format));
        EXPECT_TRUE(in.endOfFile());
        EXPECT_EQ(in.read(), 0.0);
    }
    EXPECT_FALSE(in.open(nullptr, "d,"));
    EXPECT_FALSE(in.open(good.c_str(), nullptr));
    EXPECT_FALSE(in.open(dir.file("missing.txt").c_str(), "d,"));
    EXPECT_TRUE(in.endOfFile());
    EXPECT_EQ(in.read(), 0.0);

    // Opening again closes the earlier file and starts afresh.
    ASSERT_TRUE(in.open(good.c_str(), "d,"));
    EXPECT_EQ(in.read(), 1.0);
    ASSERT_TRUE(in.open(fixture("9,8").c_str(), "d,"));
    EXPECT_EQ(in.read(), 9.0);
}

TEST(OsiTextInputRange, Operations)
{
    const OsiTextInputRange r(2, 5, 0, 0);
    EXPECT_EQ(r.maximum, 5.0);
    EXPECT_EQ(r.minimum, 2.0);
    const OsiTextInputRange swapped(5, 2, 1.5, 4);
    EXPECT_EQ(swapped.maximum, 5.0);
    EXPECT_EQ(swapped.minimum, 2.0);
    EXPECT_EQ(swapped.sum, 1.5);
    EXPECT_EQ(swapped.count, 4);

    OsiTextInputRange empty;
    EXPECT_EQ(empty.mean(), 0.0);
    EXPECT_EQ(OsiTextInputRange(3, -8, 0, 0).absoluteMaximum(), 8.0);
    EXPECT_EQ(OsiTextInputRange(9, -8, 0, 0).absoluteMaximum(), 9.0);

    OsiTextInputRange grow;
    grow.addToRange(4.0);
    grow.addToRange(-3.0);
    grow.addToRange(1.0);
    EXPECT_EQ(grow.maximum, 4.0);
    EXPECT_EQ(grow.minimum, -3.0);
    EXPECT_EQ(grow.sum, 2.0);
    EXPECT_EQ(grow.count, 3);
    const OsiTextInputRange copy(grow);
    EXPECT_EQ(copy.count, 3);
    EXPECT_DOUBLE_EQ(copy.mean(), 2.0 / 3.0);
}

} // namespace
