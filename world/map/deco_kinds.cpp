// The decoration kinds 50 to 74 as rows, the still and animated ones, the cells they block, and where each is made.
#include "world/map/deco_kinds.h"

#include <array>
#include <cstdio>
#include <new>

#include "platform/display.h"
#include "platform/sprite_set.h"
#include "world/map/map_layers.h"

namespace {

// A width of 0 makes the TableDeco constructor skip the shadow words. They stay zero, so the
// shadow pass of Draw walks no cells.
constexpr DecoCells NoShadow{0, 0, 0, 0};
// A count of 0 in the body cycle makes NewDeco build a plain TableDeco, which keeps its first
// frame for good.
constexpr DecoFrames Still{0, 0};

// Kinds 50-74 in order. The sheets hold 20 frames to a row, so a block's
// first frame is that of its top-left cell.
constexpr std::array<DecoKind, DecoLastKind - DecoFirstKind + 1> Kinds{{
    {50, "SetTree1", {0, -2, 2, 3}, 33, {-2, 0, 3, 1}, 70, SPR_TREE, 2, Still, Still},
    {51, "SetTree2", {0, -3, 3, 4}, 104, {-2, -1, 4, 1}, 140, SPR_TREE, 3, Still, Still},
    {52, "SetTree3", {0, -1, 2, 2}, 0, NoShadow, 0, SPR_TREE, 2, Still, Still},
    {53, "SetTree4", {0, -2, 3, 3}, 2, {-1, -1, 2, 2}, 62, SPR_TREE, 3, Still, Still},
    {54, "SetTree5", {0, -1, 1, 2}, 40, {-1, 0, 1, 1}, 61, SPR_TREE, 1, Still, Still},
    {55, "SetTree6", {0, -1, 1, 2}, 80, {-1, 0, 2, 1}, 101, SPR_TREE, 1, Still, Still},
    {56, "SetTree7", {0, -2, 2, 3}, 5, {-1, -1, 2, 2}, 65, SPR_TREE, 2, Still, Still},
    {57, "JangSung", {0, -1, 2, 2}, 7, NoShadow, 0, SPR_TREE, 1, Still, Still},
    {58, "FireTable", {0, 0, 1, 1}, 240, NoShadow, 0, SPR_TREE, 1, {8, 1}, Still},
    {59, "NationFlag1", {0, -1, 1, 2}, 260, {-1, 0, 2, 1}, 120, SPR_MOUSE, 1, {4, 1}, {4, 2}},
    {60, "NationFlag2", {0, -1, 1, 2}, 264, {-1, 0, 2, 1}, 128, SPR_MOUSE, 1, {4, 1}, {4, 2}},
    {61, "SetTree8", {0, -2, 2, 3}, 182, {-1, -1, 2, 2}, 200, SPR_TREE, 2, Still, Still},
    {62, "SetTree9", {0, -2, 2, 3}, 186, {-1, -1, 2, 2}, 204, SPR_TREE, 2, Still, Still},
    {63, "SetTree10", {0, -2, 2, 3}, 251, {-2, -1, 3, 2}, 268, SPR_TREE, 2, Still, Still},
    {64, "SetTree11", {0, -2, 2, 3}, 255, {-1, -1, 2, 2}, 273, SPR_TREE, 2, Still, Still},
    {65, "SetTree12", {0, -2, 3, 3}, 15, {-2, -1, 3, 2}, 75, SPR_TREE, 3, Still, Still},
    {66, "SetTree13", {0, -1, 2, 2}, 18, {-1, 0, 2, 1}, 58, SPR_TREE, 2, Still, Still},
    {67, "SetTree14", {0, -1, 2, 2}, 11, {-1, 0, 2, 1}, 51, SPR_TREE, 2, Still, Still},
    {68, "SetTree15", {0, -1, 1, 2}, 188, {-1, 0, 2, 1}, 228, SPR_TREE, 1, Still, Still},
    {69, "SetTree16", {0, -1, 1, 2}, 190, {-1, 0, 2, 1}, 230, SPR_TREE, 1, Still, Still},
    {70, "SetTree17", {0, -1, 1, 2}, 192, {-1, 0, 2, 1}, 232, SPR_TREE, 1, Still, Still},
    {71, "SetTree18", {-1, -2, 3, 3}, 111, {-2, -1, 3, 2}, 128, SPR_TREE, DecoBlocksBody, Still, Still},
    {72, "SetTree19", {-1, -2, 2, 3}, 117, {-3, -1, 3, 2}, 134, SPR_TREE, DecoBlocksBody, Still, Still},
    {73, "SetTree20", {-1, -1, 2, 2}, 176, {-1, -1, 2, 2}, 174, SPR_TREE, DecoBlocksBody, Still, Still},
    {74, "SetTree21", {-1, -1, 2, 2}, 216, {-1, -1, 2, 2}, 214, SPR_TREE, DecoBlocksBody, Still, Still},
}};
// FindDecoKind indexes by kind - 50 and does not search, so a row out of place would hand out
// another kind's geometry.
static_assert(
    [] {
        for (size_t i = 0; i < Kinds.size(); ++i)
            if (Kinds[i].kind != DecoFirstKind + static_cast<int>(i)) return false;
        return true;
    }(),
    "one row per kind, in kind order");

// Copies a kind's row into the saved words once, turning offsets into absolute map cells. Kind 50
// placed at (10, 10) gets a body over columns 10-11 and rows 8-10, and a shadow over columns 8-10
// of row 10.
class TableDeco : public _Deco {
  public:
    TableDeco(const DecoKind& k, int atSlot, int cellX, int cellY) : _Deco(atSlot, cellX, cellY) {
        kind = k.kind;
        // The body frames come from this one set for every kind; only the shadow's set varies by
        // row, as with the flags, whose shadows lie in SPR_MOUSE.
        spriteSet = SPR_TREE;
        bodyX = cellX + k.body.dx;
        bodyY = cellY + k.body.dy;
        bodyW = k.body.w;
        bodyH = k.body.h;
        bodyFirstFrame = k.bodyFirstFrame;
        if (k.shadow.w > 0) {
            shadowX = cellX + k.shadow.dx;
            shadowY = cellY + k.shadow.dy;
            shadowW = k.shadow.w;
            shadowH = k.shadow.h;
            shadowFirstFrame = k.shadowFirstFrame;
        }
        // Replaces the default set by the _Deco constructor. It is not among the saved words, so
        // it has to come from the kind's row.
        shadowSpriteSet = k.shadowSpriteSet;
    }
};

// The next frame of a cycle, back to its first after the last. A saved image
// may hold any frame; one past the cycle also starts it again.
int NextFrame(int frame, int first, DecoFrames cycle) {
    // A cycle of 4 frames, 2 apart, from 120 has its last frame at 126: the pictures run 120, 122,
    // 124, 126 and then 120 again.
    const int last = first + cycle.step * (cycle.count - 1);
    return frame >= last ? first : frame + cycle.step;
}

// A decoration whose saved first-frame words move through a cycle. Draw needs no change for this,
// as it reads those words afresh each time.
class AnimatedDeco : public TableDeco {
  public:
    AnimatedDeco(const DecoKind& k, int atSlot, int cellX, int cellY) : TableDeco(k, atSlot, cellX, cellY), kind_(&k) {}

    // The counter runs 0 to 100; the pictures step on every third count.
    int EndFrame() override {
        // The base EndFrame is not called, so the flag is cleared here too; left set, it would
        // make Draw return early from then on.
        drawn = 0;
        // The count starts at 0, so the first picture change comes on the third call. 99 is the
        // last multiple of 3 before the wrap, and the step after it comes at 0, two frames later
        // instead of three.
        animationCounter = animationCounter >= 100 ? 0 : animationCounter + 1;
        if (animationCounter % 3 == 0) {
            bodyFirstFrame = NextFrame(bodyFirstFrame, kind_->bodyFirstFrame, kind_->bodyFrames);
            // Kind 58 moves only its body, so its shadow word is left alone.
            if (kind_->shadowFrames.count > 0)
                shadowFirstFrame = NextFrame(shadowFirstFrame, kind_->shadowFirstFrame, kind_->shadowFrames);
        }
        return 1;
    }

  private:
    // The row in the static table, kept because bodyFirstFrame is overwritten as the cycle runs
    // and no longer tells where it began.
    const DecoKind* kind_;
};

// Stage coordinates are not bounded by the file. A decoration this far off
// any map could neither show nor block, and its cell sums must not overflow.
constexpr int DecoReach = 1 << 20;
// Both ends are allowed: 1,048,576 passes and 1,048,577 does not. Adding the few cells of a kind's
// offsets and size then stays far within an int.
bool WithinReach(int v) { return v >= -DecoReach && v <= DecoReach; }

// The slot written into the cell is what DecoAtCell later follows back to the object, so a
// decoration is found through its blocked cells and not through the rest of its picture.
void BlockCell(int slot, int x, int y) {
    SetDecoCell(slot, x, y);
    SetCellAttr(x, y, ATTR_BLOCKED);
}

// Kind 53 at (10, 10) blocks the three cells (10, 10) to (12, 10). Kind 71 there blocks its whole
// 3 x 3 body, columns 9-11 and rows 8-10.
void BlockCells(const _Deco& deco, const DecoKind& k) {
    // DecoBlocksBody is 0, so it must be tested before the foot run, which would block nothing for
    // it.
    if (k.footCells == DecoBlocksBody) {
        for (int i = 0; i < deco.bodyH; ++i)
            for (int j = 0; j < deco.bodyW; ++j) BlockCell(deco.slot, deco.bodyX + j, deco.bodyY + i);
        return;
    }
    for (int j = 0; j < k.footCells; ++j) BlockCell(deco.slot, deco.x + j, deco.y);
}

}  // namespace

// Kind 50 gives row 0 and kind 74 row 24. The range test comes first because a smaller kind would
// turn into a huge unsigned index.
const DecoKind* FindDecoKind(int kind) {
    if (kind < DecoFirstKind || kind > DecoLastKind) return nullptr;
    return &Kinds[static_cast<size_t>(kind - DecoFirstKind)];
}

// Only the body's cycle decides the class, so a row with a moving shadow needs a moving body as
// well. An animated object keeps a pointer to k, which must outlive it.
std::unique_ptr<_Deco> NewDeco(const DecoKind& k, int slot, int x, int y) {
    if (k.bodyFrames.count > 0) return std::make_unique<AnimatedDeco>(k, slot, x, y);
    return std::make_unique<TableDeco>(k, slot, x, y);
}

// The arguments are checked and the object is made before the map or the table is touched, so a
// result of 0 leaves both as they were.
int MakeDeco(int kind, int slot, int x, int y, DecoMaker make) {
    const DecoKind* k = FindDecoKind(kind);
    if (!k || slot < 1 || slot >= DecoSlotCount || !WithinReach(x) || !WithinReach(y)) return 0;
    // A maker may fail by throwing or by returning nothing; both leave this empty and lead to the
    // same box.
    std::unique_ptr<_Deco> deco;
    try {
        deco = make(*k, slot, x, y);
    } catch (const std::bad_alloc&) {
        deco.reset();
    }
    if (!deco) {
        // No allocation here: memory has just run out.
        char caption[48];
        // The longest factory name has 11 letters, which makes a caption of 26 characters; a
        // longer one would be cut to fit the buffer.
        std::snprintf(caption, sizeof caption, "out of meory:%s()", k->factory);
        ErrorBox(nullptr, caption);
        return 0;
    }
    // Must come before the move below, which empties deco while BlockCells still needs its slot
    // and body.
    BlockCells(*deco, *k);
    // An occupied slot is not refused: the assignment destroys the object it held.
    // CreateStageDecos therefore asks GetFreeDecoSlot first.
    DecoTable.deco[slot] = std::move(deco);
    // Lookups and the frame walk want both this flag and the object, so the two are set together.
    DecoTable.used[slot] = 1;
    return 1;
}

int CreateDeco(int kind, int slot, int x, int y) { return MakeDeco(kind, slot, x, y, NewDeco); }

// The tree numbers do not run evenly with the kinds: trees 1 to 7 are kinds 50 to 56, kinds 57 to
// 60 are the other objects, and tree 8 goes on at 61.
int SetTree1(int slot, int x, int y) { return CreateDeco(50, slot, x, y); }
int SetTree2(int slot, int x, int y) { return CreateDeco(51, slot, x, y); }
int SetTree3(int slot, int x, int y) { return CreateDeco(52, slot, x, y); }
int SetTree4(int slot, int x, int y) { return CreateDeco(53, slot, x, y); }
int SetTree5(int slot, int x, int y) { return CreateDeco(54, slot, x, y); }
int SetTree6(int slot, int x, int y) { return CreateDeco(55, slot, x, y); }
int SetTree7(int slot, int x, int y) { return CreateDeco(56, slot, x, y); }
int JangSung(int slot, int x, int y) { return CreateDeco(57, slot, x, y); }
int FireTable(int slot, int x, int y) { return CreateDeco(58, slot, x, y); }
int NationFlag1(int slot, int x, int y) { return CreateDeco(59, slot, x, y); }
int NationFlag2(int slot, int x, int y) { return CreateDeco(60, slot, x, y); }
int SetTree8(int slot, int x, int y) { return CreateDeco(61, slot, x, y); }
int SetTree9(int slot, int x, int y) { return CreateDeco(62, slot, x, y); }
int SetTree10(int slot, int x, int y) { return CreateDeco(63, slot, x, y); }
int SetTree11(int slot, int x, int y) { return CreateDeco(64, slot, x, y); }
int SetTree12(int slot, int x, int y) { return CreateDeco(65, slot, x, y); }
int SetTree13(int slot, int x, int y) { return CreateDeco(66, slot, x, y); }
int SetTree14(int slot, int x, int y) { return CreateDeco(67, slot, x, y); }
int SetTree15(int slot, int x, int y) { return CreateDeco(68, slot, x, y); }
int SetTree16(int slot, int x, int y) { return CreateDeco(69, slot, x, y); }
int SetTree17(int slot, int x, int y) { return CreateDeco(70, slot, x, y); }
int SetTree18(int slot, int x, int y) { return CreateDeco(71, slot, x, y); }
int SetTree19(int slot, int x, int y) { return CreateDeco(72, slot, x, y); }
int SetTree20(int slot, int x, int y) { return CreateDeco(73, slot, x, y); }
int SetTree21(int slot, int x, int y) { return CreateDeco(74, slot, x, y); }
