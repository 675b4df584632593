#pragma once
// Vehicles, ships and flyers, seen from above and turned to any of the 16
// directions; the sets that hold them.
#include <initializer_list>
#include <utility>

#include "tools/mkdata/canvas.h"
#include "tools/mkdata/sprite_writer.h"

namespace tools {

// Draws in a machine's own frame: x to its right, y forward, in quarter
// pixels from its centre (times scale / 100); the frame is turned to
// Heading16(d).
class Body {
  public:
    Body(Canvas& canvas, int centreX4, int centreY4, int d16, int scale = 100);
    void Poly(std::initializer_list<std::pair<int, int>> points, uint8_t colour);
    void Box(int x0, int y0, int x1, int y1, uint8_t colour);
    void Disc(int x, int y, int r, uint8_t colour);
    void Oval(int x, int y, int across, int along, uint8_t colour);
    void Bar(int x0, int y0, int x1, int y1, int width, uint8_t colour);
    Point Map(int x, int y) const;

  private:
    Canvas& c_;
    Point centre_;
    Point f_;
    Point r_;
    int scale_;
};

// The machine kinds the demo draws.
enum class Machine {
    RocketCar,     // Tank1
    Carrier,       // Tank2
    CannonCar1,    // CannonTank1
    CannonCar2,    // CannonTank2
    LauncherCar,   // SamTank
    TurtleShip,    // HeavyWarShip1
    GreatShip,     // HeavyWarShip2
    Galley,        // LightWarShip1
    Junk,          // LightWarShip2
    RocketShip,    // RocketShip
    Barge,         // TransportShip1
    CoveredBarge,  // TransportShip2
    IronShip,      // TorpedoShip
    Torpedo,       // Torpedo
    Airship,       // AirTransport1
    Rotorcraft,    // AirTransport2
    Bomber,        // Bomber
    Gyro1,         // RocketFlyer1
    Gyro2,         // RocketFlyer2
    HeavyBomber,   // NuclearBomber
    Missile,       // the nuclear missile
};

// 0 or 1: whose nation's machine it is.
int NationOf(Machine m);
// The nation's mark on a machine: a white disc for the first nation, a black
// diamond for the second (the grey ramp no owner colour replaces).
void Emblem(Body& b, int x, int y, int r, int nation);

// One still picture (facing south-west), for portraits and icons.
Canvas MachinePicture(Machine m);

// The pictures by direction d (0-15) that the sets are cut from.
Canvas TankHull(Machine m, int d, int step);       // 48 x 48
Canvas TankTurret(Machine m, int d);               // 48 x 48
Canvas ShipUnder(Machine m, int d, int phase);     // the wake and shadow layer
Canvas ShipHull(Machine m, int d);                 // the turning upper layer
Canvas FlyerPicture(Machine m, int d, int phase);  // 64 x 64
Canvas MissilePicture(int d, int phase);           // 48 x 48

SpriteSetBuilder TankSet();
// Sets 24-31: the ship in them follows the set id.
SpriteSetBuilder ShipSet(int id);
SpriteSetBuilder TorpedoSet();
// Sets 34-36 and 39.
SpriteSetBuilder FlyerSet(int id);
SpriteSetBuilder MissileSet();

}  // namespace tools
