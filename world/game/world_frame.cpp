// The world's half of a logic frame: the weather, pools, an idle object looking round, the objects, a computer player.
#include "world/game/world_frame.h"

#include "world/ai/com_player.h"
#include "world/map/deco.h"
#include "world/map/weather.h"
#include "world/objects/char.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/record/random.h"
#include "world/record/world.h"

namespace {

// The idle object the frame's random number picks looks around.
void IdleLookAround() {
    const int id = FrameRandom % CharCapacity;
    _Char* object = CharAt(id);
    if (object != nullptr && object->action == ACTION_IDLE && object->HasFlag(CF_LOOKS_AROUND)) object->LookAround();
}

}  // namespace

void ActAllChars() {
    int position = 0;
    while (position < CharCapacity) {
        const int id = World.updateOrder[position];
        _Char* object = CharInUse(id);
        if (object == nullptr) {
            ++position;
            continue;
        }
        if (object->Act() == 0) {
            FreeChar(id);  // the later entries move down into this position
            continue;
        }
        ++position;
    }
}

void RunWorldFrame() {
    Storm();
    TickCraters();
    ActWhirlpools();
    World.miniMapOk = 0;  // a complete fire house of the local player sets it again
    IdleLookAround();
    ActAllChars();
    EndDecoFrames();
    MoveProjectiles();
    StepEffects();
    // Each computer player thinks on every eighth frame, after everything
    // else has moved.
    ThinkComPlayers(World.frame);
}
