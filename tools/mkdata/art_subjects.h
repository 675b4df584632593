#pragma once
// What a portrait, a passenger icon or a train-and-build button shows: any
// unit, machine or building, drawn from its own pictures.
#include "tools/mkdata/art_buildings.h"
#include "tools/mkdata/art_machines.h"
#include "tools/mkdata/art_units.h"
#include "tools/mkdata/canvas.h"
#include "tools/mkdata/sprite_writer.h"

namespace tools {

struct Subject {
    enum class Kind { Unit, Machine, Building, Crate, Blank } kind = Kind::Blank;
    int which = 0;
    int nation = 0;
};

inline Subject Of(Unit u) { return {Subject::Kind::Unit, static_cast<int>(u), 0}; }
inline Subject Of(Machine m) { return {Subject::Kind::Machine, static_cast<int>(m), 0}; }
inline Subject Of(Building b, int nation) { return {Subject::Kind::Building, static_cast<int>(b), nation}; }
inline Subject Crate() { return {Subject::Kind::Crate, 0, 0}; }

// The picture at its own size; a Blank subject is an empty 32 x 32 canvas.
Canvas SubjectPicture(const Subject& s);
// The loot crate, as the game shows it on the map.
Canvas CratePicture();

// The portrait set (13): a raw backdrop at 95 and a portrait of every kind
// at the frame its kind names.
SpriteSetBuilder PortraitSet();
// The passenger icons of SPR_DEFAULT1, 260-285, 32 x 28 pictures.
void PutPassengerIcons(SpriteSetBuilder& set);

}  // namespace tools
