// What the interface keeps between passes that no game record holds, and its reset to how it is at start-up.
#include "ui/ui_state.h"

UiState Ui;

void ResetUiState() { Ui = UiState{}; }
