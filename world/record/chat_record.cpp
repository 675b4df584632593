// The chat line's text and history as game records: the cursor after the text, and their clearing at a reset.
#include "world/record/chat_record.h"

#include <cstddef>

ChatLineState ChatLine;
ChatHistoryState ChatHistory;

void ChatLineState::PutCursor() {
    const auto at = static_cast<size_t>(length);
    text[at] = '_';
    text[at + 1] = '\0';
}

void ClearChat() {
    ChatLine.length = 0;
    ChatLine.highByte.fill(0);
    ChatLine.highCount = 0;
    ChatLine.text.fill('\0');
    ChatLine.PutCursor();
}

void ClearChatHistory() { ChatHistory.count = 0; }
