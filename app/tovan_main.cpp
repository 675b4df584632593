// tovan: the game.
#include "app/main.h"

int main() { return WinMain(); }
