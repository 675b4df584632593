#pragma once
#include <string>

namespace os {

// The login name of the user running the program; empty when unknown.
std::string UserName();

}  // namespace os
