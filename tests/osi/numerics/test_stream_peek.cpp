/*
 * Checks that peeking at a file stream returns the next byte without moving the position, and
 * gives EOF when no file is open.
 */
#include "cofilestream.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace {

TEST(OsiFileStreamPeek, LooksAtTheNextByteWithoutTakingIt)
{
    kwtest::TempDir dir;
    const std::string path = dir.file("peek.txt");
    kwtest::TempDir::writeText(path, "ab");
    OsiFileStream s;
    EXPECT_EQ(s.peek(), EOF);
    ASSERT_TRUE(s.open(path.c_str(), "r"));
    EXPECT_EQ(s.peek(), 'a');
    EXPECT_EQ(s.peek(), 'a');
    EXPECT_EQ(s.tell(), 0);
    char c = 0;
    ASSERT_EQ(s.readSome(&c, 1), 1u);
    EXPECT_EQ(c, 'a');
    EXPECT_EQ(s.peek(), 'b');
    EXPECT_EQ(s.tell(), 1);
    ASSERT_EQ(s.readSome(&c, 1), 1u);
    // Reading the last byte does not yet report the end; the peek that finds nothing does.
    EXPECT_FALSE(s.endOfFile());
    EXPECT_EQ(s.peek(), EOF);
    EXPECT_TRUE(s.endOfFile());
    EXPECT_EQ(s.tell(), 2);
}

} // namespace
