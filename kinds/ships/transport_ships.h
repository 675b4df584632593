#pragma once
// The transport ships (kind 22): up to five land units carried across the
// water. The first nation's is armed with an arrow launcher that also hits
// flyers; the second nation's is unarmed and hidden until seen close up or
// unloading. A computer's transport fetches riders at one of its owner's
// buildings, then lands them where the enemy is weak.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "kinds/ships/ships.h"

// The words of a transport ship that follow the ship words in a saved image.
struct TransportWords {
    int32_t landingStep;  // the computer's landing routine
    int32_t landingX;     // the landing point chosen last
    int32_t landingY;
};

constexpr int TransportWordCount = 3;
constexpr size_t TransportImageBytes = ShipImageBytes + TransportWordCount * sizeof(int32_t);

static_assert(std::is_standard_layout_v<TransportWords>);
static_assert(std::has_unique_object_representations_v<TransportWords>);  // no padding
static_assert(sizeof(TransportWords) == TransportWordCount * sizeof(int32_t));
static_assert(TransportImageBytes == 636);

// Steps of the computer's landing routine.
enum LandingStep : int32_t {
    LANDING_WAIT = 10,     // for an attack of its owner
    LANDING_PICK = 20,     // a landing point
    LANDING_ARRIVE = 30,   // idle again at the point
    LANDING_UNLOAD = 40,   // its riders out
    LANDING_EMPTIED = 50,  // riders left aboard?
    LANDING_HOME = 60,     // off to an own building
    LANDING_FETCH = 70,    // riders to take there
};

constexpr int32_t TransportCapacity = 5;

class TransportShip : public _Ship, public TransportWords {
  public:
    TransportShip(const ShipLeaf& leaf, int newId, int cellX, int cellY, int player);

    // --- overrides, in table order ------------------------------------------
    int Act() override;
    // The root panel and the riders.
    int DrawPanel() override;
    // The first free land cell of the squares of side 1, 3, 5 and 7 round
    // the footprint's top-left cell, each row by row from its top left.
    int FindFreeTileAround(int& outX, int& outY) override;
    int CanTakePassenger() override;
    // --- end of the overrides -----------------------------------------------

    void VisitWords(WordVisitor& visitor) override;

  private:
    void ComLanding();
    // A landing point of the enemy's zone where the enemy is weak: 1 when
    // one was drawn, and the ship sent there.
    int PickLanding();
    // An own producing building drawn and the ship sent there: 1 when one
    // was.
    int SailHome();
    int32_t CargoStrength() const;
};

class TransportShip1 final : public TransportShip {
  public:
    TransportShip1(int newId, int cellX, int cellY, int player);
    // A single arrow, at ground and flying targets alike, then the reload.
    int Fire() override;
};

class TransportShip2 final : public TransportShip {
  public:
    TransportShip2(int newId, int cellX, int cellY, int player);
    // One layer: the facing picture alone.
    int Draw() override;
};
