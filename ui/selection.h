#pragma once
// Turning what the player points at into selections and commands. Nothing
// here changes an object's orders: every command becomes a record in the
// command queue, so every machine of a network game runs it at one frame.
#include <cstdint>

// What lies under the pointer (screen pixel x, y) at the hover cell: the
// object (HoverChar), its tooltip, what the grid offers (PanelAbilities)
// and the cursor context.
void UpdateHover(int x, int y);
// Nothing under the pointer: no object, no abilities, no context.
void ClearHover();

// What an armed command waits for on the map (World.CursorMode).
constexpr int32_t TargetCursor = 1;  // an object or a cell
constexpr int32_t SiteCursor = 3;    // a building site

// Two corners of a box, in either order, both inside it.
struct BoxCorners {
    int x1, y1, x2, y2;
};
// Where a dragged box or a click (both corners the click point) picks: in map
// cells, and in map pixels for the objects' own hit tests.
struct PickBox {
    BoxCorners cells;
    BoxCorners pixels;
};

// Picks objects in the box. A second click on an own object within 300 ms
// picks its kind and nation in the whole view instead.
void SelectInBox(const PickBox& box);

// A command button was released: `building` 0 for the grid (the selection),
// else the pinned building alone.
void IssueCommand(int code, int building);
// The target of the armed command: a cell, or for codes 6 and 7 an object
// id in x and 0 in y.
void IssueTargetCommand(int code, int x, int y);
// A click on the map with a selection: 1 when it became a command instead
// of a selection.
int IssueDefaultCommand();
