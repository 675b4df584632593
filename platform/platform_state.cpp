// What the platform keeps between calls that no game record holds, and its reset to how it is at start-up.
#include "platform/platform_state.h"

PlatformState Platform;

void ResetPlatformState() { Platform = PlatformState{}; }
