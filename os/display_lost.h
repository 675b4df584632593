#pragma once
// Internal to os/.

namespace os {

// When the X server goes away the program ends at once with exit code 1.
void LeaveWhenTheDisplayIsLost();

}  // namespace os
