// The producing buildings' rows of numbers and leaves, and the Hq's, Barrack's and Stable's few rules of their own.
#include "kinds/buildings/production_buildings.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "kinds/leaf_row.h"
#include "platform/sound.h"
#include "platform/sprite_blit.h"
#include "platform/sprite_set.h"
#include "world/objects/char_draw.h"
#include "world/objects/char_table.h"
#include "world/objects/kind_table.h"
#include "world/objects/money.h"
#include "world/objects/order_codes.h"
#include "world/objects/orders.h"
#include "world/record/alliance.h"
#include "world/record/saturate.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

// --- what each class makes --------------------------------------------------------

// clang-format off
constexpr ProductRow HqProducts[] = {
    {ORDER_TRAIN_FARMER,        KIND_FARMER,        {2, 2}, -1, nullptr},
    {ORDER_TRAIN_BULLCART,      KIND_BULLCART,      {3, 3}, -1, nullptr},
};
// The pair is what _Producer::Make adds to StepTimeBase, first number for nation 0, second for
// nation 1. The -1 makes the product in the building's own nation, and Finish shows the caption
// only when that nation is neither 0 nor 1.
constexpr ProductRow BarrackProducts[] = {
    {ORDER_TRAIN_ARCHER,        KIND_ARCHER,        {1, 1}, -1, "0001 Barrack::Make()"},
    {ORDER_TRAIN_GUNNER,        KIND_GUNNER,        {1, 1}, -1, "0001 Barrack::Make()"},
    {ORDER_TRAIN_FOOTMAN,       KIND_FOOTMAN,       {1, 1}, -1, "0001 Barrack::Make()"},
};
// Row order has no effect, as FindProduct searches by order code. The last row's 4 makes stepCount
// climb one higher before each of the payments than the other two rows do.
constexpr ProductRow HeavyMakerProducts[] = {
    {ORDER_TRAIN_TANK,          KIND_TANK,          {3, 3}, -1, nullptr},
    {ORDER_TRAIN_CANNONTANK,    KIND_CANNONTANK,    {3, 3}, -1, nullptr},
    {ORDER_TRAIN_SAMTANK,       KIND_SAMTANK,       {4, 4}, -1, nullptr},
};
// Each step of the last row waits for StepTimeBase + 8, against + 2 for the first, so the dearest
// wait comes from this increment and not from the number of steps, which is 100 for every product.
constexpr ProductRow AirMakerProducts[] = {
    {ORDER_TRAIN_AIRTRANSPORT,  KIND_AIRTRANSPORT,  {2, 2}, -1, nullptr},
    {ORDER_TRAIN_BOMBER,        KIND_BOMBER,        {3, 3}, -1, nullptr},
    {ORDER_TRAIN_ROCKETFLYER,   KIND_ROCKETFLYER,   {4, 4}, -1, nullptr},
    {ORDER_TRAIN_NUCLEARBOMBER, KIND_NUCLEARBOMBER, {8, 8}, -1, nullptr},
};
// The first row is the one place in these tables where the nations differ in speed: nation 0 waits
// StepTimeBase + 5 for a step, nation 1 StepTimeBase + 4. A null caption means no box is shown for
// a bad nation.
constexpr ProductRow ShipyardProducts[] = {
    {ORDER_TRAIN_HEAVYWARSHIP,  KIND_HEAVYWARSHIP,  {5, 4}, -1, "0000 Shipyard::Make()"},
    {ORDER_TRAIN_TRANSPORTSHIP, KIND_TRANSPORTSHIP, {3, 3}, -1, "0001 Shipyard:Make()"},
    {ORDER_TRAIN_LIGHTWARSHIP,  KIND_LIGHTWARSHIP,  {3, 3}, -1, "0110 Shipyard::Make()"},
    {ORDER_TRAIN_TORPEDO,       KIND_TORPEDO,       {2, 2}, -1, nullptr},
    {ORDER_TRAIN_ROCKETSHIP,    KIND_ROCKETSHIP,    {4, 4}, -1, nullptr},
    {ORDER_TRAIN_TORPEDOSHIP,   KIND_TORPEDOSHIP,   {3, 3}, -1, nullptr},
};
// The step time stays StepTimeBase. Either nation makes the first nation's
// mine layer, at its own price.
constexpr ProductRow SpecialMakerProducts[] = {
    {ORDER_TRAIN_CONQUEROR,     KIND_CONQUEROR,     {0, 0}, -1, nullptr},
    {ORDER_TRAIN_MINELAYER,     KIND_MINELAYER,     {0, 0},  0, nullptr},
};
// Temples and war temples share both rows, so FindProduct accepts either order in either building.
// What separates them is the button in the leaf, which TempleChoices tests for a computer owner.
constexpr ProductRow TempleProducts[] = {
    {ORDER_TRAIN_HEALBUDA,      KIND_HEALBUDA,      {1, 1}, -1, "0001 Temple::Make()"},
    {ORDER_TRAIN_WARBUDA,       KIND_WARBUDA,       {1, 1}, -1, "0001 Temple::Make()"},
};
// An order missing from this table is no production for the building: _Producer::Act finds no row
// for it and sets the action back to idle.
constexpr ProductRow StableProducts[] = {
    {ORDER_TRAIN_HORSEMAN,      KIND_HORSEMAN,      {4, 4}, -1, "0001 Stable::Make()"},
};

// --- what a computer owner picks: r, the order, the button it needs shown, the nation --

constexpr ComChoice HqChoices[] = {{0, ORDER_TRAIN_FARMER, 0, -1}, {1, ORDER_TRAIN_BULLCART, 0, -1}};
// No button test: a Gunner is ordered below its tech level too.
constexpr ComChoice BarrackChoices[] = {
    {0, ORDER_TRAIN_FOOTMAN, 0, -1}, {1, ORDER_TRAIN_ARCHER, 0, -1}, {2, ORDER_TRAIN_GUNNER, 0, -1}};
// A product has one r per nation because the nations use different button numbers. On HeavyMaker2,
// r = 0 finds button 34 absent and orders nothing, while r = 1 finds 35. Button 64 is in
// HeavyMaker1's leaf alone, so r = 4 does nothing for the second nation.
constexpr ComChoice HeavyMakerChoices[] = {
    {0, ORDER_TRAIN_TANK, 34, -1}, {1, ORDER_TRAIN_TANK, 35, -1}, {2, ORDER_TRAIN_CANNONTANK, 58, -1},
    {3, ORDER_TRAIN_CANNONTANK, 59, -1}, {4, ORDER_TRAIN_SAMTANK, 64, -1}};
// The button test ties these picks to the menu, which follows the tech cap. AirMaker1 below cap 6
// shows three buttons and orders nothing; at cap 6 button 49 appears and r = 0 works, and at cap 7
// button 52 lets r = 2 work as well.
constexpr ComChoice AirMakerChoices[] = {
    {0, ORDER_TRAIN_AIRTRANSPORT, 49, -1}, {1, ORDER_TRAIN_AIRTRANSPORT, 50, -1},
    {2, ORDER_TRAIN_ROCKETFLYER, 52, -1},  {3, ORDER_TRAIN_ROCKETFLYER, 53, -1},
    {4, ORDER_TRAIN_BOMBER, 51, -1},       {5, ORDER_TRAIN_NUCLEARBOMBER, 65, -1}};
// Button 0 skips the menu test, so these orders don't wait for the tech level that shows their
// button. The nation column decides instead: r = 2 is for nation 1 only, r = 3 for nation 0 only.
constexpr ComChoice ShipyardChoices[] = {
    {0, ORDER_TRAIN_HEAVYWARSHIP, 0, -1}, {1, ORDER_TRAIN_LIGHTWARSHIP, 0, -1}, {2, ORDER_TRAIN_ROCKETSHIP, 0, 1},
    {3, ORDER_TRAIN_TORPEDOSHIP, 0, 0},   {4, ORDER_TRAIN_TRANSPORTSHIP, 0, -1}};
// The last column keeps the computer's second pick to nation 0, though SpecialMakerProducts would
// accept the order from either nation.
constexpr ComChoice SpecialMakerChoices[] = {{0, ORDER_TRAIN_CONQUEROR, 0, -1}, {1, ORDER_TRAIN_MINELAYER, 0, 0}};
// Each of the four leaves carries exactly one of these buttons, so each has one r that can order:
// 0 for Temple1, 1 for Temple2, 2 for WarTemple1 and 3 for WarTemple2. The other draws pass
// without an order.
constexpr ComChoice TempleChoices[] = {
    {0, ORDER_TRAIN_HEALBUDA, 54, -1}, {1, ORDER_TRAIN_HEALBUDA, 55, -1},
    {2, ORDER_TRAIN_WARBUDA, 56, -1},  {3, ORDER_TRAIN_WARBUDA, 57, -1}};
// Stable1 has button 60 and Stable2 has 61, so a given stable answers to one of the two r values
// and ignores the other.
constexpr ComChoice StableChoices[] = {{0, ORDER_TRAIN_HORSEMAN, 60, -1}, {1, ORDER_TRAIN_HORSEMAN, 61, -1}};
// clang-format on

// --- the classes ------------------------------------------------------------------------

// clang-format off
constexpr ProducerClass HqNumbers{
    .name = "Hq", .usedTop = 1, .maxHp = 1000, .armour = 70, .constructionFactor = 10,
    .flags = CF_DROPOFF, .techLevel = 1, .doubleBlink = true,
    .products = HqProducts, .readyVoice = EF_VOICE_TRIANDONE, .voiceBeforeId = false, .spawn = SpawnSearch::Ring,
    .cancelWhenBroke = ComSource::FrameAndFrameRandom, .makeCaption = "0000 Hq::Make()",
    .comSource = ComSource::FrameAndFrameRandom, .comModulus = 586, .comChoices = HqChoices};
// usedTop 0 makes the used rows 0 to 2, the whole 3 x 3 footprint. With techLevel 0,
// RaiseTechLevel returns at once. The modulus 199 against three choices means that only 3 of 199
// remainders lead to a pick.
constexpr ProducerClass BarrackNumbers{
    .name = "Barrack", .usedTop = 0, .maxHp = 700, .armour = 50, .constructionFactor = 5,
    .flags = 0, .techLevel = 0, .doubleBlink = false,
    .products = BarrackProducts, .readyVoice = EF_VOICE_TRIANDONE, .voiceBeforeId = false, .spawn = SpawnSearch::Ring,
    .cancelWhenBroke = ComSource::FrameRandom, .makeCaption = "0000 Barrack::Make()",
    .comSource = ComSource::FrameAndFrameRandom, .comModulus = 199, .comChoices = BarrackChoices};
// CF_SHIPYARD is added to the flags the base constructor set. SpawnSearch::Water looks for free
// water in squares reaching 2 to 9 cells from the building, so a yard with no such room gets its
// money back in Finish.
constexpr ProducerClass ShipyardNumbers{
    .name = "Shipyard", .usedTop = 1, .maxHp = 700, .armour = 50, .constructionFactor = 5,
    .flags = CF_SHIPYARD, .techLevel = 0, .doubleBlink = false,
    .products = ShipyardProducts, .readyVoice = EF_VOICE_MAKEDONE, .voiceBeforeId = false, .spawn = SpawnSearch::Water,
    .cancelWhenBroke = ComSource::Random, .makeCaption = "0045 Shipyard::Make()",
    .comSource = ComSource::Random, .comModulus = 511, .comChoices = ShipyardChoices};
// Completing this building lifts its owner to tech level 5 if the cap allows, which is also the
// level at which its own leaves show their full menu: HeavyMaker1 goes from 4 buttons to 6.
// voiceBeforeId plays the ready voice before an id is asked for, so it's heard even when none is
// free.
constexpr ProducerClass HeavyMakerNumbers{
    .name = "_HeavyMaker", .usedTop = 1, .maxHp = 700, .armour = 50, .constructionFactor = 5,
    .flags = 0, .techLevel = 5, .doubleBlink = false,
    .products = HeavyMakerProducts, .readyVoice = EF_VOICE_MAKEDONE, .voiceBeforeId = true, .spawn = SpawnSearch::Ring,
    .cancelWhenBroke = ComSource::Random, .makeCaption = "0000 _HeavyMaker::Make()",
    .comSource = ComSource::Random, .comModulus = 211, .comChoices = HeavyMakerChoices};
// Tech level 7 reaches beyond this building, as every leaf with MenuBasis::TechLevel reads the
// owner's level: both shipyards go to seven buttons. Its own leaves show the same count at every
// level.
constexpr ProducerClass SpecialMakerNumbers{
    .name = "SpecialMaker", .usedTop = 1, .maxHp = 700, .armour = 50, .constructionFactor = 5,
    .flags = 0, .techLevel = 7, .doubleBlink = false,
    .products = SpecialMakerProducts, .readyVoice = EF_VOICE_TRIANDONE, .voiceBeforeId = false,
    .spawn = SpawnSearch::Ring,
    .cancelWhenBroke = ComSource::Random, .makeCaption = "this is test!!!!!!!!!!!!!!!!!!!",
    .comSource = ComSource::Random, .comModulus = 467, .comChoices = SpecialMakerChoices};
// SpawnSearch::Air tries squares reaching 1 to 4 cells out. techLevel 0 leaves the owner's level
// alone, and the leaves read the cap, so this class neither raises the tech level nor depends on
// it.
constexpr ProducerClass AirMakerNumbers{
    .name = "_AirMaker", .usedTop = 1, .maxHp = 700, .armour = 55, .constructionFactor = 5,
    .flags = 0, .techLevel = 0, .doubleBlink = false,
    .products = AirMakerProducts, .readyVoice = EF_VOICE_MAKEDONE, .voiceBeforeId = false, .spawn = SpawnSearch::Air,
    .cancelWhenBroke = ComSource::FrameAndFrameRandom, .makeCaption = "000 _AirMaker::Make()",
    .comSource = ComSource::FrameAndFrameRandom, .comModulus = 211, .comChoices = AirMakerChoices};
// The war temples are built from these numbers too, so completing either sort raises the owner to
// tech level 8 when the cap is at least 8.
constexpr ProducerClass TempleNumbers{
    .name = "Temple", .usedTop = 1, .maxHp = 700, .armour = 50, .constructionFactor = 5,
    .flags = 0, .techLevel = 8, .doubleBlink = false,
    .products = TempleProducts, .readyVoice = EF_VOICE_TRIANDONE, .voiceBeforeId = false, .spawn = SpawnSearch::Ring,
    .cancelWhenBroke = ComSource::Random, .makeCaption = "0000 Temple::Make()",
    .comSource = ComSource::Random, .comModulus = 201, .comChoices = TempleChoices};
// The pick is (frame + frame random + id) % 216. A sum of 433 gives 1, the row for button 61, so a
// Stable2 may order and a Stable1 does nothing.
constexpr ProducerClass StableNumbers{
    .name = "Stable", .usedTop = 0, .maxHp = 700, .armour = 50, .constructionFactor = 5,
    .flags = 0, .techLevel = 0, .doubleBlink = false,
    .products = StableProducts, .readyVoice = EF_VOICE_TRIANDONE, .voiceBeforeId = false, .spawn = SpawnSearch::Ring,
    .cancelWhenBroke = ComSource::FrameAndFrameRandom, .makeCaption = "0000 Stable::Make()",
    .comSource = ComSource::FrameAndFrameRandom, .comModulus = 216, .comChoices = StableChoices};
// clang-format on

// --- the leaves: pictures, portrait, and the menu by tech level (or cap) 0-8 ------------

constexpr MenuBasis Level = MenuBasis::TechLevel;
// Leaves marked so take the owner's techCap in SetMainMenu, and their menu doesn't wait for
// another building to raise the level. With cap 8 and tech level 0, AirMaker2 already shows all
// seven buttons.
constexpr MenuBasis Cap = MenuBasis::TechCap;

// The first nation's air maker below cap 6 shows the three buttons every
// building has, rather than whatever count it was left with.
// clang-format off
constexpr ProducerLeaf Leaves[] = {
    // leaf               kind               nation  picture          portrait  reveals  menu by
    //                    buttons                        shown by tech level (or cap) 0-8
    {"Hq1",              KIND_HQ,           0,      SPR_BUILD2, 3,   30,       true,    Level,
                          {11, 12, 6, 26, 62},           {4, 4, 4, 4, 5, 5, 5, 5, 5}},
    {"Hq2",              KIND_HQ,           1,      SPR_BUILD3, 3,   70,       true,    Level,
                          {11, 12, 6, 27, 63},           {4, 4, 4, 4, 5, 5, 5, 5, 5}},
    {"Barrack1",         KIND_BARRACK,      0,      SPR_BUILD2, 83,  31,       true,    Level,
                          {11, 12, 6, 32, 28, 30},       {5, 5, 5, 6, 6, 6, 6, 6, 6}},
    {"Barrack2",         KIND_BARRACK,      1,      SPR_BUILD3, 83,  71,       true,    Level,
                          {11, 12, 6, 33, 29, 31},       {5, 5, 5, 6, 6, 6, 6, 6, 6}},
    {"Shipyard1",        KIND_SHIPYARD,     0,      SPR_BUILD2, 192, 36,       true,    Level,
                          {11, 12, 6, 38, 40, 36, 43},   {5, 5, 5, 5, 5, 5, 5, 7, 7}},
    {"Shipyard2",        KIND_SHIPYARD,     1,      SPR_BUILD3, 192, 76,       true,    Level,
                          {11, 12, 6, 39, 41, 37, 42},   {5, 5, 5, 6, 6, 6, 6, 7, 7}},
    {"HeavyMaker1",      KIND_HEAVYMAKER,   0,      SPR_BUILD2, 183, 35,       true,    Level,
                          {11, 12, 6, 34, 58, 64},       {4, 4, 4, 4, 4, 6, 6, 6, 6}},
    {"HeavyMaker2",      KIND_HEAVYMAKER,   1,      SPR_BUILD3, 183, 75,       true,    Level,
                          {11, 12, 6, 35, 59},           {4, 4, 4, 4, 4, 5, 5, 5, 5}},
    {"SpecialMaker1",    KIND_SPECIALMAKER, 0,      SPR_BUILD5, 3,   37,       true,    Level,
                          {11, 12, 6, 45, 48},           {5, 5, 5, 5, 5, 5, 5, 5, 5}},
    {"SpecialMaker2",    KIND_SPECIALMAKER, 1,      SPR_BUILD5, 12,  77,       true,    Level,
                          {11, 12, 6, 46},               {4, 4, 4, 4, 4, 4, 4, 4, 4}},
    {"AirMaker1",        KIND_AIRMAKER,     0,      SPR_BUILD2, 243, 38,       true,    Cap,
                          {11, 12, 6, 49, 52},           {3, 3, 3, 3, 3, 3, 4, 5, 5}},
    {"AirMaker2",        KIND_AIRMAKER,     1,      SPR_BUILD3, 243, 78,       true,    Cap,
                          {11, 12, 6, 50, 53, 51, 65},   {4, 4, 4, 4, 4, 4, 4, 5, 7}},
    {"Temple1",          KIND_TEMPLE,       0,      SPR_BUILD2, 252, 39,       false,   Level,
                          {11, 12, 6, 54},               {4, 4, 4, 4, 4, 4, 4, 4, 4}},
    {"Temple2",          KIND_TEMPLE,       1,      SPR_BUILD3, 252, 79,       false,   Level,
                          {11, 12, 6, 55},               {4, 4, 4, 4, 4, 4, 4, 4, 4}},
    {"WarTemple1",       KIND_WARTEMPLE,    0,      SPR_BUILD5, 183, 42,       true,    Level,
                          {11, 12, 6, 56},               {4, 4, 4, 4, 4, 4, 4, 4, 4}},
    {"WarTemple2",       KIND_WARTEMPLE,    1,      SPR_BUILD5, 192, 82,       true,    Level,
                          {11, 12, 6, 57},               {4, 4, 4, 4, 4, 4, 4, 4, 4}},
    {"Stable1",          KIND_STABLE,       0,      SPR_BUILD5, 63,  41,       true,    Level,
                          {11, 12, 6, 60},               {4, 4, 4, 4, 4, 4, 4, 4, 4}},
    {"Stable2",          KIND_STABLE,       1,      SPR_BUILD5, 72,  81,       true,    Level,
                          {11, 12, 6, 61},               {4, 4, 4, 4, 4, 4, 4, 4, 4}},
};
// clang-format on

consteval const ProducerLeaf& Row(std::string_view name) { return FindLeaf(Leaves, name); }

// --- pictures over a complete building ------------------------------------------------

struct FlagPlace {
    // Pixels, added to the building's screenX.
    int32_t x;
    // Added to screenY, so a negative value such as -13 puts the picture's top above the
    // footprint.
    int32_t y;
};
// One nation's flags: three places that share one run of three pictures. Barrack::DrawExtra loops
// over exactly three of each, so a change of either count must be made there too.
struct FlagSet {
    // The first of three consecutive frames in SPR_MOUSE; the two after it must be flag pictures
    // as well.
    int32_t firstFrame;
    FlagPlace at[3];  // from the footprint's top-left corner on the screen
};
// Indexed by nation. The first set runs through frames 80 to 82, the second through 84 to 86.
constexpr FlagSet BarrackFlags[2] = {
    {80, {{15, 5}, {56, -13}, {43, 26}}},
    {84, {{26, 42}, {33, 4}, {58, 22}}},
};
constexpr FlagPlace StableOverlayAt{17, -17};
// The first of two pictures: Stable1::DrawExtra alternates between 138 and 139 in the building's
// own sprite set.
constexpr int32_t StableOverlayFrame = 138;

// A frame of a set through the owner's colours, clipped.
void DrawOwnerFrame(int set, int frame, int left, int top, int player) {
    // When the set has no such frame, f is empty and the picture is left out, with the rest of the
    // drawing unaffected.
    const auto f = GetFrame(set, frame);
    if (f) DrawSpriteRemapClip(left, top, f->width, f->height, f->bytes, PlayerColourTable(player));
}

}  // namespace

// --- the classes ------------------------------------------------------------------------

Hq::Hq(const ProducerLeaf& leaf, int newId, int cellX, int cellY, int percent, int player)
    : _Producer(HqNumbers, leaf, newId, cellX, cellY, percent, player) {}
// The class constructors only pair their numbers with the leaf's row. Both are constants at
// namespace scope, so they outlive every building made from them.
Barrack::Barrack(const ProducerLeaf& leaf, int newId, int cellX, int cellY, int percent, int player)
    : _Producer(BarrackNumbers, leaf, newId, cellX, cellY, percent, player) {}
Shipyard::Shipyard(const ProducerLeaf& leaf, int newId, int cellX, int cellY, int percent, int player)
    : _Producer(ShipyardNumbers, leaf, newId, cellX, cellY, percent, player) {}
_HeavyMaker::_HeavyMaker(const ProducerLeaf& leaf, int newId, int cellX, int cellY, int percent, int player)
    : _Producer(HeavyMakerNumbers, leaf, newId, cellX, cellY, percent, player) {}
SpecialMaker::SpecialMaker(const ProducerLeaf& leaf, int newId, int cellX, int cellY, int percent, int player)
    : _Producer(SpecialMakerNumbers, leaf, newId, cellX, cellY, percent, player) {}
_AirMaker::_AirMaker(const ProducerLeaf& leaf, int newId, int cellX, int cellY, int percent, int player)
    : _Producer(AirMakerNumbers, leaf, newId, cellX, cellY, percent, player) {}
Temple::Temple(const ProducerLeaf& leaf, int newId, int cellX, int cellY, int percent, int player)
    : _Producer(TempleNumbers, leaf, newId, cellX, cellY, percent, player) {}
Stable::Stable(const ProducerLeaf& leaf, int newId, int cellX, int cellY, int percent, int player)
    : _Producer(StableNumbers, leaf, newId, cellX, cellY, percent, player) {}

// Row is consteval: the leaf is found by name during compilation, and making a building costs no
// search. The string must match the name column of Leaves.
Hq1::Hq1(int newId, int cellX, int cellY, int percent, int player)
    : Hq(Row("Hq1"), newId, cellX, cellY, percent, player) {}
Hq2::Hq2(int newId, int cellX, int cellY, int percent, int player)
    : Hq(Row("Hq2"), newId, cellX, cellY, percent, player) {}
Barrack1::Barrack1(int newId, int cellX, int cellY, int percent, int player)
    : Barrack(Row("Barrack1"), newId, cellX, cellY, percent, player) {}
Barrack2::Barrack2(int newId, int cellX, int cellY, int percent, int player)
    : Barrack(Row("Barrack2"), newId, cellX, cellY, percent, player) {}
Shipyard1::Shipyard1(int newId, int cellX, int cellY, int percent, int player)
    : Shipyard(Row("Shipyard1"), newId, cellX, cellY, percent, player) {}
Shipyard2::Shipyard2(int newId, int cellX, int cellY, int percent, int player)
    : Shipyard(Row("Shipyard2"), newId, cellX, cellY, percent, player) {}
HeavyMaker1::HeavyMaker1(int newId, int cellX, int cellY, int percent, int player)
    : _HeavyMaker(Row("HeavyMaker1"), newId, cellX, cellY, percent, player) {}
HeavyMaker2::HeavyMaker2(int newId, int cellX, int cellY, int percent, int player)
    : _HeavyMaker(Row("HeavyMaker2"), newId, cellX, cellY, percent, player) {}
SpecialMaker1::SpecialMaker1(int newId, int cellX, int cellY, int percent, int player)
    : SpecialMaker(Row("SpecialMaker1"), newId, cellX, cellY, percent, player) {}
SpecialMaker2::SpecialMaker2(int newId, int cellX, int cellY, int percent, int player)
    : SpecialMaker(Row("SpecialMaker2"), newId, cellX, cellY, percent, player) {}
AirMaker1::AirMaker1(int newId, int cellX, int cellY, int percent, int player)
    : _AirMaker(Row("AirMaker1"), newId, cellX, cellY, percent, player) {}
AirMaker2::AirMaker2(int newId, int cellX, int cellY, int percent, int player)
    : _AirMaker(Row("AirMaker2"), newId, cellX, cellY, percent, player) {}
// The row's reveals column is false, so unlike the other leaves the two temples don't call
// RefreshSight from the constructor when they are made complete.
Temple1::Temple1(int newId, int cellX, int cellY, int percent, int player)
    : Temple(Row("Temple1"), newId, cellX, cellY, percent, player) {}
Temple2::Temple2(int newId, int cellX, int cellY, int percent, int player)
    : Temple(Row("Temple2"), newId, cellX, cellY, percent, player) {}
// A Temple in its numbers and products, but the row gives it KIND_WARTEMPLE, its own button and a
// true reveals column.
WarTemple1::WarTemple1(int newId, int cellX, int cellY, int percent, int player)
    : Temple(Row("WarTemple1"), newId, cellX, cellY, percent, player) {}
WarTemple2::WarTemple2(int newId, int cellX, int cellY, int percent, int player)
    : Temple(Row("WarTemple2"), newId, cellX, cellY, percent, player) {}
Stable1::Stable1(int newId, int cellX, int cellY, int percent, int player)
    : Stable(Row("Stable1"), newId, cellX, cellY, percent, player) {}
Stable2::Stable2(int newId, int cellX, int cellY, int percent, int player)
    : Stable(Row("Stable2"), newId, cellX, cellY, percent, player) {}

// --- the Hq ---------------------------------------------------------------------------

int Hq::TakeGoods(int n) {
    // All or nothing: with 300 goods held and 500 asked for, the answer is 0 and neither the goods
    // nor the owner's money changes.
    if (goods < n) return 0;
    // The difference is taken in 64 bits and brought back by Saturate, so an extreme n can't
    // overflow a signed 32-bit subtraction.
    goods = Saturate(int64_t{goods} - n);
    // The same goods are already counted in the owner's money by AddGoods, so they must leave both
    // together. Widening before the minus sign matters for the lowest 32-bit value, whose negation
    // doesn't fit in 32 bits.
    AddMoney(owner, Saturate(-int64_t{n}));
    return 1;
}

// The counterpart of TakeGoods. It has no limit to refuse at and always returns 1; a sum too large
// for the field is saturated.
int Hq::AddGoods(int n) {
    goods = Saturate(int64_t{goods} + n);
    AddMoney(owner, n);
    return 1;
}

// Called from _Producer::ComThink, which has already checked that the owner is a player and a
// computer, so the index is valid here. The usual draw still follows in the same tick, whatever
// this does.
void Hq::BeforeComDraw() {
    const _Player& player = Stage.players[owner];
    // One living farmer is enough to end the rule: it restarts an economy that has none and
    // doesn't fill the quota, which is left to HqChoices.
    if (player.quota[KIND_FARMER] <= 0 || player.count[KIND_FARMER] != 0) return;
    // The price is that of the Hq's own nation, and the whole of it must be at hand, although
    // production itself pays in steps.
    if (player.money >= KindTable.Get(KIND_FARMER, nation).cost) {
        SetOrderTrainFarmer(id, SRC_AUTO);
        return;
    }
    // Broke without workers: what was built during the game is sold, never
    // an Hq and never what the stage placed.
    for (int other = 1; other < CharCapacity; ++other) {
        // The scan starts at 1 because id 0 stands for no object. An empty slot gives null and is
        // passed over.
        const _Char* building = CharAt(other);
        // Only idle buildings qualify, so one that is producing or already selling keeps its
        // order. The loop has no early end: every match is sold in this one pass, not just enough
        // to pay for a farmer.
        if (building != nullptr && building->owner == owner && building->HasFlag(CF_PRODUCER) &&
            building->createdComplete == 0 && building->kind != KIND_HQ && building->action == ACTION_IDLE)
            SetOrderSell(other, SRC_AUTO);
    }
}

// --- the Barrack ------------------------------------------------------------------------

int32_t Barrack::ComQuota(int productKind, int32_t quota) const {
    if (productKind != KIND_ARCHER && productKind != KIND_GUNNER) return quota;
    // The test below is strict, so five hostile flyers change nothing and the sixth raises the
    // quota.
    constexpr int ManyFlyers = 5;
    int flyers = 0;
    // This walks the whole object table, but ComThink asks for a quota only after a choice row has
    // matched, so it doesn't run on every idle tick.
    for (int other = 1; other < CharCapacity; ++other) {
        const _Char* flyer = CharAt(other);
        if (flyer != nullptr && flyer->onMap == 1 && flyer->HasFlag(CF_FLYING) && flyer->HasFlag(CF_CAN_ATTACK) &&
            flyer->scripted == 0 && !IsAllied(flyer->owner, owner))
            ++flyers;
    }
    // Half as much again, rounded down: a quota of 5 becomes 5 + 250 / 100 = 7, while a quota of 1
    // stays 1. The product is formed in 64 bits so that the multiplication by 50 can't overflow.
    return flyers > ManyFlyers ? Saturate(int64_t{quota} + int64_t{quota} * 50 / 100) : quota;
}

void Barrack::DrawExtra() {
    if (look != LOOK_COMPLETE) return;
    // Any nation other than 1 takes the first set, which keeps the index inside the two entries.
    const FlagSet& set = BarrackFlags[nation == 1 ? 1 : 0];
    for (int k = 0; k < 3; ++k) {
        // Each picture stays for two frames, and k shifts the three flags against each other. At
        // frame 10 the first set shows 5 % 3 = 2, then 0, then 1: pictures 82, 80 and 81.
        const int32_t picture = set.firstFrame + static_cast<int32_t>((World.frame / 2 + k) % 3);
        DrawOwnerFrame(SPR_MOUSE, picture, screenX + set.at[k].x, screenY + set.at[k].y, owner);
    }
}

// --- the first nation's stable ----------------------------------------------------------

void Stable1::DrawExtra() {
    if (look != LOOK_COMPLETE) return;
    // The picture changes every five frames: frame 12 gives 2 & 1 = 0 and picture 138, frame 17
    // gives 3 & 1 = 1 and picture 139.
    const int32_t overlay = StableOverlayFrame + static_cast<int32_t>((World.frame / 5) & 1);
    DrawOwnerFrame(spriteSet, overlay, screenX + StableOverlayAt.x, screenY + StableOverlayAt.y, owner);
}
