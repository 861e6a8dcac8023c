// The process environment and the time zone the library sets at load.
#include "cofileutil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Removes the variables a test sets, whatever it did.
class EnvironmentTest : public ::testing::Test
{
protected:
    // The environment belongs to the whole process, so a value left here would reach later tests.
    // Calling unsetenv on a name that is not set does no harm.
    void TearDown() override
    {
        for (const char* name : {"OSI_TEST_X", "OSI_TEST_A", "OSI_TEST_EMPTY", "OSI_TEST_UNSET"})
            unsetenv(name);
    }
    const OsiEnviroment environment{};
};

TEST_F(EnvironmentTest, SetThenGet)
{
    {
        // The string lives only in this inner block. Were the environment to point into its
        // buffer, the read below would use freed memory.
        const string_ext<char> value = "1";
        ASSERT_TRUE(environment.setVar(value, "OSI_TEST_X"));
    }
    string_ext<char> read;
    ASSERT_TRUE(environment.getVar(read, "OSI_TEST_X"));
    EXPECT_EQ(read, "1") << "the value outlives the string it came from";
    ASSERT_STREQ(std::getenv("OSI_TEST_X"), "1");

    ASSERT_TRUE(environment.setVar(string_ext<char>("two words"), "OSI_TEST_X"));
    ASSERT_TRUE(environment.getVar(read, "OSI_TEST_X"));
    EXPECT_EQ(read, "two words");

    ASSERT_TRUE(environment.setVar(string_ext<char>(), "OSI_TEST_EMPTY"));
    // The old content proves that getVar writes the empty value. Its true result is what tells a
    // variable set to nothing from one that is not set.
    read = "previous";
    ASSERT_TRUE(environment.getVar(read, "OSI_TEST_EMPTY")) << "set, to the empty string";
    EXPECT_TRUE(read.empty());
}

TEST_F(EnvironmentTest, GetOfAnUnsetVariableLeavesTheOutput)
{
    string_ext<char> read = "previous";
    EXPECT_FALSE(environment.getVar(read, "OSI_TEST_UNSET"));
    EXPECT_FALSE(environment.getVar(read, nullptr));
    EXPECT_EQ(read, "previous");
}

TEST_F(EnvironmentTest, RefusesNamesThatWouldSetAnotherVariable)
{
    EXPECT_FALSE(environment.setVar(string_ext<char>("v"), nullptr));
    EXPECT_FALSE(environment.setVar(string_ext<char>("v"), ""));
    // The environment stores entries as NAME=value, so this name would define OSI_TEST_A with a
    // value starting with B. That is why OSI_TEST_A is looked up afterwards.
    EXPECT_FALSE(environment.setVar(string_ext<char>("v"), "OSI_TEST_A=B"));
    EXPECT_EQ(std::getenv("OSI_TEST_A"), nullptr);
}

TEST(TimeZone, IsEmptyOnceTheLibraryIsLoaded)
{
    // This variable holds the result of the reset done at load, with 0 for success.
    EXPECT_EQ(ResetTimeZoneResult, 0);
    const char* tz = std::getenv("TZ");
    ASSERT_NE(tz, nullptr);
    EXPECT_STREQ(tz, "");
}

TEST(TimeZone, ResetEmptiesAnyZone)
{
    // TZ is already empty after loading, so a real zone is set first; otherwise a reset that did
    // nothing would pass.
    ASSERT_EQ(setenv("TZ", "Europe/Paris", 1), 0);
    EXPECT_EQ(reset_time_zone(), 0);
    const char* tz = std::getenv("TZ");
    ASSERT_NE(tz, nullptr);
    EXPECT_STREQ(tz, "");
}

} // namespace
