// A player's money spent and added within the 32-bit range, and the local player's money drawn on the screen.
#include "world/objects/money.h"

#include <cstdint>

#include "world/objects/rules.h"
#include "world/record/saturate.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

// Players come from object owners and saved records.
int32_t* MoneyOf(int player) {
    if (player < 0 || player >= PlayerCount) return nullptr;
    return &Stage.players[player].money;
}

}  // namespace

int SpendMoney(int player, int amount) {
    int32_t* money = MoneyOf(player);
    if (!money || *money < amount) return 0;
    *money = Saturate(int64_t{*money} - amount);
    return 1;
}

int AddMoney(int player, int amount) {
    int32_t* money = MoneyOf(player);
    if (!money) return 0;
    *money = Saturate(int64_t{*money} + amount);
    return 1;
}

void DrawMoney() {
    if (const int32_t* money = MoneyOf(World.localPlayer)) DrawNumber(35, 17, *money);
}
