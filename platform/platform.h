#pragma once
// What other folders use of the graphics and shell library.
#include "platform/colour_tables.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/palette.h"
#include "platform/sprite_blit.h"
#include "platform/sprite_set.h"
