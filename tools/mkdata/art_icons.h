#pragma once
// The command buttons' icons, 32 x 32 button faces in SPR_FIRE 183-286.
#include "tools/mkdata/sprite_writer.h"

namespace tools {

void PutCommandIcons(SpriteSetBuilder& set);

}  // namespace tools
