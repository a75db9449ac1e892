/*
 * Holds the texts of the help window: the one shown at the start and a list of topics, each a
 * title with its text. HelpWindow::open fills its list box with the titles in the order given
 * here, and the row the user chooses is used as the index back into the same list. The window
 * passes each text through withLineFeeds before showing it.
 */
#include "ui/helptopics.h"

#include "base/version.h"

// The help texts keep their double spaces, their quotes and their spelling.

namespace {

// The compiler joins these pieces into one string, so each line needs its own \r\n; without it two
// options would run together. The last line ends the text and has none. helpTopics copies this
// string when it first builds its list, so it must not be called while globals are still being
// initialised, when this one may not exist yet.
const QString kOptionMeanings = QStringLiteral(
    "here are the option meanings:\r\n"
    "set q2 directory or q3 directory - sets your quake 2 and 3 directories\r\n"
    "config select - allows you to select another configuartion to load when you connect\r\n"
    "always on top - makes vexto above any other window\r\n"
    "clear confirmation - checked if you want a confirmation box to pop up when clearing a list\r\n"
    "ping when added - pings any server you add\r\n"
    "close on connect - closes vexto when connecting to a server\r\n"
    "minimize on connect - minimizes vexto when connecting to a server\r\n"
    "show splash screen - makes the tight little vexto art pop up when vexto opens\r\n"
    "auto save on exit - brings up the save list dialog box when vexto is closed\r\n"
    "auto load last list - opens the last opened list when vexto is ran\r\n"
    "changing the colors is self-explanatory.  foreground is the words, background is the background");
} // namespace

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be private to its file, and the help window could not link to it. It stays
// outside the unnamed namespace for the same reason. The breaks keep the lines short by hand,
// although the text box also wraps at its own width.
const QString kHelpStartText = QStringLiteral("vexto v") + kAboutVersion
                                + QStringLiteral(" is for quake 2 and 3.  it \r\n"
                                                 "can ping, list, organize and \r\n"
                                                 "launch servers of \r\n"
                                                 "both\r\n");

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference, and asking again for each chosen topic copies nothing.
const QList<HelpTopic> &helpTopics()
{
    // The order here is the order on the screen. Choosing "interface", the fourth title, gives row
    // 3, and at(3) finds its text, so the list box must show the titles unsorted and once each. A
    // topic can be put in anywhere, since title and text travel together and no index is written
    // down. Texts without line breaks are wrapped by the window; only the option meanings need a
    // line for each entry.
    static const QList<HelpTopic> topics{
        {QStringLiteral("adding a server to a list"),
         QStringLiteral("adding a server to a list is easy.  in the first box, click on the down arrow and select q2 (if you're adding a quake2 server) or q3 (if you're adding a q3test server). in the first text box, type in the server name or the name you wish to call the server, in the next box type in the ip address, *excluding* the :27910 or :27920.  in the next box, type in the port number (27910, 27920, etc.)  then you can press enter or click the \"add server\" button.")},
        {QStringLiteral("advanced ping"),
         QStringLiteral("advanced ping is for people who want more information about the ping besides the respond time.")},
        {QStringLiteral("connecting to an ip"),
         QStringLiteral("connecting to an ip is also easy, simply click the server on the list, then press enter, double click the item, or go to \"list\" on the menubar and click \"connect!\".")},
        {QStringLiteral("interface"),
         QStringLiteral("the interface is very complex...the list items are organized in this order: server name, ip address, port number, ping and which game as displayed above the list.  the buttons below the textboxes (where you insert text) are for what we like to call \"clicking\".  have fun.")},
        {QStringLiteral("minimizing to system tray"),
         QStringLiteral("minimizing to the system tray is a way to get vexto out of your way and keep it running for when you see a server you need to write down.  to get it into the system tray, simply click \"controls\" on the menubar and \"minimize to system tray\".  there you have it.  to bring it back up double click on the icon for vexto located in the same box as your time is displayed (hopefully).")},
        {QStringLiteral("option meanings"),
         kOptionMeanings},
        {QStringLiteral("pinging a server"),
         QStringLiteral("pinging a server can be done by selecting a server and clicking \"list\" on the menu and then clicking \"re-ping\" or hitting CTRL+P.  you can also ping all servers on the list by clicking on \"ping all\", or hitting CTRL+A.")},
        {QStringLiteral("removing an item from a list"),
         QStringLiteral("removing a server from the list is easy, just click the server you wish to delete, then click \"remove server\" or go to \"list\" on the menubar, then click \"delete\".")},
        {QStringLiteral("saving and opening a list"),
         QStringLiteral("to save a list, just go to \"list\" on the menu bar and then click \"save\". if no list is loaded yet, \"save\" asks where to put it.  to open a server list, go to \"list\" then click \"open\" and look for the file, then double click it or select it and click the open button.")},
        {QStringLiteral("finding servers"),
         QStringLiteral("finding servers is for when your list is short.  click \"list\" on the menubar and then \"find servers\".  pick the game, then pick a master server from the box (or type one in as host:port), or pick \"LAN\" to look for servers on your own network, and click \"find\".  vexto asks every server it hears of and lists the ones that answer, with their map, players and ping.  type in the filter box to show only servers whose name, map or players match, or tick \"hide empty\" or \"hide full\".  double click a server (or press enter on it) to join it right away, or select some and click \"add to list\" to keep them.")},
        {QStringLiteral("server info"),
         QStringLiteral("server info asks a server who is playing.  select a server on the list and click \"list\" on the menubar and then \"server info\".  the window shows the server's name, map, players, game type and how long the answer took, then every player with their score and ping, and the server's rules.  click \"refresh\" to ask again.")},
        {QStringLiteral("host names"),
         QStringLiteral("you don't have to know a server's ip address.  type its host name, like q2.example.net, in the ip address box instead.  vexto looks the name up when it pings or asks the server, and the game gets the name when you connect.  if the name can't be found, the ping shows 999 and the tool tip says \"host name not found\".  master servers can be typed by name too.")},
    };
    return topics;
}
