/*
 * Runs two decisions over tables of cases: which present path to take, and whether a renderer
 * string names a software rasteriser. Both work on plain values, so no window or display is
 * needed.
 */
#include <gtest/gtest.h>

#include <array>

#include "os/present_path.h"

namespace os {
namespace {

// A named driver outweighs the flag both ways: "software" gives Software though driverGl is true,
// and "opengl" gives Accelerated though it is false. Case does not matter.
TEST(PresentPath, TheUsersRenderDriverWinsOverWhatTheDisplayOffers) {
    struct Case {
        std::string_view renderDriver;
        bool driverGl;
        PresentPath want;
    };
    for (auto [driver, driverGl, want] : std::to_array<Case>({
             {"", true, PresentPath::Accelerated},
             {"", false, PresentPath::Software},
             {"software", true, PresentPath::Software},
             {"Software", true, PresentPath::Software},
             {"opengl", false, PresentPath::Accelerated},
             {"opengles2", false, PresentPath::Accelerated},
         }))
        EXPECT_EQ(ChoosePresentPath(driver, driverGl), want) << "'" << driver << "' " << driverGl;
}

// The AMD string contains "LLVM 15.0.7" just as the llvmpipe one does, so a match on LLVM alone
// would take a real card for software.
TEST(PresentPath, KnowsMesasSoftwareRasterisersByTheirRendererStrings) {
    struct Case {
        std::string_view renderer;
        bool software;
    };
    for (auto [renderer, software] : std::to_array<Case>({
             {"llvmpipe (LLVM 15.0.7, 256 bits)", true},
             {"softpipe", true},
             {"Software Rasterizer", true},
             {"Mesa X11 swrast", true},
             {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
             {"AMD Radeon RX 6600 (navi23, LLVM 15.0.7, DRM 3.49, 6.1.0)", false},
             {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
             {"", false},
         }))
        EXPECT_EQ(SoftwareGlRenderer(renderer), software) << renderer;
}

}  // namespace
}  // namespace os
