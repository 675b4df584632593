#pragma once
// The root of every unit and building. Its saved words are CharWords; its
// virtual operations are declared in the one order every kind follows, each
// with the root's own behaviour. Objects refer to each other only by id and
// test an id with IsCharAlive (or IsCharOnMap) before using the object.
#include <cstdint>
#include <span>

#include "world/objects/char_words.h"
#include "world/record/record_io.h"

class SurfaceDC;

class _Char : public CharWords {
  public:
    // Clears every word, sets the starting values, appends the id to the
    // update order and marks it in use, free age 0 (an id outside 1-599 is
    // neither). The factory stores the object in the table; the leaf
    // constructor ends with CountIn.
    _Char(int newId, int cellX, int cellY, int player);
    _Char(const _Char&) = delete;
    _Char& operator=(const _Char&) = delete;

    // --- virtual operations, in table order ---------------------------------
    virtual int Act();  // once per tick; 0 asks to be freed. The root answers 1
    virtual int MoveTo(int cellX, int cellY);
    virtual int StartHarvest(int cellX, int cellY);
    virtual int MoveStep();  // 1 on arrival
    virtual int GetBuildPercent();
    // Takes n goods; 0 and nothing taken when fewer are held.
    virtual int TakeGoods(int n);
    virtual int AddGoods(int n);
    virtual int CalcScreenPos();
    virtual int Draw();
    virtual int DrawBurning();
    virtual int DrawHitFlash();
    virtual void MakeReady();  // campaign scripts arm a new nuclear bomber with it
    virtual int DrawPanel();
    // 1: back on the map; 0: off it (into a carrier or building), deselected.
    virtual void SetOnMap(int mode);
    virtual int Fire();  // nonzero when a shot cycle ends
    virtual int AttackStep();
    // One tick of the walk toward the attack's target: once within `reach`
    // cells (the range, unless the attack has its own), or when the walk is
    // over, the attack goes on at `rangeTestStep`; a march to a ground point
    // stops where it ends.
    void ApproachTarget(int32_t rangeTestStep, int32_t reach);
    void ApproachTarget(int32_t rangeTestStep) { ApproachTarget(rangeTestStep, range); }
    // The opening of a range test: a ground point goes back to
    // `approachStep` and a target gone from the map ends the attack; the
    // target to measure, else null with the step settled for this tick.
    _Char* RangeTestTarget(int32_t approachStep);
    // The target within range: its cell becomes the goal, its centre and
    // layer what is shot at; a flyer ends the attack of one that cannot hit
    // the air.
    void TakeAimAt(_Char& target);
    // The target out of range, measured from (fromX, fromY): an automatic
    // attack gives up a target that got away after it had been in range,
    // unless either side could still reach the other; otherwise, and for a
    // commanded attack always, the walk toward it goes on at `approachStep`.
    void ChaseTarget(const _Char& target, int fromX, int fromY, int32_t approachStep);
    virtual int BoardStep();
    virtual int SeekEnemy();
    virtual int SetTargetAt(int cellX, int cellY);
    virtual int AutoScan(int scanFlags);
    virtual int Retaliate(int scanFlags);
    // 1 off the map or where the cell's AttrMap value shares a bit with
    // moveMask.
    virtual int IsBlocked(int cellX, int cellY);
    virtual int TurnTo(int direction);
    virtual void SetMainMenu();
    virtual void SetMenu(int menu);
    virtual void OnOwnerChanged();
    virtual int FindFreeTileAround(int& outX, int& outY);
    // Sets its cell burning.
    virtual void StartFire();
    // The pixel centre of its cell.
    virtual void GetCenter(int& outX, int& outY);
    virtual int CanTakePassenger();
    virtual int LookAround();
    virtual void SpinStep();  // a whirlpool turns the ground object on its cells
    virtual int HitTestRect(int x1, int y1, int x2, int y2);
    virtual int HitTestPoint(int px, int py);
    virtual int SpeedUp();
    virtual void UnmarkTiles();
    virtual int DrawHpBar();
    virtual int SpecialCommand(int code);  // mine patterns 14-16
    // The movement counters of a unit; never called through the table.
    virtual int GetMoveDelay();
    virtual int GetMoveCounter();
    virtual int GetPathWait();
    virtual int GetPathFailures();
    virtual int GetBlockRetries();
    virtual int GetBlockWait();
    virtual void SetWorkSite(int cellX, int cellY);
    virtual int IsLaunchReady();
    // 1 when the object stands on the ground (or, where no ground object is,
    // mine) or air layer of a cell within `cells` of (cellX, cellY).
    virtual int IsObjectWithin(int objectId, int cellX, int cellY, int cells);
    virtual int TakeOrder();
    virtual int Dying();  // 1 when finished
    // Census out; every live passenger dies with it.
    virtual int Destroyed();
    // on 1: into the local Selection; 0: out of it.
    virtual void Select(int on, int withVoice);
    // --- end of the table ---------------------------------------------------

    virtual ~_Char();
    // The saved words of every class level, the root's first.
    virtual void VisitWords(WordVisitor& visitor);

    int GetPlayer() const { return owner; }
    int GetLayer() const { return layer; }
    int GetPassengerCount() const { return passengerCount; }
    int GetX() const { return x; }
    int GetY() const { return y; }
    int GetMaxHp() const { return maxHp; }
    int GetHp() const { return hp; }
    // 1 when any bit of the mask is set.
    int HasFlag(int32_t mask) const { return (flags & mask) != 0; }
    // Complete and on the map.
    int IsPresent() const { return buildPercent == 100 && onMap == 1; }
    // The code is among the shown command buttons; never while the panel
    // shows progress.
    int HasButton(int code) const;
    void TickBlink();

    // The guarded setters: a value out of range shows its box and changes
    // nothing (0).
    int SetPlayer(int player);
    int SetX(int cellX);
    int SetY(int cellY);
    int SetHp(int newHp);
    // 0 after a box for a kind outside 0-49.
    int GetKind();

    // With mode 3 the carrier must take passengers now; refused (0) when
    // full. Never more than 5 aboard.
    int AddPassenger(int passengerId, int mode);
    // When the attacker is alive: remembered and the hit raised; answers
    // whether it was alive.
    int NoteAttacker(int attacker);
    // A target the local player picked blinks for 20 ticks.
    void FlashAsTarget(int byId);

    // IsObjectWithin's search, giving the first cell where it finds the
    // object, row by row from the top and each row from the left; 0 and the
    // outputs untouched when it is not there.
    int FindObjectCell(int objectId, int cellX, int cellY, int& outX, int& outY, int cells) const;

    // --- fighting -----------------------------------------------------------
    // 1 when the object may attack the object of that id: the target is on
    // the map, the attacker armed (and able to hit the air for a flyer); a
    // TorpedoShip only takes ships and Shipyards.
    int CanAttack(int objectId) const;
    // The target setters of the attack family, run when an order is taken.
    // A live enemy (the flyer over the cell first, for an attacker that hits
    // the air) on the cell becomes the target (1); else the cell itself (0).
    int SetAttackTarget(int cellX, int cellY);
    // 1 when the live enemy became the target. A flyer that cannot be hit
    // is dropped with a stop.
    int SetAttackTargetId(int objectId);
    // A live object on the cell it can heal, else the cell itself.
    int SetHealTargetAt(int cellX, int cellY);
    // 0 and a stop when it cannot heal the object.
    int SetHealTarget(int objectId);
    // An own live Farmer on the cell, else the cell itself.
    int SetTransformTarget(int cellX, int cellY);
    // The decision of every automatic reaction to an enemy seen on a cell:
    // 1 when an attack order was written (saving what it interrupts).
    int Engage(int cellX, int cellY, int enemyId);
    // Takes a hit after the armour; a kill is counted for the attacker's
    // player only when the hit was more than the hit points left.
    void TakeDamage(int damage, int attackerPlayer);
    // Once a tick: armour from the hit points, idle power regain, the end of
    // the alarm, reloading and the hit flash.
    void TickStats();
    // The repair action: a hit point for 1 money each tick after the first
    // wait; stops when whole or when the owner cannot pay.
    int RepairStep();

    // --- visibility ---------------------------------------------------------
    // Seen by the player's allies among players 1-7 for the next 30 timer
    // steps; fades in when the local player is one of them.
    void RevealTo(int player);
    // 1 fade in, 2 fade out; nothing while a fade runs.
    void StartFade(int type);
    // The fog round the object revealed for its owner when it is due (after
    // creation, on the way, once a building is complete).
    void RefreshSight();
    // Every 10 ticks: at night the other side forgets the object, a hidden
    // object is forgotten by day too, and at daybreak everything is seen.
    void TickSeenTimers();
    // The fade of the local view, one tick; a selected object that is no
    // longer visible leaves the selection.
    void UpdateFade();

    // --- drawing --------------------------------------------------------------
    // A hit shows on an organic object as a short flash, unless one runs.
    void StartHitFlash();
    // The debug overlay of a selected object: its action, step, kind, owner
    // and goal, and the first live object not allied with the local player.
    void DrawDebugInfo(SurfaceDC& dc);
    // The pieces of the information panel, each at its fixed place.
    void DrawPortrait();
    void DrawHpGauge();
    void DrawArmourGauge();
    void DrawPowerGauge();
    // The production or construction percent, while the panel shows it.
    void DrawProgress();
    // Workers: a sack, or two above 200 goods.
    void DrawGoodsIcon();
    // Carriers of the local player: a row of their live passengers.
    void DrawPassengers();

    // The census: the owner's produced or lost count, per-kind count and
    // population, and the drop-off lists.
    void CountIn();
    void CountOut();
    // The end of a unit's construction: counted in, and its price per step
    // of production (a hundredth of the kind's cost) taken from the table.
    void CountInAtStepCost();
    // A new unit's hit points, power and armour, each at its full value.
    void SetFullStats(int32_t fullHp, int32_t fullPower, int32_t fullArmour);
    // A leaf's command buttons, up to the first 0 or the slots there are.
    void TakeButtons(std::span<const int32_t> list);

  protected:
    // The steps every concrete unit's Act starts a tick with: blink, the
    // automatic reactions with the kind's flags (the scan's, unless hitting
    // back has its own), the upkeep, and turning a dead object to dying.
    void BeginTick(int scanFlags, int hitBackFlags);
    void BeginTick(int scanFlags) { BeginTick(scanFlags, scanFlags); }
    // The middle of every unit's tick: taking the pending order, sight,
    // being seen and the fade, the stats, and clearing the unit's marks.
    void TickUpkeep();
    // The actions every kind shares, after the kind's own: idle (nothing
    // here), move, attack, dying and removal; any other becomes idle. 0
    // when the object has been destroyed and is to be freed.
    int SharedAction();
};

// Takes the id out of the local Selection; when the last entry goes,
// targeting ends. 1 when it was listed.
int DropFromSelection(int id);
