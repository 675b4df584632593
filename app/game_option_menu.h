#pragma once
// The in-game menu's choices acted on, once a pass of every game state.

// 0 when the frame goes on, 1 when the state changed (the frame stops), 2
// when the menu takes the whole pass. With the menu closed: 0. In a network
// game never 2: the world runs on under the menu.
int GameOptionMenu();
