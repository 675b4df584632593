#pragma once
// Direction codes from one point towards another. Rows grow southward.

// The Facing from (x1, y1) towards (x2, y2): north 1, east 4, south 16,
// west 64 or the sum of two for a diagonal. One axis alone when its
// difference is at least three times the other's; equal points face south.
int GetDirection8(int x1, int y1, int x2, int y2);

// The direction from (x1, y1) towards (x2, y2) in sixteenths for projectile
// pictures: 0 south, running clockwise on the screen, 4 west, 8 north,
// 12 east.
int GetDirection16(int x1, int y1, int x2, int y2);
