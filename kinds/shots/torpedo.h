#pragma once
// The torpedo (kind 31): a small self-propelled ship that a torpedo ship
// launches as an object of its own (a shipyard also builds it) and that
// blows up on reaching its target; stopped, at the end of its task or
// destroyed, it blows up where it is.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "kinds/ships/ships.h"

// The damage of the blast at its target and of the one where it stops.
constexpr int32_t TorpedoHit = 2000;
constexpr int32_t TorpedoBlast = 100;

// The word of a torpedo that follows the ship words in a saved image.
struct TorpedoWords {
    int32_t exploded;  // 1 once it has hit
};
static_assert(std::has_unique_object_representations_v<TorpedoWords>);
static_assert(sizeof(TorpedoWords) == sizeof(int32_t));

class Torpedo final : public _Ship, public TorpedoWords {
  public:
    Torpedo(int newId, int cellX, int cellY, int player);
    int Act() override;
    // The hit: the blast at its cell, and the warning when the target is
    // the local player's; 0.
    int Fire() override;
    // The root's attack cycle; 1.
    int AttackStep() override;
    // No hull.
    int DrawShip(int left, int top, int set, int picture) override;

    void VisitWords(WordVisitor& visitor) override;

  private:
    void Blast();
    // A computer's torpedo picks an enemy ship, or a shipyard, now and then.
    void ComTorpedo();
};

constexpr size_t TorpedoImageBytes = ShipImageBytes + sizeof(int32_t);
static_assert(TorpedoImageBytes == 628);
