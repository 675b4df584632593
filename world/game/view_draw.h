#pragma once
// Drawing the objects of the view into the locked off-screen surface, in
// the layers the frame stacks them: what lies on the ground first, then
// whatever flies over it.

// Every treasure crate draws itself, wherever it lies.
void DrawTreasures();
// The view's cells row by row from the top, each row from the left: the
// cell's decoration, then, where the local player has explored the cell,
// the mine and the ground object on it.
void DrawGroundLayer();
// The flying object over every view cell, explored or not, in the same
// order.
void DrawAirLayer();
