// Scrolling the view in a game: the arrow keys and screen edges as directions, the cursor they show, the move.
#include "app/view_scroll.h"

#include <algorithm>

#include "platform/cursor.h"
#include "platform/display.h"
#include "platform/sprite_set.h"
#include "world/map/map_layers.h"
#include "world/record/screen_layout.h"
#include "world/record/world.h"

namespace {

// Pixels from the left or top edge, and from the right or bottom edge, that
// count as the edge.
constexpr int NearEdge = 1;
// On a 640 pixel wide screen, x from 636 to 639 counts as the right edge, and x of 0 or 1 as the
// left.
constexpr int FarEdge = 4;

struct Room {
    bool west, east, north, south;
};

// View positions are in map cells. With a map 100 wide and a view of 20, east stays open up to
// viewX 79; a map no larger than the view has no room that way.
Room RoomToScroll() {
    return {World.viewX > 0, World.viewX<MapWidth() - ViewWidth, World.viewY> 0,
            World.viewY < MapHeight() - ViewHeight};
}

// Corner: the request becomes both directions when either is open.
int Corner(int request, bool open, int directions, int shape, int blockedShape) {
    LatchCursorShape(open ? shape : blockedShape);
    // An open corner discards the directions the arrow keys asked for, while a blocked one lets
    // them through. One open axis is enough, since ScrollView stops the other at the map's edge.
    return open ? directions : request;
}

int Edge(int request, bool open, int direction, int shape, int blockedShape) {
    LatchCursorShape(open ? shape : blockedShape);
    // The keys' directions are kept: the up arrow with the mouse at the left edge gives 1 | 64 =
    // 65, a diagonal move.
    return open ? request | direction : request;
}

}  // namespace

int ArrowScrollRequest(bool right, bool left, bool down, bool up) {
    return (right ? SCROLL_EAST : 0) | (left ? SCROLL_WEST : 0) | (down ? SCROLL_SOUTH : 0) | (up ? SCROLL_NORTH : 0);
}

int EdgeScrollRequest(int request, int x, int y) {
    const Room room = RoomToScroll();
    const bool left = x <= NearEdge;
    const bool right = x >= ScreenWidth - FarEdge;
    const bool top = y <= NearEdge;
    const bool bottom = y >= ScreenHeight - FarEdge;
    // Corners come before edges because a corner point also passes both single-edge tests. Each
    // blocked cursor shape is its open shape plus 8.
    if (left && top) return Corner(request, room.west || room.north, SCROLL_NORTH | SCROLL_WEST, 5, 13);
    if (left && bottom) return Corner(request, room.west || room.south, SCROLL_SOUTH | SCROLL_WEST, 3, 11);
    if (right && top) return Corner(request, room.east || room.north, SCROLL_NORTH | SCROLL_EAST, 7, 15);
    if (right && bottom) return Corner(request, room.east || room.south, SCROLL_SOUTH | SCROLL_EAST, 9, 17);
    if (left) return Edge(request, room.west, SCROLL_WEST, 4, 12);
    if (right) return Edge(request, room.east, SCROLL_EAST, 8, 16);
    if (top) return Edge(request, room.north, SCROLL_NORTH, 6, 14);
    if (bottom) return Edge(request, room.south, SCROLL_SOUTH, 2, 10);
    return request;
}

void ScrollView(int request, int cells) {
    // Opposite arrow keys can both be set in a request; north then wins, even when the view is
    // already at the top.
    if (request & SCROLL_NORTH) {
        World.viewY = std::max(World.viewY - cells, 0);
    } else if ((request & SCROLL_SOUTH) && World.viewY < MapHeight() - ViewHeight) {
        World.viewY = ClampViewOrigin(World.viewY + cells, ViewHeight, MapHeight());
    }
    if (request & SCROLL_EAST) {
        // East has no room test of its own, so the limit here rests on ClampViewOrigin.
        World.viewX = ClampViewOrigin(World.viewX + cells, ViewWidth, MapWidth());
    } else if (request & SCROLL_WEST) {
        World.viewX = std::max(World.viewX - cells, 0);
    }
}
