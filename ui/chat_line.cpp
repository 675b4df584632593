// The chat line: typed CP949 bytes, the shown line, sending it, the history, and the phrases that change the game.
#include "ui/chat_line.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "net/cp949_text.h"
#include "net/map_reveal.h"
#include "net/multi_session.h"
#include "net/net_messages.h"
#include "os/gdi_text.h"
#include "os/user_name.h"
#include "os/window.h"
#include "platform/text_table.h"
#include "ui/ui_state.h"
#include "world/objects/money.h"
#include "world/objects/rules.h"
#include "world/record/game_setup.h"
#include "world/record/net_game.h"
#include "world/record/record_state.h"
#include "world/record/stage.h"
#include "world/record/status_line.h"
#include "world/record/world.h"

int ChatActive = 0;

namespace {

constexpr uint32_t Backspace = 8;
constexpr uint32_t Tab = 9;
constexpr uint32_t LineFeed = 10;
constexpr uint32_t CarriageReturn = 13;
constexpr int CheatMoney = 20000;
bool IsHighByte(uint8_t byte) { return byte >= 0x80; }

void RemoveLastByte() {
    --ChatLine.length;
    ChatLine.highByte[static_cast<size_t>(ChatLine.length)] = 0;
}

// A trail byte can be a letter, so only a scan from the start tells where
// the last character begins.
void TakeBackByte() {
    if (ChatLine.length <= 0) return;
    const auto start = static_cast<int32_t>(Cp949LastCharStart(ChatText()));
    while (ChatLine.length > start) RemoveLastByte();
    ChatLine.highCount = 0;
    ChatLine.PutCursor();
}

void AppendByte(uint8_t byte, int limit) {
    const bool high = IsHighByte(byte);
    const int room = limit - 3;
    // The last place takes a single-byte character, or the trail byte that
    // completes a double-byte one; never a lead byte that would stand alone.
    const bool fits = ChatLine.length < room || (ChatLine.length == room && (!high || ChatLine.highCount % 2 == 1));
    if (!fits) return;
    const auto at = static_cast<size_t>(ChatLine.length);
    ChatLine.text[at] = static_cast<char>(byte);
    ChatLine.highByte[at] = high ? 1 : 0;
    ChatLine.highCount = high ? ChatLine.highCount + 1 : 0;
    ++ChatLine.length;
    ChatLine.PutCursor();
}

std::string OwnName() {
    // Peers show the line under the name the session knows; so does this
    // machine, also while no set-up seats it yet (its slot is not known).
    if (NetGame == 1 && SessionOpen()) return OwnSessionPlayerName();
    if (const std::string_view name = NetworkName(WorldRecord.ownSlot); !name.empty()) return std::string(name);
    // A skirmish has no network name; game text is CP949.
    return os::Utf8ToCp949(os::UserName());
}

void AdvanceStages() {
    CurStage += 5;
    if (CurStage >= 14 && CurStage <= 18)
        CurStage = 13;  // the first campaign ends at its last stage
    else if (CurStage > 20)
        CurStage = 20;
}

void ToggleCornerSwitch() {
    Ui.cornerSwitch = Ui.cornerSwitch ? 0 : 1;
    if (!Ui.cornerSwitch) return;
    World.viewX = 0;
    World.viewY = 0;
}

// Every machine must play the same game, so a network game only takes the
// phrases that change what this machine shows.
void RunChatPhrase(std::string_view text) {
    const bool local = NetGame != 1;
    if (text == "Ring no bells.") {
        RequestMapReveal();
    } else if (local && text == "Grain feeds old towns.") {
        AddMoney(World.localPlayer, CheatMoney);
    } else if (local && text == "Keep our harbour.") {
        World.result = 1;
    } else if (local && text == "Keep our harbour9.") {
        World.result = 1;
        AdvanceStages();
    } else if (local && text == "crab") {
        World.result = -1;
    } else if (text == "pine") {
        Ui.debugInfoOn = 1;
    } else if (text == "vast") {
        Ui.debugInfoOn = 0;
    } else if (text == "elk") {
        ToggleCornerSwitch();
    }
}

void SubmitChat() {
    const std::string text(ChatText());
    const std::string shown = OwnName() + "> " + text;
    AddChatHistory(shown);
    SetStatusLine(0, ChatHistoryLine(ChatHistory.count - 1));
    // Peers are sent the bare text; each shows it under our name.
    if (NetGame == 1) SendNetChat(text);
    RunChatPhrase(text);
    ClearChat();
}

}  // namespace

void ChatInput(uint32_t character, int repeat, int limit) {
    // The line must keep room for the cursor and the zero.
    limit = std::min(limit, ChatTextSize);
    for (int i = 0; i < repeat; ++i) {
        switch (character) {
            case Backspace: TakeBackByte(); break;
            case Tab: break;
            case LineFeed:
            case CarriageReturn: SubmitChat(); break;
            default:
                // Esc and the other control characters would go into the
                // text unseen, and a zero would end it early.
                if (character >= 0x20 && character <= 0xFF) AppendByte(static_cast<uint8_t>(character), limit);
                break;
        }
    }
}

std::string_view ChatText() { return {ChatLine.text.data(), static_cast<size_t>(ChatLine.length)}; }

std::string ChatShownText() { return std::string(ChatText()) + std::string(os::TextComposition()) + "_"; }

void AddChatHistory(std::string_view line) {
    if (ChatHistory.count < ChatHistoryLines) {
        ++ChatHistory.count;
    } else {
        std::rotate(ChatHistory.lines.begin(), ChatHistory.lines.begin() + 1, ChatHistory.lines.end());
        ChatHistory.count = ChatHistoryLines;
    }
    // A line from a peer can be longer than an entry.
    const size_t room = ChatTextSize - 1;
    size_t n = 0;
    while (n < line.size()) {
        const size_t step = IsHighByte(static_cast<uint8_t>(line[n])) && n + 1 < line.size() ? 2 : 1;
        if (n + step > room) break;
        n += step;
    }
    auto& entry = ChatHistory.lines[static_cast<size_t>(ChatHistory.count - 1)];
    entry.fill('\0');
    std::memcpy(entry.data(), line.data(), n);
}

std::string_view ChatHistoryLine(int k) {
    if (k < 0 || k >= ChatHistory.count || k >= ChatHistoryLines) return {};
    return FieldText(ChatHistory.lines[static_cast<size_t>(k)]);
}

void SetImeNative(int on) { os::SetTextInput(on != 0); }
