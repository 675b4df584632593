#include "os/user_name.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace os {
namespace {

// The password database names the user even when $USER says otherwise (a
// shell after su, a service with a stale environment).
TEST(UserName, PrefersThePasswordDatabaseToTheEnvironment) {
    const passwd* entry = getpwuid(geteuid());
    if (!entry) GTEST_SKIP() << "this user has no password entry";
    const char* old = std::getenv("USER");
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("USER", "someone-else", 1);
    EXPECT_EQ(UserName(), entry->pw_name);
    if (saved)
        setenv("USER", saved->c_str(), 1);
    else
        unsetenv("USER");
}

}  // namespace
}  // namespace os
