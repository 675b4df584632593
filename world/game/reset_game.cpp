// The reset of every game record, pool and table before a new game or a load from the title.
#include "world/game/reset_game.h"

#include "platform/mouse_queue.h"
#include "world/ai/com_player.h"
#include "world/map/deco.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/record/chat_record.h"
#include "world/record/frame_input.h"
#include "world/record/game_options.h"
#include "world/record/net_game.h"
#include "world/record/random.h"
#include "world/record/record_state.h"
#include "world/record/status_line.h"
#include "world/record/world.h"

int ResetGame() {
    World.Reset();
    ClearDecoFlags();  // the decorations' flags go with the world record
    ClearChat();
    ClearChatHistory();
    ClearMouseQueue();
    ClearComPlayers();
    WorldRecord.previousFrameRandom = 0;
    FrameRandom = 0;
    ResetRandom();
    if (NetGame == 1) AutoAttackBuildings = 0;  // every machine plays with one setting
    ResetStatusLine();
    ClearCharTable();
    ClearKindPools();
    DeleteAllDecos();
    EventMouseX = MouseX;
    EventMouseY = MouseY;
    return 1;
}
