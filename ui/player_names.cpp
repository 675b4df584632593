// The set-up screen's player names: the session's players, or, alone, the user's login name.
#include "ui/player_names.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "net/multi_session.h"
#include "os/gdi_text.h"
#include "os/user_name.h"
#include "world/record/game_setup.h"
#include "world/record/net_game.h"

namespace {

void SetName(int slot, const std::string& name) {
    auto& field = PlayerNames[static_cast<size_t>(slot)];
    field.fill('\0');
    std::memcpy(field.data(), name.data(), std::min(name.size(), field.size() - 1));
}

}  // namespace

void ReadPlayerNames() {
    for (auto& name : PlayerNames) name.fill('\0');
    // A session's players are named by the session.
    if (NetGame == 1) {
        ReadSessionNames();
        return;
    }
    // Names are texts of the game, in its code page.
    const std::string name = os::Utf8ToCp949(os::UserName());
    SetName(0, name.empty() || name.size() >= PlayerNameSize ? std::string("unknown") : name);
}
