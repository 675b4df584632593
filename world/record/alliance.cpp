// Whether two players are allied by the stage's alliance masks; a number outside the table is nobody's ally.
#include "world/record/alliance.h"

#include "world/record/stage.h"

// Players come from object owners and saved records: a number outside the
// table is nobody's ally.
int IsAllied(int a, int b) {
    if (a < 0 || a > 7 || b < 0 || b > 7) return 0;
    if (a == 0 || b == 0) return 1;
    return (Stage.players[b].allyMask & Stage.players[a].ownBit) != 0;
}
