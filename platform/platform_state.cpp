#include "platform/platform_state.h"

PlatformState Platform;

void ResetPlatformState() { Platform = PlatformState{}; }
