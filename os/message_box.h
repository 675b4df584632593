#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace os {

// Where message boxes go. Texts and captions are UTF-8.
class MessageSink {
  public:
    virtual ~MessageSink() = default;
    virtual void Show(std::string_view text, std::string_view caption) = 0;
};

// Whose box it is. A box of the window shows over it while the window is up;
// a box without an owner shows on its own, also when no window could be made.
enum class BoxOwner { Window, None };

// Shows a box with an OK button and returns when it is dismissed. Always
// written to stderr ("caption: text"); shown on screen too while boxes are
// modal and there is a screen to show it on. While a recorder lives it takes
// the box instead.
void MessageBox(std::string_view text, std::string_view caption, BoxOwner owner = BoxOwner::Window);

// A failure the player need not stop for: written to stderr (or taken by a
// recorder) like a box, never shown as one.
void LogMessage(std::string_view text, std::string_view caption);

// In a network game a modal box would stall every peer: boxes are then only
// logged, each text once until boxes are modal again.
void SetMessageBoxesModal(bool modal);

// Collects every box instead of showing it, for as long as it lives.
class MessageRecorder : public MessageSink {
  public:
    struct Box {
        std::string text;
        std::string caption;
        bool operator==(const Box&) const = default;
    };

    MessageRecorder();
    ~MessageRecorder() override;
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    void Show(std::string_view text, std::string_view caption) override;
    const std::vector<Box>& Boxes() const { return boxes_; }
    void Clear() { boxes_.clear(); }

  private:
    std::vector<Box> boxes_;
    MessageSink* previous_;
};

}  // namespace os
