// The pools of the kinds at a game reset.
#include "kinds/shots/craters.h"
#include "kinds/shots/effects.h"
#include "world/objects/char_factory.h"

// The craters keep their records (a load brings its own); projectiles and
// effects are not saved, so what is left of them goes.
void ClearKindPools() {
    CraterPool.used.fill(0);
    DeleteAllProjectiles();
    DeleteAllEffects();
}
