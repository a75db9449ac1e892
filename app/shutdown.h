#pragma once

class Main;

// Writes every setting and every field of the application state back to the
// settings files, raising the progress bar by 70 in steps of 5 on the way.
void WriteSettingsAtExit(Main &main);

// Writes the list file's path under "last": after the exit's save dialog has
// named the file, the next start's auto-load finds it there.
void WriteListPathAtExit(Main &main);
