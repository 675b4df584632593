// The census, the local selection and passengers: what an object changes
// outside its own words when it appears, disappears, is picked or boards.
#include <algorithm>
#include <iterator>
#include <type_traits>

#include "os/clock.h"
#include "platform/sound.h"
#include "world/objects/char.h"
#include "world/objects/char_table.h"
#include "world/objects/kind_table.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

// Keeps the records outside an object in step with it: the census in World and Stage, the drop-off
// lists, the local selection and the passengers of a carrier. CountIn and CountOut are a pair that
// read owner and kind when called, so a change of either between them would shift the counts.
// Selection is held twice, in the object's selected word and in World.Selection, and Select
// updates both. Destroyed takes the object out of the census and leaves its passengers to be
// removed in their own ticks.
constexpr int SelectionSlots = static_cast<int>(std::extent_v<decltype(_World::Selection)>);
constexpr int32_t TargetBlinkTicks = 20;

bool IsPlayer(int player) { return player >= 0 && player < PlayerCount; }

bool IsDropOffKind(int kind) { return kind == KIND_HQ || kind == KIND_STOREHOUSE; }

int32_t SelectVoice(int kind) {
    switch (kind) {
        case KIND_FARMER:
        case KIND_MINELAYER:
        case KIND_BULLCART: return EF_VOICE_YES1;
        case KIND_WARBUDA: return EF_VOICE_WYES1;
        case KIND_HORSEMAN: return EF_VOICE_YES3;
        default: return EF_VOICE_YES2;
    }
}

}  // namespace

// Owners and kinds come from stage and save data: counts outside the
// records are skipped rather than written past them.
void _Char::CountInAtStepCost() {
    CountIn();
    // Kind and nation must be set by now. The division drops the remainder: a cost of 250 gives 2
    // per step.
    stepCost = KindTable.Get(kind, nation).cost / 100;
}

void _Char::SetFullStats(int32_t fullHp, int32_t fullPower, int32_t fullArmour) {
    maxHp = fullHp;
    hp = fullHp;
    power = fullPower;
    maxPower = fullPower;
    armour = fullArmour;
    maxArmour = fullArmour;
}

void _Char::TakeButtons(std::span<const int32_t> list) {
    buttonCount = 0;
    // The count is both index and result: the list 5, 7, 0, 9 ends with 2. Slots beyond it keep
    // their old codes, so readers must stop at buttonCount.
    while (buttonCount < CharButtonSlots && static_cast<size_t>(buttonCount) < list.size() &&
           list[static_cast<size_t>(buttonCount)] != 0) {
        buttons[buttonCount] = list[static_cast<size_t>(buttonCount)];
        ++buttonCount;
    }
}

void _Char::CountIn() {
    if (!IsPlayer(owner)) return;
    ++World.gameStats.produced[owner];
    if (kind >= 0 && kind < KindSlots) ++Stage.players[owner].count[kind];
    ++World.population[owner];
    if (IsDropOffKind(kind)) World.AddDropOff(owner, id);
    // The HQ counted in last becomes the local player's home; CountOut does not clear it.
    if (kind == KIND_HQ && owner == World.localPlayer) {
        World.homeX = x;
        World.homeY = y;
    }
}

// Must run once per object, as nothing remembers that it ran. The produced total is not lowered:
// three made and one lost leave produced 3, lost 1 and population 2.
void _Char::CountOut() {
    if (!IsPlayer(owner)) return;
    ++World.gameStats.lost[owner];
    if (kind >= 0 && kind < KindSlots) --Stage.players[owner].count[kind];
    --World.population[owner];
    if (IsDropOffKind(kind)) World.RemoveDropOff(owner, id);
    ++World.removals[owner];
}

int DropFromSelection(int id) {
    if (!IsCharId(id)) return 0;
    bool listed = false;
    // The other entries keep their places; the gap stays 0 and Select can fill it again.
    for (int32_t& entry : World.Selection)
        if (entry == id) {
            entry = 0;
            listed = true;
        }
    if (!listed) return 0;
    if (World.selectionCount > 0) --World.selectionCount;
    if (World.selectionCount == 0) World.TargetingMode = 0;
    return 1;
}

// A listed id is never listed twice and the count follows the entries, so a
// stale or repeated call cannot make the count and the list disagree.
void _Char::Select(int on, int withVoice) {
    if (on == 0) {
        if (selected != 1) return;
        selected = 0;
        DropFromSelection(id);
        return;
    }
    if (on != 1 || selected == 1 || World.selectionCount >= SelectionSlots) return;
    int32_t* const begin = std::begin(World.Selection);
    int32_t* const end = std::end(World.Selection);
    const bool listed = std::find(begin, end, id) != end;
    int32_t* freeEntry = nullptr;
    // Runs to the end, so the last free entry is the one used.
    for (int32_t* entry = begin; entry != end; ++entry)
        if (*entry == 0) freeEntry = entry;
    if (!listed && freeEntry == nullptr) return;
    selected = 1;
    selectTime = static_cast<int32_t>(os::TimeGetTime());
    World.selectionMade = 1;
    // An object already in the list gets just its selected word back, without a second entry or
    // count.
    if (!listed) {
        *freeEntry = id;
        ++World.selectionCount;
    }
    if (withVoice == 1 && owner == World.localPlayer && HasFlag(CF_ORGANIC)) PlayEffect(SelectVoice(kind), 0, 0, 0);
}

void _Char::SetOnMap(int mode) {
    if (mode == 1) {
        onMap = 1;
    } else if (mode == 0) {
        onMap = 0;
        // The voice argument has no effect when deselecting.
        if (selected == 1) Select(0, 1);
    }
}

// The root is finished at once; a kind whose death takes time answers 0 until it is over.
int _Char::Dying() {
    if (selected == 1) Select(0, 1);
    return 1;
}

int _Char::Destroyed() {
    CountOut();
    const int aboard = std::clamp(passengerCount, 0, CharPassengerSlots);
    for (int i = 0; i < aboard; ++i)
        if (_Char* passenger = CharAt(passengers[i])) {
            // Going straight to ACTION_REMOVE skips dying. Each passenger then runs its own
            // Destroyed, which counts it out and does the same to those aboard it.
            passenger->hp = 0;
            passenger->action = ACTION_REMOVE;
        }
    return 1;
}

int _Char::AddPassenger(int passengerId, int mode) {
    if (mode == 3 && CanTakePassenger() != 1) return 0;
    // The smaller limit holds, so a capacity above the slots cannot lead to a write past the
    // array.
    const int room = std::min(passengerCapacity, CharPassengerSlots);
    if (passengerCount < 0 || passengerCount >= room) return 0;
    passengers[passengerCount++] = passengerId;
    return 1;
}

int _Char::NoteAttacker(int attacker) {
    // An attacker no longer alive leaves the one remembered before in place.
    if (!IsCharAlive(attacker)) return 0;
    attackerId = attacker;
    wasHit = 1;
    return 1;
}

void _Char::FlashAsTarget(int byId) {
    const _Char* picker = CharAt(byId);
    // A running blink is not restarted; TickBlink has to bring it down to 0 first.
    if (picker != nullptr && picker->owner == World.localPlayer && blink <= 0) blink = TargetBlinkTicks;
}
