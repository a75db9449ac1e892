#pragma once

class Main;

// The statistics box: the player, the list size, the counters, the time and the date.
void ShowStatistics(Main &main);
// The about box.
void ShowAbout(Main &main);
