#pragma once

class Desktop;
class WindowBoxes;
struct AppState;

// The statistics box: the player, the list size, the counters, the time and the date.
void ShowStatistics(const AppState &state, int servers, Desktop &desktop, WindowBoxes &boxes);
// The about box.
void ShowAbout(WindowBoxes &boxes);
