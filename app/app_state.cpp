// What the program keeps between passes that no game record holds, and its reset to how it is at start-up.
#include "app/app_state.h"

AppState App;

void ResetAppState() { App = AppState{}; }
