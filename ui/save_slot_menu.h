#pragma once
// The slot screen that serves saving and loading alike: seven rows, each a
// save's stage, campaign and date or the empty-slot text, over the picture
// of the game (or a black one from the title), with OK and cancel.

// The seven headers from the save files: a file that cannot be read, is no
// regular file or is shorter than a header is an empty slot. Temporary files
// that saves killed halfway left beside the slots are removed first.
void ReadSaveHeaders();

// One pass: 0-6 the slot chosen with OK, -2 cancel, -1 nothing yet.
int SaveSlotMenu();

// The row chosen, which stays between visits.
int ChosenSaveSlot();
