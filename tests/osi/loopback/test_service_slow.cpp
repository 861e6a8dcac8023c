// A provider program that does not exist: the host tries for about 30
// seconds before it gives up, so this runs apart from the quick tests.

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "service_fixture.h"

namespace {

using ::testing::HasSubstr;

TEST_F(ServiceTest, MissingProviderFailsAfterAllTriesAndIsReaped)
{
    const std::string path = "/nonexistent/osi provider";
    TestService service;
    ::testing::internal::CaptureStdout();
    const bool opened = service.open(path.c_str(), false);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(opened);
    EXPECT_THAT(out, HasSubstr("Connecting to " + path + " Address: 127.0.0.1 port: "));
    EXPECT_THAT(out, HasSubstr(path + " Failed to connect.\n"));
    EXPECT_FALSE(service.isConnected());
    EXPECT_EQ(-1, service.provider());
    EXPECT_EQ(-1, service.socketFd());
}

} // namespace
