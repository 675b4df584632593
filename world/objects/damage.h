#pragma once
// How much of a hit's power gets through, by the class of the hit and the
// armour class of the target.

// Weapon classes: fixed by each hit, not by the shooter.
constexpr int WC_GUN = 1;
constexpr int WC_ARROW = 2;
constexpr int WC_ROCKET = 3;
constexpr int WC_EXPLOSIVE = 4;  // bombs, cannon balls, mines, torpedoes, area and nuclear impacts
constexpr int WC_MELEE = 5;
constexpr int WC_MAGIC = 6;
constexpr int WC_HOMING = 7;
constexpr int WC_SHIPROCKET = 8;

// Armour classes (_Char::armourClass).
constexpr int AC_INFANTRY = 1;
constexpr int AC_CAVALRY = 2;
constexpr int AC_VEHICLE = 3;
constexpr int AC_SHIP = 4;
constexpr int AC_BUILDING = 5;
constexpr int AC_AIR = 6;

// The power times the factor of the weapon and armour classes (3/2, 2/3,
// 5/2, 4 or 1), rounded toward zero. An unknown armour class gives the power
// unchanged after a caption-only box (none for magic); an unknown weapon
// class gives it unchanged without one.
int CalcurateApowerWithAtb(int weaponClass, int armourClass, int power);
