/*
 * Composes the texts of the statistics box and the about box and hands them to WindowBoxes to
 * show. The statistics come from the saved state, the caller's server count and the desktop's
 * clock, while the about text is fixed and only its title carries the version.
 */
#include "ui/aboutstats.h"

#include "base/version.h"
#include "run/appstate.h"
#include "widgets/windowboxes.h"

namespace {

const QChar kLineBreak = u'\r'; // a lone carriage return breaks a box's line

} // namespace

void ShowStatistics(const AppState &state, int servers, Desktop &desktop, WindowBoxes &boxes)
{
    // Read once so that the time and the date belong to the same moment; two reads around midnight
    // could pair 23:59 with the next day's date.
    const QDateTime now = desktop.now();
    // The counters are text already and are joined as they stand, except that an empty
    // gamesLaunched reads 0. At 21:04 on 24 December 2026 the clock lines read 21:04 and
    // 12.24.2026.
    const QString text = QStringLiteral("statistics for ") + state.playerName + kLineBreak + kLineBreak
                         + QStringLiteral("servers loaded: ") + QString::number(servers)
                         + kLineBreak + QStringLiteral("times loaded: ") + state.timesLoaded + kLineBreak
                         + QStringLiteral("cpu time: ") + now.toString(QStringLiteral("HH:mm")) + kLineBreak
                         + QStringLiteral("cpu date: ") + now.toString(QStringLiteral("MM.dd.yyyy"))
                         + kLineBreak + QStringLiteral("games launched: ")
                         + (state.gamesLaunched.isEmpty() ? QStringLiteral("0") : state.gamesLaunched);
    boxes.messageUnderRule({text});
}

void ShowAbout(WindowBoxes &boxes)
{
    const QString text =
        QStringLiteral("vexto - a bookmark book for game servers") + kLineBreak
        + QStringLiteral("compile date: sunday, august 1st 1999") + kLineBreak
        + QStringLiteral("copyright the vexto developers, released under the MIT licence.") + kLineBreak
        + QStringLiteral("see the README that came with vexto for news and updates.") + kLineBreak + kLineBreak
        + QStringLiteral("this program was made to help out the people who want to put their favorite "
                         "servers in a place besides notepad or written down somewhere.  it's not as bulky "
                         "and feature packed as server browsers, but it's meant to be simple.")
        + kLineBreak + kLineBreak
        + QStringLiteral("also, it can ping word addresses like \"q2.example.net\" now.");
    boxes.message({text, QStringLiteral("vexto version ") + kAboutVersion, BoxIcon::Information});
}
