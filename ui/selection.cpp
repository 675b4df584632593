// What the pointer is over, picking by box or click, and the commands buttons and clicks put in the queue.
#include "ui/selection.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "net/command_queue.h"
#include "os/clock.h"
#include "os/messages.h"
#include "os/window.h"
#include "platform/text_table.h"
#include "ui/command_buttons.h"
#include "ui/command_panel.h"
#include "ui/ui_state.h"
#include "world/game/control_groups.h"
#include "world/map/fog.h"
#include "world/map/map_layers.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/kind_table.h"
#include "world/objects/order_codes.h"
#include "world/record/alliance.h"
#include "world/record/map_size.h"
#include "world/record/screen_layout.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

constexpr int SelectionSlots = static_cast<int>(std::extent_v<decltype(_World::Selection)>);
constexpr uint32_t DoubleClickMs = 300;
constexpr int CropLabel = 1533;       // a field of crop state 10
constexpr int OtherCropLabel = 1534;  // crop state 13
constexpr int32_t FieldCrop = 10;
constexpr int32_t OtherCrop = 13;

bool IsPlayer(int p) { return p >= 0 && p < PlayerCount; }

bool Explored(int x, int y) {
    const int16_t* fog = LocalFogLayer();
    return fog != nullptr && IsOnMap(x, y) && fog[CellIndex(x, y)] != FogUnexplored;
}

// The owner's alliance mask holds the local player's own bit.
bool OwnerCountsLocalAsFriend(int owner) {
    const int local = World.localPlayer;
    return IsPlayer(owner) && IsPlayer(local) && (Stage.players[owner].allyMask & Stage.players[local].ownBit) != 0;
}

// The local player's alliance mask lacks the owner's own bit.
bool LocalCountsAsEnemy(int owner) {
    const int local = World.localPlayer;
    return !IsPlayer(owner) || !IsPlayer(local) || (Stage.players[local].allyMask & Stage.players[owner].ownBit) == 0;
}

// An air or ground object the local player can point at on a cell.
_Char* Seen(int id, int cellX, int cellY) {
    _Char* object = CharAt(id);
    return object != nullptr && object->visible == 1 && Explored(cellX, cellY) ? object : nullptr;
}

// Where a command's objects are listed: the non-empty ids in slot order.
CommandRecord RecordOf(int code, int x, int y, const int32_t (&ids)[SelectionSlots]) {
    CommandRecord record{};
    record.code = static_cast<int16_t>(code);
    record.x = static_cast<int16_t>(x);
    record.y = static_cast<int16_t>(y);
    int count = 0;
    for (int32_t id : ids)
        if (id != 0 && count < CommandRecordIds) record.ids[count++] = static_cast<int16_t>(id);
    record.count = static_cast<int16_t>(count);
    return record;
}

void TargetsFromSelection() {
    std::copy(std::begin(World.Selection), std::end(World.Selection), std::begin(World.CommandTargets));
    World.commandTargetCount = World.selectionCount;
    Ui.targetsFromPin = 0;
}

void TargetsFromBuilding(int building) {
    std::fill(std::begin(World.CommandTargets), std::end(World.CommandTargets), 0);
    World.CommandTargets[0] = building;
    World.commandTargetCount = 1;
    Ui.targetsFromPin = 1;
}

bool IsAtOnceCode(int code) {
    switch (code) {
        case ORDER_STOP:
        case ORDER_CANCEL:
        case ORDER_REPAIR:
        case ORDER_MINEPATTERN1:
        case ORDER_MINEPATTERN2:
        case ORDER_MINEPATTERN3:
        case ORDER_SELL:
        case ORDER_CONCEAL:
        case ORDER_RIDEOUT:
        case ORDER_MASSHEAL:
        case ORDER_MINEDETECT: return true;
        default: return false;
    }
}

bool IsMenuCode(int code) { return code == ORDER_MENU_MAIN || code == ORDER_BUILD_MENU1 || code == ORDER_BUILD_MENU2; }

// The commands that wait for a target on the map.
bool IsAimedCode(int code) {
    switch (code) {
        case ORDER_MOVE:
        case ORDER_ATTACK:
        case ORDER_HARVEST2:
        case ORDER_HARVEST:
        case ORDER_CONQUER:
        case ORDER_HEAL_AT:
        case ORDER_THUNDER:
        case ORDER_EARTH:
        case ORDER_TRANSFORM:
        case ORDER_BETRAY:
        case ORDER_NUCLEAR:
        case ORDER_RALLY: return true;
        default: return false;
    }
}

// The codes a target makes a record of.
bool IsTargetRecordCode(int code) {
    return IsAimedCode(code) || code == ORDER_ATTACK_OBJECT || code == ORDER_HEAL || IsBuildOrder(code);
}

// The site a build code needs, and where: 2 on the shore.
void ArmPlacement(int code) {
    World.TargetingMode = 1;
    World.CursorMode = SiteCursor;
    const int side = BuildOrderSide(code);
    World.PlacementFootprint[0] = side;
    World.PlacementFootprint[1] = side;
    Ui.placementMode = code == ORDER_BUILD_SHIPYARD ? 2 : 1;
}

// --- the box ------------------------------------------------------------------

struct Pick {
    std::vector<int> collected;
    int single = 0;
    bool sameKind = false;
    int kind = 0;
    int nation = 0;

    bool Full() const { return static_cast<int>(collected.size()) >= SelectionSlots; }
    // Another player's object, a scripted one, a producer or a torpedo is
    // picked only alone, the last one met.
    void Offer(const _Char& object) {
        if (sameKind && (object.kind != kind || object.nation != nation)) return;
        if (object.owner != World.localPlayer || object.scripted == 1 || object.HasFlag(CF_PRODUCER) ||
            object.kind == KIND_TORPEDO) {
            single = object.id;
            return;
        }
        if (std::find(collected.begin(), collected.end(), object.id) == collected.end()) collected.push_back(object.id);
    }
};

// The view as a box, every pixel of its cells inside.
PickBox WholeView() {
    const BoxCorners cells{World.viewX, World.viewY, World.viewX + ViewWidth - 1, World.viewY + ViewHeight - 1};
    return {cells,
            {cells.x1 * CellPixels, cells.y1 * CellPixels, (cells.x2 + 1) * CellPixels - 1,
             (cells.y2 + 1) * CellPixels - 1}};
}

void SelectOnly(const std::vector<int>& ids) {
    World.selectedGroup = 0;
    DeselectAll();
    for (int id : ids)
        if (_Char* object = CharAt(id)) object->Select(1, 1);
}

}  // namespace

// --- under the pointer ------------------------------------------------------------

void ClearHover() {
    Ui.abilities = {};
    Ui.cursorContext = CTX_NONE;
    Ui.hoverChar = 0;
}

namespace {

// The object under the pointer in the 3 x 3 cells round the hover cell: a
// flyer over a later cell wins over anything found before; failing all, a
// friendly mine on the cell itself.
_Char* FindHovered(int x, int y, int cx, int cy) {
    _Char* found = nullptr;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int sx = cx + dx, sy = cy + dy;
            if (_Char* air = Seen(GetAirChar(sx, sy), sx, sy); air != nullptr && air->HitTestPoint(x, y)) found = air;
            if (found != nullptr) continue;
            if (_Char* ground = Seen(GetGroundChar(sx, sy), sx, sy); ground != nullptr && ground->HitTestPoint(x, y))
                found = ground;
        }
    if (found != nullptr) return found;
    _Char* mine = CharAt(GetMineChar(cx, cy));
    return mine != nullptr && OwnerCountsLocalAsFriend(mine->owner) ? mine : nullptr;
}

// The object's name, else the kind of field under the pointer.
void ShowHoverTooltip(const _Char* found, int cx, int cy) {
    if (found != nullptr) {
        if (const std::string_view name = KindName(found->kind, found->nation); !name.empty()) SetTooltip(name);
        return;
    }
    if (!Explored(cx, cy)) return;
    const int crop = GetWorkableCrop(cx, cy);
    if (crop == FieldCrop) SetTooltip(LabelText(CropLabel));
    if (crop == OtherCrop) SetTooltip(LabelText(OtherCropLabel));
}

// What the grid offers, and which riders move when move is offered.
PanelAbilities OfferedAbilities() {
    PanelAbilities offered;
    const int count = std::clamp(World.panelButtonCount, 0, 10);
    for (int i = 0; i < count; ++i) {
        switch (ButtonCode(World.PanelButtons[i])) {
            case ORDER_MOVE: offered.move = true; break;
            case ORDER_ATTACK: offered.attack = true; break;
            case ORDER_HARVEST: offered.harvest = true; break;  // ORDER_HARVEST2 offers none
            case ORDER_CONQUER: offered.capture = true; break;
            case ORDER_HEAL_AT: offered.heal = true; break;
            default: break;
        }
    }
    if (!offered.move) return offered;
    const auto anySelected = [](int32_t flag) {
        for (int32_t id : World.Selection)
            if (const _Char* o = CharAt(id); o != nullptr && o->HasFlag(flag)) return true;
        return false;
    };
    offered.smallRider = anySelected(CF_RIDER_SMALL);
    offered.largeRider = !offered.smallRider && anySelected(CF_RIDER_LARGE);
    return offered;
}

// The one context value for a selection and what is under the pointer; each
// rule replaces what an earlier one gave, healing last.
int ContextOf(const PanelAbilities& offered, _Char* found, int cx, int cy) {
    if (found == nullptr) {
        if (offered.harvest && Explored(cx, cy) && GetWorkableCrop(cx, cy) != 0) return CTX_HARVEST;
        return offered.move ? CTX_GROUND : CTX_NONE;
    }
    const bool enemy = LocalCountsAsEnemy(found->owner);
    const bool allied = IsAllied(found->owner, World.localPlayer) != 0;
    int context = CTX_OBJECT;
    if (offered.attack && enemy) {
        context = CTX_ENEMY;
    } else if (offered.capture && enemy && found->HasFlag(CF_BUILDING)) {
        context = CTX_CAPTURE;
    } else if (found->owner == World.localPlayer && found->CanTakePassenger() == 1 &&
               ((offered.smallRider && found->HasFlag(CF_CARRIER_SMALL | CF_CARRIER_LARGE)) ||
                (offered.largeRider && found->HasFlag(CF_CARRIER_LARGE)))) {
        context = CTX_BOARD;
    } else if (offered.harvest && found->buildPercent == 100 && found->HasFlag(CF_DROPOFF) && allied) {
        context = CTX_HARVEST;
    }
    if (offered.heal && found->HasFlag(CF_ORGANIC) && allied && found->hp < found->maxHp) context = CTX_HEAL;
    return context;
}

}  // namespace

void UpdateHover(int x, int y) {
    ClearHover();
    const int cx = Ui.hoverCellX, cy = Ui.hoverCellY;
    if (!IsOnMap(cx, cy)) return;
    _Char* found = FindHovered(x, y, cx, cy);
    Ui.hoverChar = found != nullptr ? found->id : 0;
    ShowHoverTooltip(found, cx, cy);
    Ui.abilities = OfferedAbilities();
    if (World.selectionCount > 0)
        Ui.cursorContext = ContextOf(Ui.abilities, found, cx, cy);
    else if (found != nullptr)
        Ui.cursorContext = CTX_OBJECT;
}

// --- picking ----------------------------------------------------------------------

void SelectInBox(const PickBox& given) {
    Pick pick;
    const _Char* hovered = CharAt(Ui.hoverChar);
    const bool clickedAgain =
        hovered != nullptr && hovered->onMap == 1 && hovered->owner == World.localPlayer &&
        static_cast<uint32_t>(os::TimeGetTime() - static_cast<uint32_t>(hovered->selectTime)) < DoubleClickMs;
    if (clickedAgain) {
        pick.sameKind = true;
        pick.kind = hovered->kind;
        pick.nation = hovered->nation;
    }
    const PickBox box = clickedAgain ? WholeView() : given;
    const int maxX = MapWidth() - 1, maxY = MapHeight() - 1;
    const int left = std::clamp(std::min(box.cells.x1, box.cells.x2), 0, std::max(maxX, 0));
    const int right = std::clamp(std::max(box.cells.x1, box.cells.x2), 0, std::max(maxX, 0));
    const int top = std::clamp(std::min(box.cells.y1, box.cells.y2), 0, std::max(maxY, 0));
    const int bottom = std::clamp(std::max(box.cells.y1, box.cells.y2), 0, std::max(maxY, 0));
    const auto inBox = [&box](_Char& object) {
        return object.HitTestRect(box.pixels.x1, box.pixels.y1, box.pixels.x2, box.pixels.y2) != 0;
    };
    const bool skipAir = os::GetAsyncKeyState(os::vk::Alt);
    const bool skipGround = os::GetAsyncKeyState(os::vk::Shift);
    // One cell beyond the box on every side: a picture can reach into it from
    // a neighbouring cell.
    for (int y = top - 1; y <= bottom + 1 && !pick.Full(); ++y)
        for (int x = left - 1; x <= right + 1 && !pick.Full(); ++x) {
            if (!IsOnMap(x, y)) continue;
            if (!skipAir)
                if (_Char* air = Seen(GetAirChar(x, y), x, y); air != nullptr && inBox(*air)) pick.Offer(*air);
            if (skipGround || pick.Full()) continue;
            if (_Char* ground = Seen(GetGroundChar(x, y), x, y); ground != nullptr && inBox(*ground))
                pick.Offer(*ground);
            if (pick.Full()) continue;
            if (_Char* mine = CharAt(GetMineChar(x, y));
                mine != nullptr && OwnerCountsLocalAsFriend(mine->owner) && inBox(*mine))
                pick.Offer(*mine);
        }
    if (!pick.collected.empty())
        SelectOnly(pick.collected);
    else if (pick.single != 0)
        SelectOnly({pick.single});
    else if (CharAt(Ui.hoverChar) != nullptr)
        SelectOnly({Ui.hoverChar});
}

// --- commands ---------------------------------------------------------------------

void IssueCommand(int code, int building) {
    if (building == 0)
        TargetsFromSelection();
    else
        TargetsFromBuilding(building);
    if (code == ORDER_CANCEL) {
        // Giving up work is for the player's own objects that no script
        // drives.
        int32_t own[SelectionSlots] = {};
        int n = 0;
        for (int32_t id : World.CommandTargets)
            if (const _Char* o = CharAt(id); o != nullptr && o->owner == World.localPlayer && o->scripted != 1)
                own[n++] = id;
        if (n > 0) QueueCommand(RecordOf(code, 0, 0, own));
        World.TargetingMode = 0;
    } else if (IsAtOnceCode(code)) {
        QueueCommand(RecordOf(code, 0, 0, World.CommandTargets));
        World.TargetingMode = 0;
    } else if (IsMenuCode(code)) {
        // A page of a unit's menu is this machine's alone: no record.
        for (int32_t id : World.CommandTargets)
            if (_Char* object = CharAt(id)) object->SetMenu(code);
    } else if (IsTrainOrder(code)) {
        int32_t alive[SelectionSlots] = {};
        int n = 0;
        for (int32_t id : World.CommandTargets)
            if (IsCharAlive(id)) alive[n++] = id;
        CommandRecord record = RecordOf(code, 0, 0, alive);
        // Only the first live target trains.
        record.count = static_cast<int16_t>(std::min<int>(record.count, 1));
        QueueCommand(record);
        World.TargetingMode = 0;
    } else if (IsAimedCode(code)) {
        World.TargetingMode = 1;
        World.CursorMode = TargetCursor;
    } else if (IsBuildOrder(code)) {
        ArmPlacement(code);
    }
}

// A command armed from a pinned button is for its building; every other is
// for the selection as it is now.
void IssueTargetCommand(int code, int x, int y) {
    if (code == ORDER_RALLY) SetMoveMark(CellPixels * x + CellPixels / 2, CellPixels * y + CellPixels / 2);
    if (IsTargetRecordCode(code))
        QueueCommand(RecordOf(code, x, y, Ui.targetsFromPin == 1 ? World.CommandTargets : World.Selection));
    World.TargetingMode = 0;
}

int IssueDefaultCommand() {
    TargetsFromSelection();
    const PanelAbilities& offered = Ui.abilities;
    const int context = Ui.cursorContext;
    const int x = Ui.hoverCellX, y = Ui.hoverCellY;
    if (offered.move && context == CTX_GROUND) {
        IssueTargetCommand(ORDER_MOVE, x, y);
        SetMoveMark(CellPixels * x + CellPixels / 2, CellPixels * y + CellPixels / 2);
        return 1;
    }
    if (offered.move && context == CTX_BOARD) {
        IssueTargetCommand(ORDER_MOVE, x, y);
        return 0;
    }
    if (offered.attack && context == CTX_ENEMY) {
        IssueTargetCommand(ORDER_ATTACK_OBJECT, Ui.hoverChar, 0);
        return 1;
    }
    if (offered.harvest && context == CTX_HARVEST) {
        IssueTargetCommand(ORDER_HARVEST, x, y);
        return 1;
    }
    if (offered.capture && context == CTX_CAPTURE) {
        IssueTargetCommand(ORDER_CONQUER, x, y);
        return 0;
    }
    if (offered.heal && context == CTX_HEAL) {
        IssueTargetCommand(ORDER_HEAL, Ui.hoverChar, 0);
        return 0;
    }
    return 0;
}
