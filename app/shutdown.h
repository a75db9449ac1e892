#pragma once

class Shell;

// Writes every setting and every field of the application state into the
// settings files' contents, raising the progress bar by 70 in steps of 5 on
// the way; SaveSettingsFilesAtExit puts them on disk.
void WriteSettingsAtExit(Shell &shell);

// Writes the list file's path under "last": after the exit's save dialog has
// named the file, the next start's auto-load finds it there.
void WriteListPathAtExit(Shell &shell);

// Writes each settings file into place, once, with everything the exit wrote into it.
void SaveSettingsFilesAtExit(Shell &shell);
