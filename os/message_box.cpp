// Message boxes: always to stderr, on screen while boxes are modal, once a text when they only log; the recorder.
#include "os/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>

#include "os/message_box_window.h"

namespace os {
namespace {

MessageSink* currentSink = nullptr;
SDL_Window* boxWindow = nullptr;
bool boxesModal = true;
// While boxes only log, each text is logged once: a peer's bad input could
// otherwise repeat one every frame.
std::set<std::string, std::less<>> loggedTexts;

}  // namespace

void SetMessageBoxWindow(SDL_Window* window) { boxWindow = window; }

void SetMessageBoxesModal(bool modal) {
    boxesModal = modal;
    loggedTexts.clear();
}

void LogMessage(std::string_view text, std::string_view caption) {
    if (currentSink) {
        currentSink->Show(text, caption);
        return;
    }
    // One write per box so lines from different threads do not interleave;
    // the texts are data, never a format.
    std::string line;
    line.reserve(caption.size() + text.size() + 3);
    line.append(caption).append(": ").append(text).append("\n");
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void MessageBox(std::string_view text, std::string_view caption, BoxOwner owner) {
    if (!boxesModal && !loggedTexts.emplace(text).second) return;
    LogMessage(text, caption);
    if (currentSink) return;

    SDL_Window* parent = owner == BoxOwner::Window ? boxWindow : nullptr;
    if (boxesModal && (parent || owner == BoxOwner::None)) {
        // SDL reads C strings: a text with a NUL in it is shown up to the NUL,
        // but stderr above has it whole. Without a parent SDL opens the
        // display itself, and without a display it shows nothing.
        const std::string title(caption);
        const std::string message(text);
        // Opening the box can fail for a moment (SDL shows it from a child
        // process of its own); one more try, then the reason.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), parent) == 0)
                break;
            std::fprintf(stderr, "tovan: the box could not be shown: %s\n", SDL_GetError());
            SDL_Delay(100);
        }
    }
}

MessageRecorder::MessageRecorder() : previous_(currentSink) { currentSink = this; }

MessageRecorder::~MessageRecorder() { currentSink = previous_; }

void MessageRecorder::Show(std::string_view text, std::string_view caption) {
    boxes_.push_back({std::string(text), std::string(caption)});
}

}  // namespace os
