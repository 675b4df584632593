// The computer players' records walked field by field, each under its own name, for saving and comparing.
#include <array>
#include <string>

#include "world/ai/com_player.h"
#include "world/record/field_walk.h"

namespace {

// The fields of one record under "ComPlayers[p].".
class RecordFields final : public FieldVisitor {
  public:
    RecordFields(FieldVisitor& to, int record) : to_(to), prefix_("ComPlayers[" + std::to_string(record) + "].") {}
    void Field(std::string_view name, std::span<uint8_t> bytes, FieldType type, WordScope scope) override {
        to_.Field(prefix_ + std::string(name), bytes, type, scope);
    }

  private:
    FieldVisitor& to_;
    std::string prefix_;
};

}  // namespace

// The list and the census are scratch between turns, but every machine
// fills them alike and the next turn reads them: they are compared too.
void _ComPlayer::VisitFields(FieldVisitor& v) {
    WalkField(v, "player", player);
    WalkField(v, "active", active);
    WalkField(v, "listCount", listCount);
    WalkField(v, "list", list);
    WalkField(v, "units", units);
    WalkField(v, "buildings", buildings);
    WalkField(v, "scores", scores);
    WalkField(v, "unitTotal", unitTotal);
    WalkField(v, "buildingTotal", buildingTotal);
    WalkField(v, "armedUnits", armedUnits);
    WalkField(v, "unfinished", unfinished);
    WalkField(v, "task", task);
    WalkField(v, "step", step);
    WalkField(v, "pickKind", pickKind);
    WalkField(v, "worker", worker);
    WalkField(v, "repairTarget", repairTarget);
    WalkField(v, "pointIndex", pointIndex);
    WalkField(v, "chosenUnit", chosenUnit);
    WalkField(v, "victim", victim);
    WalkField(v, "target", target);
    WalkField(v, "chosenShip", chosenShip);
    WalkField(v, "siteW", siteW);
    WalkField(v, "siteH", siteH);
    WalkField(v, "siteX", siteX);
    WalkField(v, "siteY", siteY);
    WalkField(v, "unused1", unused1);
    WalkField(v, "transport", transport);
    WalkField(v, "unused2", unused2);
    WalkField(v, "lastAttackFrame", lastAttackFrame);
    WalkField(v, "strength", strength);
}

void VisitComPlayers(FieldVisitor& v) {
    for (int p = 0; p < ComPlayerCount; ++p) {
        RecordFields record(v, p);
        ComPlayers[p].VisitFields(record);
    }
}
