/*
 * Restores the window and the run's state from the stored settings, in an order where later steps
 * use what earlier ones read. Option marks come first, then the state's texts, the start count,
 * the name and title, the directories, the colours and finally the list path. A start count or a
 * colour that cannot be read stops the sequence, so the steps after it do not run. Changing the
 * name later shares the name dialog with the first greeting but treats a cancel differently.
 */
#include "app/startup.h"

#include "app/optionkeys.h"
#include "app/shell.h"
#include "base/counter.h"
#include "base/inifile.h"
#include "base/twips.h"
#include "base/version.h"
#include "run/settingskeys.h"
#include "widgets/controlcolours.h"
#include "widgets/stayontop.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QScreen>
#include <QTableView>

namespace {

const QString kNamePrompt = QStringLiteral("what would you like your player name to be?");
const QString kNameTitle = QStringLiteral("insert player name");

std::optional<QString> askPlayerName(Shell &shell)
{
    // The present name goes along with the question; on a first start it is empty.
    return shell.desktop.askText(&shell.window, {kNamePrompt, kNameTitle, shell.run.state.playerName});
}

bool readsYes(Shell &shell, const IniKey &key)
{
    return shell.run.settings.read(key) == Keys::yes;
}

// Ticks the option the key stores when it reads "yes"; whether it did.
bool tickWhenYes(Shell &shell, const IniKey &key)
{
    // An option is only ever ticked here, never cleared, so one that is ticked by design needs its
    // own test for a stored "no".
    if (!readsYes(shell, key))
        return false;
    optionStoredBy(shell.window.ui, key)->setChecked(true);
    return true;
}

void greetNewPlayer(Shell &shell)
{
    // The rule is held until the function returns, so it spans both the message and the name
    // dialog.
    const ModalBoxRule rule = shell.boxes.leaveTopMostBand();
    shell.boxes.message({QStringLiteral("hello and welcome to vexto, please input your player name in "
                                 "the following dialog.")});
    shell.run.state.playerName = askPlayerName(shell).value_or(QString()); // the first start may end nameless
}

void askForUnsetDirectories(Shell &shell)
{
    const ModalBoxRule rule = shell.boxes.leaveTopMostBand();
    const bool quake2Unset = shell.run.state.quake2Dir.isEmpty();
    const bool q3testUnset = shell.run.state.q3testDir.isEmpty();
    if (quake2Unset && q3testUnset) {
        shell.boxes.message({QStringLiteral("your quake2 and q3test directories are not set, the "
                                     "following windows will help you do so.")});
        // The splash is closed before a directory window opens. Shell::start() then finds the
        // directory window up and leaves the main window hidden.
        shell.windows->closeSplash();
        shell.windows->openDirectoryWindow(Game::Quake2);
        shell.windows->openDirectoryWindow(Game::Q3Test);
    } else if (quake2Unset) {
        shell.windows->closeSplash();
        shell.boxes.message({QStringLiteral("your quake 2 directory is not set, the following window "
                                     "will assist you in setting it.")});
        shell.windows->openDirectoryWindow(Game::Quake2);
    } else if (q3testUnset) {
        shell.windows->closeSplash();
        shell.boxes.message({QStringLiteral("your q3test directory is not set, the following window "
                                     "will assist you in setting it.")});
        shell.windows->openDirectoryWindow(Game::Q3Test);
    }
}

// Applies a stored colour to controls. A key that is missing or empty keeps
// the controls' own colour; text that is not a number fails.
bool applyStoredColour(const Shell &shell, const IniKey &key, const QList<QWidget *> &controls,
                       void (*setColour)(QWidget *, OleColor))
{
    const QString stored = shell.run.settings.read(key);
    if (stored.isEmpty())
        return true;
    // The text is converted once, before a control is touched, so a bad value leaves all the
    // controls of this call as they were.
    const std::optional<OleColor> colour = oleColorFromText(stored);
    if (!colour)
        return false;
    for (QWidget *control : controls)
        setColour(control, *colour);
    return true;
}

bool applyStoredColours(const Shell &shell)
{
    const QList<QWidget *> entries = shell.window.entryControls();
    const QList<QWidget *> list{shell.window.ui.ListView1};
    // The chain stops at the first failure. If the list's text colour is bad, the entry colours
    // are already applied, and the list's background is not even read.
    return applyStoredColour(shell, Keys::entryForeColour, entries, setForeColour)
        && applyStoredColour(shell, Keys::entryBackColour, entries, setBackColour)
        && applyStoredColour(shell, Keys::listForeColour, list, setForeColour)
        && applyStoredColour(shell, Keys::listBackColour, list, setBackColour);
}

} // namespace

bool RunStartupSequence(Shell &shell)
{
    MainUi &ui = shell.window.ui;
    AppState &state = shell.run.state;
    const SettingsFile &settings = shell.run.settings;

    // Entries are added in the order of the profiles, so the selector's index is also the position
    // of the game's profile.
    for (const GameProfile &game : gameProfiles())
        ui.Combo1->addItem(game.selectorText);
    ui.Combo1->setCurrentIndex(0);

    // Comes early so that the splash is up while the rest is restored. Shell::start() sees it
    // afterwards and does not show the main window.
    if (tickWhenYes(shell, Keys::splash)) {
        shell.window.hide();
        shell.windows->openSplash();
    }

    const QRect divider = ui.Frame1->geometry();
    // The divider takes the width of the whole screen, so it still spans the window when that is
    // widened on this screen.
    ui.Frame1->setGeometry(divider.x(), divider.y(), shell.window.screen()->geometry().width(), twips(50));

    if (tickWhenYes(shell, Keys::listLines))
        shell.window.setGridLines(true);
    if (tickWhenYes(shell, Keys::highlightServer))
        shell.window.setFullRowSelect(false);
    // This option and the next two need no further step at start-up; only the mark is restored.
    tickWhenYes(shell, Keys::pingWhenAdded);
    tickWhenYes(shell, Keys::clearConfirmation);
    tickWhenYes(shell, Keys::autoLoadList);
    if (tickWhenYes(shell, Keys::stayOnTop))
        SetStayOnTop(&shell.window, 1);
    tickWhenYes(shell, Keys::closeOnConnect);
    tickWhenYes(shell, Keys::minimizeOnConnect);
    // The one option that is on by default: only a stored "no" turns it off.
    if (settings.read(Keys::autoSaveList) == Keys::no)
        optionStoredBy(ui, Keys::autoSaveList)->setChecked(false);
    // The name is read only when its option is on, matching the exit, which writes it only then.
    if (tickWhenYes(shell, Keys::quake2ConfigFlag))
        state.quake2Config = shell.run.configNames.read(Keys::quake2ConfigName);
    if (tickWhenYes(shell, Keys::quake3ConfigFlag))
        state.q3testConfig = shell.run.configNames.read(Keys::quake3ConfigName);

    // These must be read before the steps below: an empty name brings the greeting, and an empty
    // directory brings its window.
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

    // Must come before the title is set, because the title ends with the name.
    if (state.playerName.isEmpty())
        greetNewPlayer(shell);

    // Two blanks before the dash after start-up, one after a change of name.
    shell.window.setWindowTitle(QStringLiteral("| vexto ") + kVersion + QStringLiteral("  - ") + state.playerName);

    askForUnsetDirectories(shell);

    if (!applyStoredColours(shell))
        return false;

    // The whole value is read so that its true length can be tested. A path of exactly
    // kLongestIniValue characters is kept complete; one character more is cut off and sets
    // listFileNeedsDialog.
    const QString storedListPath = settings.readWhole(Keys::lastList);
    state.lastListPath = storedListPath.left(kLongestIniValue);
    state.listFileNeedsDialog = storedListPath.size() > kLongestIniValue;
    return true;
}

void ChangePlayerName(Shell &shell)
{
    const ModalBoxRule rule = shell.boxes.leaveTopMostBand();
    // An empty answer is not a cancel: it replaces the name with nothing, and once that is saved
    // the next start greets the user again.
    const std::optional<QString> name = askPlayerName(shell);
    if (!name)
        return; // cancelled: the name stays, and so does the title
    shell.run.state.playerName = *name;
    shell.window.setWindowTitle(QStringLiteral("| vexto ") + kVersion + QStringLiteral(" - ")
                                + shell.run.state.playerName);
}
