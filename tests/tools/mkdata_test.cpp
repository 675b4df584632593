#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// The build writes the demo data set next to the tests.
TEST(DemoData, TheBuildWroteTheDataFolder) {
    EXPECT_TRUE(std::filesystem::is_directory(TOVAN_DATA_DIR)) << TOVAN_DATA_DIR;
}

}  // namespace
