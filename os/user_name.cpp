// The login name of the user running the program, from the password database or else $USER.
#include "os/user_name.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace os {

std::string UserName() {
    // The password database knows the user even where the environment was
    // cleared (services, sudo); $USER covers users it does not list.
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name && *entry->pw_name) return entry->pw_name;
    if (const char* user = std::getenv("USER")) return user;
    return {};
}

}  // namespace os
