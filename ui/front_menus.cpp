// The campaign menu and the game-type menu between the title and a game.
#include "ui/front_menus.h"

#include <array>

#include "ui/menu.h"
#include "world/record/stage.h"
#include "world/record/world.h"

// Shows two menus with FrontScreen and turns the index of the clicked label into a result code for
// the caller. The choice functions hold that mapping apart from the screen call. CampaignNation
// refers to the field in World, so setting it writes the record itself.
int32_t& CampaignNation = World.campaignNation;

namespace {

constexpr FrontScreenBoxes LockBoxes{"324764", "324764"};
constexpr int FirstCampaignStage = 1;
constexpr int SecondCampaignStage = 14;

}  // namespace

int CampaignMenuChoice(int clicked) {
    switch (clicked) {
        case 0:
            CampaignNation = 1;
            CurStage = FirstCampaignStage;
            return 13;
        case 1:
            CampaignNation = 2;
            CurStage = SecondCampaignStage;
            return 13;
        case 2: return 40;
        default: return 255;
    }
}

int CampaignMenu() {
    // The order matters: the position clicked, not the label number, selects the case in
    // CampaignMenuChoice.
    static constexpr std::array<int, 3> labels{1528, 1529, 1530};
    return CampaignMenuChoice(FrontScreen(labels, LockBoxes, nullptr));
}

int GameTypeMenuChoice(int clicked) { return clicked >= 0 && clicked <= 2 ? clicked : 255; }

int GameTypeMenu() {
    static constexpr std::array<int, 3> labels{1538, 1539, 1530};
    return GameTypeMenuChoice(FrontScreen(labels, LockBoxes, nullptr));
}
