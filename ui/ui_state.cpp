#include "ui/ui_state.h"

UiState Ui;

void ResetUiState() { Ui = UiState{}; }
