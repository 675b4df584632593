#include <gtest/gtest.h>

#include <numeric>

#include "os/display.h"

namespace {

std::unique_ptr<os::Display> MemoryDisplay() {
    auto display = os::Display::Create(nullptr);
    EXPECT_TRUE(display->SetDisplayMode(640, 480, 8));
    return display;
}

TEST(Display, ModesAreTheThreeSizesAtBothDepths) {
    auto display = MemoryDisplay();
    EXPECT_EQ(display->EnumDisplayModes().size(), 6u);
    EXPECT_TRUE(display->SetDisplayMode(1024, 768, 16));
    EXPECT_EQ(display->CurrentMode(), (os::DisplayMode{1024, 768, 16}));
    EXPECT_FALSE(display->SetDisplayMode(1280, 1024, 8));
    EXPECT_FALSE(display->SetDisplayMode(640, 480, 24));
    EXPECT_EQ(display->CurrentMode(), (os::DisplayMode{1024, 768, 16}));
    auto primary = display->CreatePrimarySurface();
    EXPECT_EQ(primary->Width(), 1024);
    EXPECT_EQ(primary->Pitch(), 2048);
}

TEST(Display, PrimaryIsShownWhenUnlockedCopiedOntoFlippedOrRecoloured) {
    auto display = MemoryDisplay();
    auto primary = display->CreatePrimarySurface(1);
    auto off = display->CreateSurface(640, 480);
    std::array<os::PaletteEntry, 256> entries{};
    auto palette = display->CreatePalette(entries);
    uint32_t n = display->PresentCount();

    os::SurfaceView view;
    ASSERT_EQ(primary->Lock(view), os::SurfaceStatus::Ok);
    primary->Unlock();
    EXPECT_EQ(display->PresentCount(), ++n);
    primary->BltFast(0, 0, *off);
    EXPECT_EQ(display->PresentCount(), ++n);
    primary->SetPalette(palette.get());
    EXPECT_EQ(display->PresentCount(), ++n);
    palette->SetEntries(3, std::span(entries).first(2));
    EXPECT_EQ(display->PresentCount(), ++n);
    primary->BackBuffer()->Pixels()[0] = 42;
    EXPECT_EQ(primary->Flip(), os::SurfaceStatus::Ok);
    EXPECT_EQ(primary->Pixels()[0], 42);
    EXPECT_EQ(display->PresentCount(), ++n);

    // Drawing on an off-screen surface shows nothing.
    ASSERT_EQ(off->Lock(view), os::SurfaceStatus::Ok);
    off->Unlock();
    EXPECT_EQ(display->PresentCount(), n);
    EXPECT_EQ(off->Flip(), os::SurfaceStatus::Failed);

    // A palette outlives the primary it was attached to, and the other way round.
    primary.reset();
    palette->SetEntries(0, entries);
    EXPECT_EQ(display->PresentCount(), n);
}

TEST(Display, BltFastIsClippedToBothSurfaces) {
    auto display = MemoryDisplay();
    os::Surface src(nullptr, 4, 3, 8, false), dst(nullptr, 5, 4, 8, false, 8);
    std::iota(src.Pixels().begin(), src.Pixels().end(), uint8_t{1});
    std::fill(dst.Pixels().begin(), dst.Pixels().end(), uint8_t{0});
    os::Rect part{1, 0, 9, 2};  // runs past the source's right edge
    ASSERT_EQ(dst.BltFast(3, -1, src, &part), os::SurfaceStatus::Ok);
    // Source row 1, columns 1 and 2, lands on row 0 at columns 3 and 4.
    std::vector<uint8_t> row0(dst.Pixels().begin(), dst.Pixels().begin() + 8);
    EXPECT_EQ(row0, (std::vector<uint8_t>{0, 0, 0, 6, 7, 0, 0, 0}));
    EXPECT_TRUE(std::all_of(dst.Pixels().begin() + 8, dst.Pixels().end(), [](uint8_t v) { return v == 0; }));

    os::Surface wide(nullptr, 4, 3, 16, false);
    EXPECT_EQ(dst.BltFast(0, 0, wide), os::SurfaceStatus::Failed);

    // Whole rows of equal pitch, the top two left out as a shaking screen
    // does: the rest moves up and the bottom rows keep what they had.
    os::Surface picture(nullptr, 4, 5, 8, false), shown(nullptr, 4, 5, 8, false);
    std::iota(picture.Pixels().begin(), picture.Pixels().end(), uint8_t{1});
    std::fill(shown.Pixels().begin(), shown.Pixels().end(), uint8_t{99});
    os::Rect lower{0, 2, 4, 5};
    ASSERT_EQ(shown.BltFast(0, 0, picture, &lower), os::SurfaceStatus::Ok);
    std::vector<uint8_t> want(picture.Pixels().begin() + 8, picture.Pixels().end());
    want.resize(20, 99);
    EXPECT_EQ(std::vector<uint8_t>(shown.Pixels().begin(), shown.Pixels().end()), want);
}

TEST(Display, IndexedRowsConvertThroughTheTableAndKeepTheirPitches) {
    std::array<uint32_t, 256> table;
    for (int i = 0; i < 256; ++i) table[i] = 0xFF000000u | static_cast<uint32_t>(i * 3);
    // 11 wide: one block of eight and three singles per row.
    std::vector<uint8_t> src(2 * 16);
    std::iota(src.begin(), src.end(), uint8_t{0});
    std::vector<uint32_t> dst(2 * 12, 0);
    std::vector<uint64_t> pairs;
    os::BuildColourPairs(table, pairs);
    os::ConvertIndexedRows(src.data(), 16, 11, 2, pairs, dst.data(), 12);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 11; ++x) EXPECT_EQ(dst[y * 12 + x], table[y * 16 + x]) << x << "," << y;
        EXPECT_EQ(dst[y * 12 + 11], 0u);
    }
}

}  // namespace
