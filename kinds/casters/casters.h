#pragma once
// The spell-casters: foot units whose mana, the power of their record,
// pays for spells and for the fireballs they fight with, each carrying the
// mana left as its damage. The healers heal one friend or every friend
// round them and, by nation, hide the ground round them from enemies or
// clear the mines there; the battle casters call down lightning and turn
// their own workers into soldiers, or shake the earth and win enemies
// over. Idle casters now and then cast on their own, and casters of a
// computer player or on an automatic attack weave spells into the fight.
// Their saved words are the unit's alone.
#include <cstdint>

#include "world/objects/unit.h"

constexpr int CasterButtonSlots = 6;

// The numbers of one leaf.
struct CasterLeaf {
    const char* name;
    int32_t kind;
    int32_t nation;
    int32_t walkFrame;  // the first standing and walking frame
    int32_t castFrame;  // the first cast and attack frame
    int32_t deathFrame;
    int32_t portrait;
    int32_t passengerIcon;
    int32_t buttons[CasterButtonSlots];  // 0 ends the list
};

class _Buda : public _Unit {
  public:
    _Buda(const CasterLeaf& leaf, int newId, int cellX, int cellY, int player);

    int Act() override;
    // The fireball: 0 while its pictures run, 1 once it has ended or while
    // the caster reloads.
    int Fire() override;

    // One tick of a cast, the spell working on its third picture: 1 once
    // the pictures have come round, else 0.
    int CastStep(int spell);
    // A spell aimed at an object: the approach, the aim and the cast.
    int TargetSpellStep(int spell);
    // Heals the object as far as the mana goes, 1 mana for 5 hit points.
    void HealOne(int targetId);
    // Heals every wounded organic friend on four squares round the caster.
    void MassHeal();
    // The 9 x 9 cells round the caster unexplored for every player not
    // allied with its owner; 0 when the mana does not reach.
    int ConcealArea();
    // The first wounded organic friend on the square of the radius, row by
    // row; 0 when none.
    int FindHealTarget(int radius);
    // One of the objects on the square that are not friends, drawn at
    // random; 0 (and nothing drawn) when none.
    int FindSpellTarget(int radius);
    // An idle caster's own casting, now and then.
    void IdleSpells();

  private:
    // The spell's effect on the cast's working picture.
    void WorkSpell(int spell);
    void Thunder();
    void Earth();
    void Transform();
    void Betray();
    void DestroyMines();
    // The refusal of a spell the mana does not reach.
    void FailForPower();
    // During an attack: a spell in place of a fireball now and then.
    void WeaveSpell();
    // The cast or attack picture of the step and facing.
    void ShowCastPicture();
};

class HealBuda1 final : public _Buda {
  public:
    HealBuda1(int newId, int cellX, int cellY, int player);
};
class HealBuda2 final : public _Buda {
  public:
    HealBuda2(int newId, int cellX, int cellY, int player);
};
class WarBuda1 final : public _Buda {
  public:
    WarBuda1(int newId, int cellX, int cellY, int player);
};
class WarBuda2 final : public _Buda {
  public:
    WarBuda2(int newId, int cellX, int cellY, int player);
};
