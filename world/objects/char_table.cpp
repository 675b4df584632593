// The object table: the longest-free id handed out, and objects freed one by one or all at once.
#include "world/objects/char_table.h"

#include "world/record/saturate.h"

std::array<std::unique_ptr<_Char>, CharCapacity> CharTable;
std::array<int32_t, CharCapacity> CharAlive{};
std::array<int32_t, CharCapacity> CharFreeAge{};

int AllocCharId() {
    int32_t best = 0;
    int answer = 0;
    for (int id = 1; id < CharCapacity; ++id) {
        if (CharAlive[id] != 0) continue;
        int32_t& age = CharFreeAge[id];
        const int32_t read = age;
        // Ages come from save files too; never let one overflow.
        CountUp(age);
        if (read >= best) answer = id;
        if (read > best) best = read;
    }
    return answer;
}

int FreeChar(int id) {
    if (!IsCharId(id)) return 0;
    CharTable[id].reset();
    CharAlive[id] = 0;
    CharFreeAge[id] = 0;
    World.RemoveChar(id);
    DropFromSelection(id);
    return 1;
}

void FreeAllChars() {
    for (int id = 1; id < CharCapacity; ++id)
        if (CharAlive[id] != 0) FreeChar(id);
}

void ClearCharTable() {
    for (auto& entry : CharTable) entry.reset();
    CharAlive.fill(0);
    CharFreeAge.fill(0);
}
