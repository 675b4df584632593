/*
 * Keeps every object under an id, with an in-use mark and an age for free ids in parallel arrays.
 * An id is handed out by age and starts again at age 0 when freed, so reuse is put off. Lookups
 * grow stricter from the bare entry, through live with hp left, to standing on the map.
 */
#include "world/char_table.h"

#include <limits>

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
        if (age < std::numeric_limits<int32_t>::max()) ++age;
        // Ties go to the higher id: free ages 3, 7, 7 at ids 2, 5, 9 give 9.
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

_Char* CharEntry(int id) { return IsCharId(id) ? CharTable[id].get() : nullptr; }

_Char* CharAt(int id) {
    _Char* object = CharEntry(id);
    return object != nullptr && CharAlive[id] != 0 && object->hp > 0 ? object : nullptr;
}

int IsCharAlive(int id) { return CharAt(id) != nullptr; }

int IsCharOnMap(int id) {
    const _Char* object = CharAt(id);
    return object != nullptr && object->onMap == 1;
}
