#pragma once
// The logo, opening and ending movies. Each is called once a pass: the first
// call starts the movie, later ones see whether it ended or was skipped. 1
// when it is over, else 0.
int PlayLogoMovie();
int PlayOpeningMovie();
// `campaignNation` 1 plays the first campaign's ending, any other the second's.
int PlayEndingMovie(int campaignNation);
