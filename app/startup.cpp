#include "app/startup.h"

#include "base/counter.h"
#include "base/inifile.h"
#include "app/mainwindow.h"
#include "app/optionkeys.h"
#include "run/settingskeys.h"
#include "widgets/stayontop.h"
#include "base/twips.h"
#include "base/version.h"
#include "widgets/controlcolours.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QScreen>
#include <QTableView>

namespace {

const QString kNamePrompt = QStringLiteral("what would you like your player name to be?");
const QString kNameTitle = QStringLiteral("insert player name");

QString askPlayerName(Main &main)
{
    return main.desktop().askText(&main, {kNamePrompt, kNameTitle, main.state.playerName});
}

bool readsYes(Main &main, const IniKey &key)
{
    return main.settings().read(key) == Keys::yes;
}

// Ticks the option the key stores when it reads "yes"; whether it did.
bool tickWhenYes(Main &main, const IniKey &key)
{
    if (!readsYes(main, key))
        return false;
    optionStoredBy(main.ui, key)->setChecked(true);
    return true;
}

void greetNewPlayer(Main &main)
{
    const ModalBoxRule rule = main.leaveTopMostBand();
    main.message({QStringLiteral("hello and welcome to vexto, please input your player name in "
                                 "the following dialog.")});
    main.state.playerName = askPlayerName(main);
}

void askForUnsetDirectories(Main &main)
{
    const ModalBoxRule rule = main.leaveTopMostBand();
    const bool quake2Unset = main.state.quake2Dir.isEmpty();
    const bool q3testUnset = main.state.q3testDir.isEmpty();
    if (quake2Unset && q3testUnset) {
        main.message({QStringLiteral("your quake2 and q3test directories are not set, the "
                                     "following windows will help you do so.")});
        main.closeSplash();
        main.openDirectoryWindow(GameDirectory::Quake2);
        main.openDirectoryWindow(GameDirectory::Q3Test);
    } else if (quake2Unset) {
        main.closeSplash();
        main.message({QStringLiteral("your quake 2 directory is not set, the following window "
                                     "will assist you in setting it.")});
        main.openDirectoryWindow(GameDirectory::Quake2);
    } else if (q3testUnset) {
        main.closeSplash();
        main.message({QStringLiteral("your q3test directory is not set, the following window "
                                     "will assist you in setting it.")});
        main.openDirectoryWindow(GameDirectory::Q3Test);
    }
}

// Applies a stored colour to controls. A key that is missing or empty keeps
// the controls' own colour; text that is not a number fails.
bool applyStoredColour(const Main &main, const IniKey &key, const QList<QWidget *> &controls,
                       void (*setColour)(QWidget *, OleColor))
{
    const QString stored = main.settings().read(key);
    if (stored.isEmpty())
        return true;
    const std::optional<OleColor> colour = oleColorFromText(stored);
    if (!colour)
        return false;
    for (QWidget *control : controls)
        setColour(control, *colour);
    return true;
}

bool applyStoredColours(const Main &main)
{
    const QList<QWidget *> entries = main.entryControls();
    const QList<QWidget *> list{main.ui.ListView1};
    return applyStoredColour(main, Keys::entryForeColour, entries, setForeColour)
        && applyStoredColour(main, Keys::entryBackColour, entries, setBackColour)
        && applyStoredColour(main, Keys::listForeColour, list, setForeColour)
        && applyStoredColour(main, Keys::listBackColour, list, setBackColour);
}

} // namespace

bool RunStartupSequence(Main &main)
{
    MainUi &ui = main.ui;
    AppState &state = main.state;
    const SettingsFile &settings = main.settings();

    ui.Combo1->addItems({QStringLiteral("quake2"), QStringLiteral("q3test")});
    ui.Combo1->setCurrentIndex(0);

    if (tickWhenYes(main, Keys::splash)) {
        main.hide();
        main.openSplash();
    }

    const QRect divider = ui.Frame1->geometry();
    ui.Frame1->setGeometry(divider.x(), divider.y(), main.screen()->geometry().width(), twips(50));

    if (tickWhenYes(main, Keys::listLines))
        main.setGridLines(true);
    if (tickWhenYes(main, Keys::highlightServer))
        main.setFullRowSelect(false);
    tickWhenYes(main, Keys::pingWhenAdded);
    tickWhenYes(main, Keys::clearConfirmation);
    tickWhenYes(main, Keys::autoLoadList);
    if (tickWhenYes(main, Keys::stayOnTop))
        SetStayOnTop(&main, 1);
    tickWhenYes(main, Keys::closeOnConnect);
    tickWhenYes(main, Keys::minimizeOnConnect);
    // The one option that is on by default: only a stored "no" turns it off.
    if (settings.read(Keys::autoSaveList) == Keys::no)
        optionStoredBy(ui, Keys::autoSaveList)->setChecked(false);
    if (tickWhenYes(main, Keys::quake2ConfigFlag))
        state.quake2Config = main.configNames().read(Keys::quake2ConfigName);
    if (tickWhenYes(main, Keys::quake3ConfigFlag))
        state.q3testConfig = main.configNames().read(Keys::quake3ConfigName);

    state.quake2Dir = settings.read(Keys::quake2Dir);
    state.q3testDir = settings.read(Keys::q3testDir);
    state.playerName = settings.read(Keys::playerName);
    state.timesLoaded = settings.read(Keys::timesLoaded);
    state.gamesLaunched = settings.read(Keys::gamesLaunched);

    // Without settings the count starts at 0; text that is not a number ends the sequence.
    const std::optional<QString> timesLoaded = raisedCounter(state.timesLoaded);
    if (!timesLoaded)
        return false;
    state.timesLoaded = *timesLoaded;

    if (state.playerName.isEmpty())
        greetNewPlayer(main);

    // Two blanks before the dash after start-up, one after a change of name.
    main.setWindowTitle(QStringLiteral("| vexto ") + kVersion + QStringLiteral("  - ") + state.playerName);

    askForUnsetDirectories(main);

    if (!applyStoredColours(main))
        return false;

    const QString storedListPath = settings.readWhole(Keys::lastList);
    state.lastListPath = storedListPath.left(kLongestIniValue);
    state.listFileNeedsDialog = storedListPath.size() > kLongestIniValue;
    return true;
}

void ChangePlayerName(Main &main)
{
    const ModalBoxRule rule = main.leaveTopMostBand();
    main.state.playerName = askPlayerName(main);
    main.setWindowTitle(QStringLiteral("| vexto ") + kVersion + QStringLiteral(" - ") + main.state.playerName);
}
