#pragma once
// Map decorations: trees, a totem pole, a fire table and two flags. Not game
// objects: no owner, no hit points, a table of their own.
#include <array>
#include <cstdint>
#include <memory>

constexpr int DecoSlotCount = 200;  // slot 0 is never used
constexpr int DecoFirstKind = 50;
constexpr int DecoLastKind = 74;

// A decoration's saved words, after the 4-byte class word of its image.
struct DecoWords {
    int32_t kind;
    int32_t slot;
    int32_t x;
    int32_t y;
    int32_t bodyW;
    int32_t bodyH;
    int32_t spriteSet;
    int32_t bodyFirstFrame;
    int32_t shadowX;
    int32_t shadowY;
    int32_t shadowFirstFrame;
    int32_t shadowW;
    int32_t shadowH;
    int32_t bodyX;
    int32_t bodyY;
    int32_t drawn;
    int32_t animationCounter;
};
static_assert(sizeof(DecoWords) == 68);  // 72 with the class word

class _Deco : public DecoWords {
  public:
    // Stores where it stands; the kind fills in its pictures.
    _Deco(int atSlot, int cellX, int cellY);
    virtual ~_Deco() = default;
    // Once per frame, however many of its cells ask: the body, then the
    // shadow over it, each cell only when in view and explored by the local
    // player.
    virtual void Draw();
    // Clears drawn; gives 1.
    virtual int EndFrame();

  protected:
    // Where the shadow frames come from. Not saved: it follows the kind.
    int shadowSpriteSet;
};

struct DecoTableRecord {
    std::array<int32_t, DecoSlotCount> used;
    std::array<std::unique_ptr<_Deco>, DecoSlotCount> deco;
};
extern DecoTableRecord DecoTable;

// The lowest free slot 1-199, 0 when all are used.
int GetFreeDecoSlot();
// Makes the decoration of kind 50-74 in `slot` at (x, y), blocking its foot
// cells on the map, and gives 1. Gives 0 and makes nothing for any other
// kind, a slot outside 1-199, a place far off any map, or when memory runs
// out (after the "out of meory:" box).
int CreateDeco(int kind, int slot, int x, int y);
int SetTree1(int slot, int x, int y);
int SetTree2(int slot, int x, int y);
int SetTree3(int slot, int x, int y);
int SetTree4(int slot, int x, int y);
int SetTree5(int slot, int x, int y);
int SetTree6(int slot, int x, int y);
int SetTree7(int slot, int x, int y);
int JangSung(int slot, int x, int y);
int FireTable(int slot, int x, int y);
int NationFlag1(int slot, int x, int y);
int NationFlag2(int slot, int x, int y);
int SetTree8(int slot, int x, int y);
int SetTree9(int slot, int x, int y);
int SetTree10(int slot, int x, int y);
int SetTree11(int slot, int x, int y);
int SetTree12(int slot, int x, int y);
int SetTree13(int slot, int x, int y);
int SetTree14(int slot, int x, int y);
int SetTree15(int slot, int x, int y);
int SetTree16(int slot, int x, int y);
int SetTree17(int slot, int x, int y);
int SetTree18(int slot, int x, int y);
int SetTree19(int slot, int x, int y);
int SetTree20(int slot, int x, int y);
int SetTree21(int slot, int x, int y);

// Frees the slot's decoration when the slot is in use; the cells it blocked
// stay blocked.
void DeleteDeco(int slot);
void DeleteAllDecos();
// Clears the used flags (the world reset) without touching the objects.
void ClearDecoFlags();
// The decoration covering a cell, ready to draw: nothing unless the cell's
// slot is 1-199, in use and holds an object (saved layers come back raw).
_Deco* DecoAtCell(int x, int y);
// The logic frame's part: EndFrame of every decoration in slot order, which
// also clears the drawn flag that lets one covering several cells draw once.
void EndDecoFrames();
// Stage start: one decoration per entry of the stage's list; entries of an
// unknown kind get kind 0 in the stage and make nothing. When the table is
// full the rest of the list is reported once and dropped.
void CreateStageDecos();
