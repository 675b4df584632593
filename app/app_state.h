#pragma once
// What the program keeps between passes that no game record holds. It lasts
// for the program run; ResetAppState puts it back as it is at start-up.
#include <array>
#include <cstdint>
#include <memory>

#include "movie/avi_movie.h"
#include "ui/front_menus.h"
#include "ui/menu.h"
#include "ui/save_slot_menu.h"

struct AppState {
    // The game clock: the clock time of its last second, and of the frame
    // before the first.
    uint32_t clockReference = 0;
    uint32_t gameStartTime = 0;
    // Alternates over consecutive late frames, so every second one is drawn.
    int frameSkipToggle = 0;
    // F1-F8 held, by key.
    std::array<int32_t, 8> functionKeys{};
    // The movie playing, and which of them has started.
    std::unique_ptr<AviMovie> movie;
    bool logoStarted = false;
    bool storyStarted = false;  // the opening and the ending movie
    // When the last front-end screen pass ran.
    uint32_t lastFrontEndPass = 0;
    // The menus of the title screens. They read the pointer from the live
    // mouse, so tests put stand-ins here that give their results.
    int (*titleMenu)() = TitleMenu;
    int (*campaignMenu)() = CampaignMenu;
    int (*gameTypeMenu)() = GameTypeMenu;
    int (*saveSlotMenu)() = SaveSlotMenu;
};
extern AppState App;

void ResetAppState();
