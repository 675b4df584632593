// Every campaign stage's result rule from its stage start: with the stage as
// it stands nothing is decided; a win made by editing the state is answered
// at the next 200th frame, and so is each way of losing. A won game moves
// the campaign on through the game's own last phase.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/game_frame.h"
#include "app/states.h"
#include "tests/sim/campaign_fixture.h"
#include "tests/support/fixtures.h"
#include "world/record/alliance.h"

namespace {

using campaign::Play;

using Edit = std::function<void()>;

void Kill(const std::function<bool(const _Char&)>& pick) {
    for (int id = 1; id < CharCapacity; ++id)
        if (_Char* o = CharAt(id); o != nullptr && pick(*o)) o->hp = 0;
}

bool Counts(const _Char& o) { return o.kind != KIND_MINE && o.kind != KIND_TREASURE; }
bool EnemyOf1(const _Char& o) { return IsAllied(1, o.owner) == 0 && Counts(o); }
bool Own(const _Char& o) { return o.owner == 1 && Counts(o); }

Edit KillEnemies() {
    return [] { Kill(EnemyOf1); };
}
Edit KillOwn() {
    return [] { Kill(Own); };
}
Edit KillAt(int x, int y) {
    return [x, y] {
        if (_Char* o = CharAt(GetGroundChar(x, y))) o->hp = 0;
    };
}
// The building on the cell changes hands as a conqueror takes it.
Edit TakeAt(int x, int y, int player) {
    return [x, y, player] {
        _Char* o = CharAt(GetGroundChar(x, y));
        if (o == nullptr) return;
        o->CountOut();
        o->SetPlayer(player);
        o->CountIn();
        o->OnOwnerChanged();
    };
}
Edit Then(std::vector<Edit> edits) {
    return [edits] {
        for (const Edit& e : edits) e();
    };
}

struct Line {
    const char* what;
    Edit edit;
    int want;
};

struct StageRule {
    int stage;
    Edit win;  // a state the stage is won in
    std::vector<Line> losses;
};

std::ostream& operator<<(std::ostream& out, const StageRule& r) { return out << "stage " << r.stage; }

const std::vector<StageRule>& Rules() {
    static const std::vector<StageRule> rules = [] {
        const std::vector<Line> defaultLoss = {{"nothing of the player's left", KillOwn(), -1}};
        std::vector<StageRule> all;
        for (int stage : {1, 2, 3, 5, 6, 7, 8, 10, 13, 16, 18, 20}) all.push_back({stage, KillEnemies(), defaultLoss});
        const Edit killFireHouses = [] { Kill([](const _Char& o) { return Own(o) && o.kind == KIND_FIREHOUSE; }); };
        all.push_back({4,
                       TakeAt(97, 28, 1),
                       {{"the western headquarters falls", KillAt(57, 12), -1},
                        {"the fortress's headquarters falls", KillAt(97, 28), -1},
                        {"nothing of the player's left", KillOwn(), -1},
                        {"the fortress taken with nothing else", Then({KillOwn(), TakeAt(97, 28, 1)}), 1}}});
        all.push_back({9, KillEnemies(), {{"the headquarters falls", KillAt(90, 94), -1}}});
        all.push_back({11,
                       Then({TakeAt(105, 25, 1), TakeAt(100, 120, 1), TakeAt(20, 116, 1), TakeAt(69, 77, 1)}),
                       {{"a storehouse burns", KillAt(69, 77), -1}, {"nothing of the player's left", KillOwn(), -1}}});
        all.push_back({12,
                       KillEnemies(),
                       {{"the castle falls", KillAt(66, 100), -1}, {"nothing of the player's left", KillOwn(), -1}}});
        all.push_back({14,
                       [] { World.day = 5; },
                       {{"the fire houses burn", killFireHouses, -1},
                        {"the fire houses burn on day 5", Then({killFireHouses, [] { World.day = 5; }}), -1},
                        {"no enemy left", KillEnemies(), 1}}});
        // The port's headquarters in friendly hands outlives its enemies.
        all.push_back(
            {15, Then({TakeAt(45, 51, 2), KillEnemies()}), {{"the port's headquarters falls", KillAt(45, 51), -1}}});
        all.push_back({17,
                       KillEnemies(),
                       {{"the headquarters falls", KillAt(41, 46), -1},
                        {"the headquarters not whole",
                         [] {
                             if (_Char* hq = CharAt(GetGroundChar(41, 46))) hq->buildPercent = 99;
                         },
                         -1}}});
        all.push_back({19,
                       [] { Kill([](const _Char& o) { return EnemyOf1(o) && o.kind == KIND_TEMPLE; }); },
                       {{"nothing of the player's left", KillOwn(), 0}}});
        return all;
    }();
    return rules;
}

constexpr uint32_t EditFrame = 199;
constexpr uint32_t AnswerFrame = 200;

// The stage's rule for the local player at the first 200th frame, with the
// edit made after frame 199.
RunnerResult Answer(int stage, const Edit& edit) {
    Play play(stage);
    EXPECT_TRUE(play.Started());
    play.RunTo(EditFrame);
    if (edit) edit();
    play.RunTo(AnswerFrame);
    EXPECT_EQ(play.Problem(), "") << "stage " << stage;
    return play.Runner().Results().front();
}

class CampaignResult : public ::testing::TestWithParam<StageRule> {};

TEST_P(CampaignResult, IsAnsweredAtTheNext200thFrame) {
    const StageRule& rule = GetParam();
    const RunnerResult standing = Answer(rule.stage, nullptr);
    EXPECT_EQ(standing.player, 1);
    EXPECT_EQ(standing.result, 0) << "as it stands";
    const RunnerResult won = Answer(rule.stage, rule.win);
    EXPECT_EQ(won.result, 1) << "won";
    EXPECT_EQ(won.frame, AnswerFrame);
    for (const Line& line : rule.losses) {
        const RunnerResult r = Answer(rule.stage, line.edit);
        EXPECT_EQ(r.result, line.want) << line.what;
        if (line.want != 0) {
            EXPECT_EQ(r.frame, AnswerFrame) << line.what;
        }
    }
}

// The game's own last phase asks the rule, ends the game and moves the
// campaign on: the last stage of each campaign leads back to its first.
TEST_P(CampaignResult, AWonStageMovesTheCampaignOn) {
    const StageRule& rule = GetParam();
    testing_support::OpenMemoryScreen();
    CampaignFinished = 0;
    {
        Play play(rule.stage);
        ASSERT_TRUE(play.Started());
        play.RunTo(EditFrame);
        rule.win();
        CurState = ST_GAME_PRESENT;
        while (World.frame < AnswerFrame && CurState == ST_GAME_PRESENT) {
            play.Runner().RunLogic();
            Game();
        }
        EXPECT_EQ(World.frame, AnswerFrame);
        EXPECT_EQ(CurState, ST_WIN);
        EXPECT_EQ(play.BoxProblem(), "");
    }
    const int next = rule.stage == 13 ? 1 : rule.stage == 20 ? 14 : rule.stage + 1;
    EXPECT_EQ(CurStage, next);
    EXPECT_EQ(CampaignFinished, rule.stage == 13 || rule.stage == 20 ? 1 : 0);
    CampaignFinished = 0;
    CurState = ST_LOGO_MOVIE;
    testing_support::ResetDisplayGlobals();
}

INSTANTIATE_TEST_SUITE_P(Stages, CampaignResult, ::testing::ValuesIn(Rules()),
                         [](const auto& stage) { return "Stage" + std::to_string(stage.param.stage); });

}  // namespace
