#pragma once
// The eight producing building classes and their leaves, one per nation:
// Hq, Barrack, Shipyard, HeavyMaker, SpecialMaker, AirMaker, Temple (with
// the war temples as leaves) and Stable. All of them run the production
// rule of kinds/buildings/production_rule.h; what they make, how fast, where it
// appears and what the computer owner picks are rows of numbers. Only the
// Hq's goods and its computer owner's farmer rule, the Barrack's quota
// against flyers and the flag and stable pictures are code of their own.
#include <cstdint>

#include "kinds/buildings/production_rule.h"

// The Hq: a drop-off for workers' goods, which it hands on to its owner's
// money.
class Hq : public _Producer {
  public:
    Hq(const ProducerLeaf& leaf, int newId, int cellX, int cellY, int percent, int player);
    // The goods held and the owner's money, together.
    int TakeGoods(int n) override;
    int AddGoods(int n) override;

  protected:
    // A computer owner with a farmer quota and no farmer orders one, or,
    // without the money for it, sells every idle building it built.
    void BeforeComDraw() override;
};

class Barrack : public _Producer {
  public:
    Barrack(const ProducerLeaf& leaf, int newId, int cellX, int cellY, int percent, int player);
    // The three flags over a complete barracks.
    void DrawExtra() override;

  protected:
    // More shooters against many hostile flyers.
    int32_t ComQuota(int productKind, int32_t quota) const override;
};

class Shipyard : public _Producer {
  public:
    Shipyard(const ProducerLeaf& leaf, int newId, int cellX, int cellY, int percent, int player);
};

class _HeavyMaker : public _Producer {
  public:
    _HeavyMaker(const ProducerLeaf& leaf, int newId, int cellX, int cellY, int percent, int player);
};

class SpecialMaker : public _Producer {
  public:
    SpecialMaker(const ProducerLeaf& leaf, int newId, int cellX, int cellY, int percent, int player);
};

class _AirMaker : public _Producer {
  public:
    _AirMaker(const ProducerLeaf& leaf, int newId, int cellX, int cellY, int percent, int player);
};

class Temple : public _Producer {
  public:
    Temple(const ProducerLeaf& leaf, int newId, int cellX, int cellY, int percent, int player);
};

class Stable : public _Producer {
  public:
    Stable(const ProducerLeaf& leaf, int newId, int cellX, int cellY, int percent, int player);
};

// The leaves take the factory's argument list and their row of numbers.
class Hq1 final : public Hq {
  public:
    Hq1(int newId, int cellX, int cellY, int percent, int player);
};
class Hq2 final : public Hq {
  public:
    Hq2(int newId, int cellX, int cellY, int percent, int player);
};
class Barrack1 final : public Barrack {
  public:
    Barrack1(int newId, int cellX, int cellY, int percent, int player);
};
class Barrack2 final : public Barrack {
  public:
    Barrack2(int newId, int cellX, int cellY, int percent, int player);
};
class Shipyard1 final : public Shipyard {
  public:
    Shipyard1(int newId, int cellX, int cellY, int percent, int player);
};
class Shipyard2 final : public Shipyard {
  public:
    Shipyard2(int newId, int cellX, int cellY, int percent, int player);
};
class HeavyMaker1 final : public _HeavyMaker {
  public:
    HeavyMaker1(int newId, int cellX, int cellY, int percent, int player);
};
class HeavyMaker2 final : public _HeavyMaker {
  public:
    HeavyMaker2(int newId, int cellX, int cellY, int percent, int player);
};
class SpecialMaker1 final : public SpecialMaker {
  public:
    SpecialMaker1(int newId, int cellX, int cellY, int percent, int player);
};
class SpecialMaker2 final : public SpecialMaker {
  public:
    SpecialMaker2(int newId, int cellX, int cellY, int percent, int player);
};
class AirMaker1 final : public _AirMaker {
  public:
    AirMaker1(int newId, int cellX, int cellY, int percent, int player);
};
class AirMaker2 final : public _AirMaker {
  public:
    AirMaker2(int newId, int cellX, int cellY, int percent, int player);
};
class Temple1 final : public Temple {
  public:
    Temple1(int newId, int cellX, int cellY, int percent, int player);
};
class Temple2 final : public Temple {
  public:
    Temple2(int newId, int cellX, int cellY, int percent, int player);
};
class WarTemple1 final : public Temple {
  public:
    WarTemple1(int newId, int cellX, int cellY, int percent, int player);
};
class WarTemple2 final : public Temple {
  public:
    WarTemple2(int newId, int cellX, int cellY, int percent, int player);
};
// The first nation's stable shows its own overlay picture.
class Stable1 final : public Stable {
  public:
    Stable1(int newId, int cellX, int cellY, int percent, int player);
    void DrawExtra() override;
};
class Stable2 final : public Stable {
  public:
    Stable2(int newId, int cellX, int cellY, int percent, int player);
};
