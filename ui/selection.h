#pragma once
// Turning what the player points at into selections and commands. Nothing
// here changes an object's orders: every command becomes a record in the
// command queue, so every machine of a network game runs it at one frame.

// What lies under the pointer (screen pixel x, y) at the hover cell: the
// object (HoverChar), its tooltip, what the grid offers (PanelAbilities)
// and the cursor context.
void UpdateHover(int x, int y);
// Nothing under the pointer: no object, no abilities, no context.
void ClearHover();

// Picks objects by a dragged box or a click (both corners the click point):
// the box in map cells and in map pixels. A second click on an own object
// within 300 ms picks its kind and nation in the whole view.
void SelectInBox(int cellX1, int cellY1, int cellX2, int cellY2, int pixelX1, int pixelY1, int pixelX2, int pixelY2);

// A command button was released: `building` 0 for the grid (the selection),
// else the pinned building alone.
void IssueCommand(int code, int building);
// The target of the armed command: a cell, or for codes 6 and 7 an object
// id in x and 0 in y.
void IssueTargetCommand(int code, int x, int y);
// A click on the map with a selection: 1 when it became a command instead
// of a selection.
int IssueDefaultCommand();
