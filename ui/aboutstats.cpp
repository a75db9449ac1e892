#include "ui/aboutstats.h"

#include "app/mainwindow.h"
#include "base/version.h"
#include "run/serverlistmodel.h"

namespace {

const QChar kLineBreak = u'\r'; // a lone carriage return breaks a box's line

} // namespace

void ShowStatistics(Main &main)
{
    const QDateTime now = main.desktop().now();
    const QString text = QStringLiteral("statistics for ") + main.state.playerName + kLineBreak + kLineBreak
                         + QStringLiteral("servers loaded: ") + QString::number(main.servers()->rowCount())
                         + kLineBreak + QStringLiteral("times loaded: ") + main.state.timesLoaded + kLineBreak
                         + QStringLiteral("cpu time: ") + now.toString(QStringLiteral("HH:mm")) + kLineBreak
                         + QStringLiteral("cpu date: ") + now.toString(QStringLiteral("MM.dd.yyyy"))
                         + kLineBreak + QStringLiteral("games launched: ")
                         + (main.state.gamesLaunched.isEmpty() ? QStringLiteral("0") : main.state.gamesLaunched);
    main.messageUnderRule({text});
}

void ShowAbout(Main &main)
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
    main.message({text, QStringLiteral("vexto version ") + kAboutVersion, BoxIcon::Information});
}
