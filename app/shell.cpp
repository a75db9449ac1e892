/*
 * Sets up the run over a borrowed desktop and starts it; the side windows must be supplied before
 * start() uses them.
 */
#include "app/shell.h"

#include "base/twips.h"
#include "games/gameprofile.h"
#include "history/history.h"
#include "watch/buddies.h"
#include "watch/slotwaits.h"

Shell::Shell(Desktop &desktop, const SettingsPaths &paths) : desktop(desktop), run(paths) {}

// Defined here because unique_ptr needs complete types to delete what it holds.
Shell::~Shell() = default;

void Shell::start()
{
    // The design position; the window manager may place the window elsewhere.
    window.move(twips(3555), twips(2445));
    emit startingUp();
    if (windows->splashWindow())
        return;
    for (const GameProfile &game : gameProfiles()) {
        if (windows->directoryWindow(game.game))
            return;
    }
    window.show();
}
