/*
 * Checks a slot that holds one object of a base class or of a class derived from it in room of
 * fixed size. The test classes write their making and going into a shared log, so the order and
 * number of destructor calls can be compared as a whole. The log is declared before the slot and
 * so outlives it, as the destructors still write to it.
 */
#include "kinds/pool_slot.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Writes down when it is made and when it goes.
class Piece {
  public:
    Piece(Log& log, std::string name) : log_(log), name_(std::move(name)) { log_.push_back("made " + name_); }
    virtual ~Piece() { log_.push_back("gone " + name_); }
    Piece(const Piece&) = delete;
    Piece& operator=(const Piece&) = delete;
    int mark = 0;

  protected:
    Log& log_;
    std::string name_;
};

class BigPiece final : public Piece {
  public:
    using Piece::Piece;
    ~BigPiece() override { log_.push_back("gone big " + name_); }
    std::array<int64_t, 8> words{};
};

class FailingPiece final : public Piece {
  public:
    // The throw comes after Piece is complete, so the base is undone again while this class's own
    // destructor would not run.
    FailingPiece(Log& log, std::string name) : Piece(log, std::move(name)) { throw std::runtime_error("refused"); }
};

struct alignas(32) LooseWords {
    int64_t word;
};
class AlignedPiece final : public Piece {
  public:
    using Piece::Piece;
    LooseWords words{};
};

using Slot = PoolSlot<Piece, sizeof(BigPiece)>;

static_assert(Slot::fits<Piece> && Slot::fits<BigPiece>);
static_assert(!PoolSlot<Piece, sizeof(Piece)>::fits<BigPiece>, "too big");
// The size is exact here, so alignment alone makes the answer no; the next line changes only that.
static_assert(!PoolSlot<Piece, sizeof(AlignedPiece)>::fits<AlignedPiece>, "too loosely aligned");
static_assert(PoolSlot<Piece, sizeof(AlignedPiece), alignof(AlignedPiece)>::fits<AlignedPiece>);

TEST(PoolSlot, WhatItHoldsIsDestroyedOnceThroughItsOwnClassWhenEmptiedReplacedOrGone) {
    Log log;
    {
        Slot slot;
        EXPECT_EQ(slot, nullptr);
        slot.emplace<BigPiece>(log, "a");
        EXPECT_FALSE(slot == nullptr);
        slot.reset();
        EXPECT_EQ(slot, nullptr);
        slot.reset();  // an empty slot has nothing to destroy
        slot.emplace<Piece>(log, "b");
        slot.emplace<Piece>(log, "c");  // b goes before c is made in its room
        slot.emplace<BigPiece>(log, "d");
    }
    EXPECT_EQ(log, (Log{"made a", "gone big a", "gone a", "made b", "gone b", "made c", "gone c", "made d",
                        "gone big d", "gone d"}));
}

TEST(PoolSlot, AReusedSlotBuildsEachObjectFreshInTheSameRoom) {
    Log log;
    Slot slot;
    BigPiece& first = slot.emplace<BigPiece>(log, "a");
    EXPECT_EQ(slot.get(), &first);
    EXPECT_EQ(&*slot, &first);
    // Marks that would show through if the next object in this room were not initialised.
    first.mark = 7;
    first.words.fill(9);
    const void* room = slot.get();
    slot.reset();
    BigPiece& second = slot.emplace<BigPiece>(log, "b");
    EXPECT_EQ(static_cast<const void*>(&second), room);
    EXPECT_EQ(slot->mark, 0);
    EXPECT_EQ(second.words[7], 0);
}

TEST(PoolSlot, AConstructorThatThrowsLeavesTheSlotEmpty) {
    Log log;
    Slot slot;
    slot.emplace<Piece>(log, "a");
    // The old piece goes before the new one is built, so after the throw there is nothing to fall
    // back on.
    EXPECT_THROW(slot.emplace<FailingPiece>(log, "b"), std::runtime_error);
    EXPECT_EQ(slot, nullptr);
    slot.reset();
    // The half-made piece's base was undone by the language, once.
    EXPECT_EQ(log, (Log{"made a", "gone a", "made b", "gone b"}));
}

}  // namespace
