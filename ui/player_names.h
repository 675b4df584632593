#pragma once
// The names the set-up screen shows for its players.

// Refills PlayerNames every pass of the set-up screen. Without a network
// session slot 0, this machine's, gets the user's login name; "unknown" when
// there is none or it does not fit the 14 characters of a name.
void ReadPlayerNames();
