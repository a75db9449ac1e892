#pragma once

class Shell;

// Ends the program through the main window's shut-down when the session
// ends without the close box: on SIGTERM, SIGHUP and SIGINT, and when the
// session manager asks the program to save its data at log-out.
void EndWithTheSession(Shell &shell);

// The shut-down of a session's end. Dialogs and message boxes are shown only
// where the session can still show them (canAsk); without them, what would
// have asked is answered as cancelled.
void EndSessionNow(Shell &shell, bool canAsk);
