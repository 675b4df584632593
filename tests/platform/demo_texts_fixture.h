#pragma once
// A test on the demo data's texts as the game draws them: the game's fonts
// made once for the suite, the text table loaded from the demo data for each
// test and cleared after it. For test programs built with TOVAN_DATA_DIR.
#include <gtest/gtest.h>

#include <string>

#include "platform/device_context.h"
#include "platform/paths.h"
#include "platform/text_table.h"

class DemoTextsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(CreateGameFonts()) << "no Hangul font: run scripts/setup"; }
    static void TearDownTestSuite() { ReleaseGameFonts(); }
    void SetUp() override {
        DataPath = std::string(TOVAN_DATA_DIR) + "/";
        LoadLanguage();
    }
    void TearDown() override {
        TextTable.fill('\0');
        DataPath.clear();
    }
};
