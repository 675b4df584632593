// The seven save slots: their file paths, a slot's file read and checked, the running game saved and loaded over.
#include "world/game/save_game.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "os/data_file.h"
#include "os/message_box.h"
#include "os/save_file.h"
#include "platform/paths.h"
#include "world/game/reset_game.h"
#include "world/map/deco.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/record/net_game.h"

// Moves the running game to and from numbered slot files. Saving stamps a header, lets
// WriteSaveImage build the bytes and swaps the file in. Loading parses into a SavedGame, clears
// the running objects and hands the result to ApplySavedGame. LoadGame leaves the slot check to
// ReadSavedGame, so that call has to come before it indexes SaveHeaders.
std::array<SaveHeader, SaveSlotCount> SaveHeaders{};

namespace {

bool IsSlot(int slot) { return slot >= 0 && slot < SaveSlotCount; }

void FailureBox(const std::string& what, const std::string& path, const std::string& reason) {
    os::MessageBox(what + "\n" + path + "\n" + reason, "Saved game");
}

}  // namespace

std::string SaveFilePath(int slot) {
    char name[16];
    std::snprintf(name, sizeof name, "save%04d.dat", slot);
    return os::ResolveDataPath(DataFile(name));
}

int ReadSavedGame(int slot, SavedGame& out) {
    if (!IsSlot(slot)) return 0;
    const std::string path = SaveFilePath(slot);
    os::ReadResult file = os::ReadWholeFile(path, SaveFileCap);
    std::optional<std::string> why = file.error;
    // An empty `why` means success so far, so the bytes are parsed only if the read itself worked.
    if (!why) why = ReadSaveImage(file.bytes, out);
    if (why) {
        FailureBox("This saved game cannot be loaded.", path, *why);
        return 0;
    }
    return 1;
}

int SaveGame(int slot) {
    if (!IsSlot(slot) || NetGame == 1) return 0;
    SaveHeader header = SaveHeaders[slot];
    header.stage = CurStage;
    header.nation = World.campaignNation;
    const std::string date = os::SaveDateText();
    // All 128 bytes go into the file, so the old text is wiped first; copying at most 127 keeps a
    // terminating zero.
    std::memset(header.text, 0, sizeof header.text);
    std::memcpy(header.text, date.data(), std::min(date.size(), sizeof header.text - 1));
    const std::vector<uint8_t> bytes = WriteSaveImage(header);
    const std::string path = SaveFilePath(slot);
    if (auto why = os::ReplaceFile(path, bytes)) {
        FailureBox("The game could not be saved.", path, *why);
        return 0;
    }
    SaveHeaders[slot] = header;
    return 1;
}

int LoadGame(int slot, LoadFrom from) {
    auto game = std::make_unique<SavedGame>();
    if (!ReadSavedGame(slot, *game)) return 0;
    if (from == LoadFrom::Title) {
        ResetGame();
    } else {
        // Everything must be gone first, because ApplySavedGame creates its objects and
        // decorations under the saved ids and slots.
        FreeAllChars();
        ClearCharTable();
        DeleteAllDecos();
        ClearKindPools();
    }
    ApplySavedGame(*game);
    SaveHeaders[slot] = game->header;
    // The text came from a file and may fill all 128 bytes, so the last one is forced to zero.
    SaveHeaders[slot].text[sizeof SaveHeaders[slot].text - 1] = 0;
    return 1;
}
