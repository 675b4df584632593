// The stage's and its players' fields for the one field walk, each under its name and with its scope.
#include <string>

#include "world/record/field_walk.h"
#include "world/record/stage.h"

namespace {

// The fields of one player of the stage under "players[p].".
class PlayerFields final : public FieldVisitor {
  public:
    PlayerFields(FieldVisitor& to, int player) : to_(to), prefix_("players[" + std::to_string(player) + "].") {}
    void Field(std::string_view name, std::span<uint8_t> bytes, FieldType type, WordScope scope) override {
        to_.Field(prefix_ + std::string(name), bytes, type, scope);
    }

  private:
    FieldVisitor& to_;
    std::string prefix_;
};

}  // namespace

// The marker colour differs per machine: the local player sees its own.
void _Player::VisitFields(FieldVisitor& v) {
    WalkField(v, "unused", unused);
    WalkField(v, "colour", colour, WordScope::PerMachine);
    WalkField(v, "ownBit", ownBit);
    WalkField(v, "allyMask", allyMask);
    WalkField(v, "nation", nation);
    WalkField(v, "controller", controller);
    WalkField(v, "money", money);
    WalkField(v, "quota", quota);
    WalkField(v, "count", count);
    WalkField(v, "techLevel", techLevel);
    WalkField(v, "techCap", techCap);
}

void _Stage::VisitFields(FieldVisitor& v) {
    for (int p = 0; p < 8; ++p) {
        PlayerFields player(v, p);
        players[p].VisitFields(player);
    }
    WalkField(v, "places", places);
    WalkField(v, "shipPoints", shipPoints);
    WalkField(v, "starts", starts);
    WalkField(v, "unused1", unused1);
    WalkField(v, "unused2", unused2);
    WalkField(v, "placeCount", placeCount);
    WalkField(v, "shipPointCount", shipPointCount);
    WalkField(v, "terrainFile", terrainFile);
    WalkField(v, "mapTitle", mapTitle);
    WalkField(v, "decoCount", decoCount);
    WalkField(v, "decoKind", decoKind);
    WalkField(v, "decoX", decoX);
    WalkField(v, "decoY", decoY);
    WalkField(v, "moveBlockCount", moveBlockCount);
    WalkField(v, "moveBlocks", moveBlocks);
    WalkField(v, "landingCount", landingCount);
    WalkField(v, "landingX", landingX);
    WalkField(v, "landingY", landingY);
    WalkField(v, "reserved", reserved);
}
