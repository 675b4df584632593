#pragma once
// The local player's control groups: ten saved selections, keyed 1-9 and 0,
// and clearing the selection. Per machine, like the selection itself.

// Every selected object leaves the selection; targeting ends and the panel
// empties. Nothing when nothing is selected.
void DeselectAll();

// Group n (1-10) := the objects of the selection, each taken out of every
// other group.
void AssignGroup(int n);
// The selection := the group's live objects of the local player that are on
// the map, with the group's voice when there were any; the rest leave the
// group.
void SelectGroup(int n);
// The view centred on the mean cell of those objects.
void CenterOnGroup(int n);

// The digit keys held now, by group: held[n - 1] for group n (key 0 is
// group 10). With Ctrl and a selection they assign (the first of 1-2, then
// the first of 3-0), with Alt they centre, else they select.
void GroupKeys(const bool (&held)[10], bool ctrl, bool alt);
// GroupKeys with the keys as they are held now.
void GameGroupKeys();
