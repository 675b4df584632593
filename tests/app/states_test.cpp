#include <gtest/gtest.h>

#include "app/main.h"
#include "app/states.h"
#include "platform/palette.h"
#include "tests/support/fixtures.h"

using testing_support::ResetDisplayGlobals;

namespace {

class States : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::OpenMemoryScreen();
        lpDDPal = SetSurfacePalette(lpDD.get(), lpDDSPrimary.get(), CurPalette);
    }
    void TearDown() override {
        CurState = ST_LOGO_MOVIE;
        FadeNextState = ST_TITLE;
        CurPalette.fill(0);
        ResetDisplayGlobals();
        os::ClearMessageQueue();
    }
};

TEST_F(States, AFadeDarkensToBlackInOnePassThenEntersItsState) {
    for (size_t i = 0; i < CurPalette.size(); ++i) CurPalette[i] = static_cast<uint8_t>(i % 64);
    std::fill(lpDDSPrimary->Pixels().begin(), lpDDSPrimary->Pixels().end(), uint8_t{5});
    std::fill(lpDDSOff2->Pixels().begin(), lpDDSOff2->Pixels().end(), uint8_t{5});
    uint32_t presents = lpDD->PresentCount();
    FadeTo(ST_QUIT);
    EXPECT_EQ(CurState, ST_FADE);
    RunState();
    EXPECT_EQ(CurState, ST_QUIT);
    EXPECT_TRUE(std::all_of(CurPalette.begin(), CurPalette.end(), [](uint8_t c) { return c == 0; }));
    EXPECT_EQ(lpDDPal->Entries()[21].red, 0);
    // Every round was shown: the picture darkens visibly rather than jumping.
    EXPECT_GE(lpDD->PresentCount() - presents, 256u);
    EXPECT_EQ(lpDDSPrimary->Pixels()[1000], 0);
    EXPECT_EQ(lpDDSOff2->Pixels()[1000], 0);
}

TEST_F(States, QuitAsksTheWindowToCloseOnEveryPassUntilItIsGone) {
    MainWnd = os::Window::Create({"QEL+", nullptr, true});
    CurState = ST_QUIT;
    RunState();
    RunState();
    int closes = 0;
    os::WindowMessage m;
    while (os::PeekMessage(m, true))
        if (m.message == os::Msg::Close) {
            ++closes;
            os::DispatchMessage(m);  // the default handling destroys the window
        }
    EXPECT_EQ(closes, 2);
    EXPECT_TRUE(MainWnd->Destroyed());
    RunState();
    EXPECT_FALSE(os::PeekMessage(m, false));
    MainWnd.reset();
}

}  // namespace
