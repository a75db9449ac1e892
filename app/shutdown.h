#pragma once

class Main;

// Writes every setting and every field of the application state back to the
// settings files, raising the progress bar by 70 in steps of 5 on the way.
void WriteSettingsAtExit(Main &main);
