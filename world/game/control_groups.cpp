// The local player's ten control groups: assigned, selected and centred on by the digit keys; and deselecting.
#include "world/game/control_groups.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "os/messages.h"
#include "os/window.h"
#include "platform/sound.h"
#include "world/map/map_layers.h"
#include "world/objects/char.h"
#include "world/objects/char_table.h"
#include "world/record/frame_input.h"
#include "world/record/screen_layout.h"
#include "world/record/world.h"

namespace {

constexpr int GroupCount = 10;
// Taken from the selection's own size, so slot i of a group always pairs with slot i of the
// selection.
constexpr int GroupSlots = static_cast<int>(std::extent_v<decltype(_World::Selection)>);

int32_t* Group(int n) { return n >= 1 && n <= GroupCount ? World.controlGroups[n - 1] : nullptr; }

// A member the local player may command now.
_Char* Commandable(int id) {
    _Char* object = CharAt(id);
    return object != nullptr && object->owner == World.localPlayer && object->onMap == 1 ? object : nullptr;
}

int32_t GroupVoice(int n) { return n == GroupCount ? EF_VOICE_GROUP0 : EF_VOICE_GROUP1 + (n - 1); }

// The first held group of first..last, 0 when none.
int FirstHeld(const bool (&held)[10], int first, int last) {
    for (int n = first; n <= last; ++n)
        if (held[n - 1]) return n;
    return 0;
}

}  // namespace

void DeselectAll() {
    if (World.selectionCount <= 0) return;
    World.selectedGroup = 0;
    World.selectionMade = 0;
    World.TargetingMode = 0;
    World.panelButtonCount = 0;
    // Looked up with CharEntry rather than CharAt, so an object whose hp has run out is deselected
    // too.
    for (int32_t id : World.Selection)
        if (_Char* object = CharEntry(id)) object->Select(0, 1);
}

void AssignGroup(int n) {
    int32_t* group = Group(n);
    if (group == nullptr) return;
    // Slots are copied one for one and empty ones write 0, so nothing of the group's former
    // members remains.
    for (int i = 0; i < GroupSlots; ++i) {
        const int32_t id = World.Selection[i];
        if (CharEntry(id) == nullptr) {
            group[i] = 0;
            continue;
        }
        group[i] = id;
        for (int other = 1; other <= GroupCount; ++other)
            if (other != n) std::replace(Group(other), Group(other) + GroupSlots, id, int32_t{0});
    }
}

void SelectGroup(int n) {
    int32_t* group = Group(n);
    if (group == nullptr) return;
    DeselectAll();
    // Set after DeselectAll, which puts selectedGroup back to 0.
    World.selectedGroup = n;
    bool any = false;
    for (int i = 0; i < GroupSlots; ++i) {
        if (_Char* object = Commandable(group[i])) {
            object->Select(1, 0);
            any = true;
        } else {
            // The slot is cleared for good: a member that is off the map at this moment does not
            // rejoin the group when it returns.
            group[i] = 0;
        }
    }
    if (any) PlayEffect(GroupVoice(n), SoundVolume, 0, 0);
}

void CenterOnGroup(int n) {
    const int32_t* group = Group(n);
    if (group == nullptr) return;
    int64_t sumX = 0;
    int64_t sumY = 0;
    int count = 0;
    for (int i = 0; i < GroupSlots; ++i)
        if (const _Char* object = Commandable(group[i])) {
            sumX += object->x;
            sumY += object->y;
            ++count;
        }
    // Leaves the view where it is, and keeps the division below from a zero count.
    if (count == 0) return;
    // Integer means: members at x 10 and 13 centre on 23 / 2 = 11.
    CentreViewOn(static_cast<int>(sumX / count), static_cast<int>(sumY / count));
}

void GroupKeys(const bool (&held)[10], bool ctrl, bool alt) {
    if (World.selectionCount > 0 && ctrl) {
        if (const int n = FirstHeld(held, 1, 2)) AssignGroup(n);
        if (const int n = FirstHeld(held, 3, GroupCount)) AssignGroup(n);
    }
    // Assigning does not return, so the keys go on to act as usual: Ctrl+5 stores the selection in
    // group 5 and then selects that group, voice included.
    const int first = FirstHeld(held, 1, GroupCount);
    if (first == 0) return;
    if (alt) {
        CenterOnGroup(first);
    } else {
        SelectGroup(first);
    }
}

void GameGroupKeys() {
    bool held[GroupCount];
    // n % 10 turns group 10 into key '0', while 1-9 keep their own digit.
    for (int n = 1; n <= GroupCount; ++n) held[n - 1] = os::GetAsyncKeyState('0' + static_cast<uint32_t>(n % 10));
    GroupKeys(held, CtrlHeld != 0, os::GetAsyncKeyState(os::vk::Alt));
}
