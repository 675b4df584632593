#pragma once
// The set-up screen before a skirmish or a network game: the map, each
// player's nation and colour, the starting money, whether the computer
// players are allied, and how many of them play. It fills GameSetup.
#include <cstdint>

// 1 from the game-type menu's skirmish until that game is left.
extern int SkirmishGame;
// 1 when this machine edits GameSetup: always in a skirmish.
extern int SetupEditor;

// Entering the screen: its picture, the custom maps and a first set-up on
// the first map (money level 0, one human against six computers).
void InitSetGame();
// One pass: 1 start the game (GameSetup holds every seat's start point and
// nation), 2 back to the title, 255 stay.
int SetGameMenu();

// One pass each of the map list and of the computer-count control.
void MapListBox();
void ComCountBox();

// OK: the seats that play (those with a player, then the first empty ones
// for the computers) take the start points 1 to n in a rotation decided by
// `passTime`; every seat without a player gets a nation picked once here
// from the same time, so the record carries it to every machine.
void DecideSeats(uint32_t passTime);
