#pragma once
// The one gate for map data from outside (stage files, terrain files, tile
// sheets; saved games and network set-up records reuse it): each check names
// what is wrong, for the player, or gives nothing when the data is good.
// Nothing here changes any game state.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

struct _Stage;
struct SpriteSet;
struct TerrainHeader;

// Smallest map sides the game accepts (the largest is MapMaxSide): the
// storm's lightning picks cells inside a margin of the map and needs five.
constexpr int MapMinWidth = 5;
constexpr int MapMinHeight = 5;

std::optional<std::string> ValidateStage(const _Stage& stage);
// A terrain file's whole bytes.
std::optional<std::string> ValidateTerrainFile(std::span<const uint8_t> bytes);
// A loaded tile sheet: every tile's offset and size inside its data block.
std::optional<std::string> ValidateTileSheet(const SpriteSet& sheet);

// A custom map's file name as the set-up record carries it (a network game
// gets it from the host): a plain file name, zero-terminated within its field.
std::optional<std::string> ValidateCustomMapName(std::span<const char> field);
