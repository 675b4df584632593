/*
 * Follows a message box to where it ends up: in the innermost living recorder, or on stderr as
 * caption, colon and text when there is none. A recorder is never passed to the call; its lifetime
 * alone makes it take boxes, so the scopes below decide the outcome. The modal switch is shared
 * state as well, and the test that turns it off turns it on again.
 */
#include "os/message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace os {
namespace {

using Box = MessageRecorder::Box;

TEST(MessageBox, RecordersNestAndTheInnermostTakesTheBox) {
    MessageRecorder outer;
    MessageBox("first", "Outer");
    {
        MessageRecorder inner;
        MessageBox("second", "Inner");
        EXPECT_EQ(inner.Boxes(), (std::vector<Box>{{"second", "Inner"}}));
    }
    MessageBox("third", "Outer");
    EXPECT_EQ(outer.Boxes(), (std::vector<Box>{{"first", "Outer"}, {"third", "Outer"}}));
}

TEST(MessageBox, RecordedBoxesAreNotPrinted) {
    testing::internal::CaptureStderr();
    {
        MessageRecorder recorder;
        MessageBox("quiet", "Caption");
        EXPECT_EQ(recorder.Boxes().size(), 1u);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The explicit length carries the NUL into the string, where a plain literal would stop at it. The
// percent signs would show a text used as a format.
TEST(MessageBox, WithoutARecorderPrintsTheBytesAsGiven) {
    // No window is registered here, so nothing modal can appear.
    const std::string text = std::string("%s%n \xc7\xd1 \0 end", 12);
    testing::internal::CaptureStderr();
    MessageBox(text, "\xec\x98\xa4\xeb\xa5\x98");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\xec\x98\xa4\xeb\xa5\x98: " + text + "\n");
}

// Four calls with modal off leave two records, as the repeats of the first are dropped. With modal
// on again both repeats count, so four in all.
TEST(MessageBox, WhileBoxesOnlyLogEachTextIsLoggedOnce) {
    MessageRecorder recorder;
    SetMessageBoxesModal(false);
    for (int i = 0; i < 3; ++i) MessageBox("com14098", "multi789");
    MessageBox("buffer128", "11974");
    SetMessageBoxesModal(true);
    for (int i = 0; i < 2; ++i) MessageBox("com14098", "multi789");
    const std::vector<MessageRecorder::Box> want = {
        {"com14098", "multi789"}, {"buffer128", "11974"}, {"com14098", "multi789"}, {"com14098", "multi789"}};
    EXPECT_EQ(recorder.Boxes(), want);
}

}  // namespace
}  // namespace os
