#pragma once
// The object debug overlay the chat line's phrase turns on: the texts of the
// selected objects, written over the finished world picture.

// Through a text context of the off-screen surface, which must not be
// locked; nothing while the overlay is off or no context can be had.
void DrawDebugTexts();
