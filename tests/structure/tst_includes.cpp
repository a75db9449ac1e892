// The shape of the product code, read off its #include lines and the
// subsystem folders' CMake files: folders in layers that include only the
// layers below them, no include loop between units (a .cpp with its .h),
// widget-free sources that include only widget-free ones, the composition
// root known to main() alone, the real desktop and probe made by the program
// alone, and program services handed over rather than looked up by name.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <functional>

namespace {

// The folders in layers, from the top down. A file includes files of its own
// folder and of the layers below its own: never of a layer above, nor of
// another folder of its own layer.
const QList<QStringList> kLayers{
    {"app"},                                   // the shell and the composition root
    {"list", "launch", "ping", "query", "ui"}, // the windows and commands
    {"watch", "history"},                      // watching servers: waits, buddies, history
    {"widgets"},                               // what the windows are built of
    {"run"},                                   // settings, state, the list, the desktop seam
    {"net"},                                   // the probe
    {"protocol", "echo"},                      // the games' protocols and the echo engines
    {"games"},                                 // the table of games
    {"base"},                                  // transport and text pieces: nothing of vexto
};

QStringList subsystems()
{
    QStringList folders;
    for (const QStringList &layer : kLayers)
        folders += layer;
    return folders;
}

const QStringList kSubsystems = subsystems();

int layerOf(const QString &folder)
{
    for (qsizetype layer = 0; layer < kLayers.size(); ++layer) {
        if (kLayers.at(layer).contains(folder))
            return int(layer);
    }
    return -1;
}

QString folderOf(const QString &file)
{
    return file.section(u'/', 0, 0);
}

QString sourceRoot()
{
    return QStringLiteral(VEXTO_SOURCE_DIR);
}

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Every product file, as "folder/name.ext", with the project files it includes.
QHash<QString, QStringList> includesOfEveryFile()
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""),
                                            QRegularExpression::MultilineOption);
    QHash<QString, QStringList> includes;
    for (const QString &folder : kSubsystems) {
        QDirIterator files(sourceRoot() + u'/' + folder, {"*.h", "*.cpp"}, QDir::Files);
        while (files.hasNext()) {
            const QString path = files.next();
            const QString name = folder + u'/' + QFileInfo(path).fileName();
            QStringList &found = includes[name];
            for (const QRegularExpressionMatch &match : include.globalMatch(readAll(path)))
                found.append(match.captured(1));
        }
    }
    return includes;
}

QString unitOf(const QString &file)
{
    return file.left(file.lastIndexOf(u'.'));
}

// The files a folder's CMake file lists for the widget-free core.
QSet<QString> widgetFreeFiles()
{
    static const QRegularExpression block(QStringLiteral("target_sources\\(vexto_core\\s+PRIVATE([^)]*)\\)"));
    QSet<QString> files;
    for (const QString &folder : kSubsystems) {
        const QString cmake = readAll(sourceRoot() + u'/' + folder + QStringLiteral("/CMakeLists.txt"));
        for (const QRegularExpressionMatch &match : block.globalMatch(cmake)) {
            for (const QString &name : match.captured(1).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
                files.insert(folder + u'/' + name);
        }
    }
    return files;
}

// Strongly connected groups of more than one unit (Tarjan's algorithm).
QList<QStringList> includeLoops(const QHash<QString, QSet<QString>> &graph)
{
    QHash<QString, int> index, low;
    QStringList stack;
    QSet<QString> onStack;
    QList<QStringList> loops;
    int next = 0;
    std::function<void(const QString &)> visit = [&](const QString &unit) {
        index[unit] = low[unit] = next++;
        stack.append(unit);
        onStack.insert(unit);
        for (const QString &included : graph.value(unit)) {
            if (!index.contains(included)) {
                visit(included);
                low[unit] = qMin(low[unit], low[included]);
            } else if (onStack.contains(included)) {
                low[unit] = qMin(low[unit], index[included]);
            }
        }
        if (low[unit] != index[unit])
            return;
        QStringList group;
        QString member;
        do {
            member = stack.takeLast();
            onStack.remove(member);
            group.append(member);
        } while (member != unit);
        if (group.size() > 1) {
            group.sort();
            loops.append(group);
        }
    };
    QStringList units = graph.keys();
    units.sort();
    for (const QString &unit : units) {
        if (!index.contains(unit))
            visit(unit);
    }
    return loops;
}

} // namespace

class TestIncludes : public QObject
{
    Q_OBJECT
private slots:
    void foldersIncludeOnlyTheLayersBelow();
    void noIncludeLoopBetweenUnits();
    void widgetFreeSourcesIncludeOnlyWidgetFreeOnes();
    void onlyMainKnowsTheCompositionRoot();
    void theProgramAloneMakesTheRealDesktopAndProbe();
    void servicesAreHandedOverNotLookedUp();
};

void TestIncludes::foldersIncludeOnlyTheLayersBelow()
{
    // Every folder the build takes stands in one layer.
    static const QRegularExpression built(QStringLiteral("foreach\\(subsystem([^)]*)\\)"));
    const QRegularExpressionMatch folders = built.match(readAll(sourceRoot() + QStringLiteral("/CMakeLists.txt")));
    QVERIFY(folders.hasMatch());
    QStringList builtFolders = folders.captured(1).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    QStringList layered = kSubsystems;
    builtFolders.sort();
    layered.sort();
    QCOMPARE(builtFolders, layered);

    const QHash<QString, QStringList> includes = includesOfEveryFile();
    QStringList wrong;
    QHash<QString, QSet<QString>> folderGraph;
    for (auto file = includes.cbegin(); file != includes.cend(); ++file) {
        const QString folder = folderOf(file.key());
        for (const QString &included : file.value()) {
            const QString below = folderOf(included);
            if (!includes.contains(included) || below == folder)
                continue;
            folderGraph[folder].insert(below);
            if (layerOf(below) <= layerOf(folder))
                wrong.append(file.key() + QStringLiteral(" includes ") + included);
        }
    }
    QStringList loops;
    for (const QStringList &loop : includeLoops(folderGraph))
        loops.append(loop.join(QStringLiteral(" <-> ")));
    wrong.sort();
    for (const QString &loop : std::as_const(loops))
        qWarning().noquote() << "folder loop:" << loop;
    for (const QString &include : std::as_const(wrong))
        qWarning().noquote() << "against the layers:" << include;
    QVERIFY2(loops.isEmpty() && wrong.isEmpty(),
             qPrintable(QStringLiteral("%1 folder loops, %2 includes against the layers").arg(loops.size()).arg(wrong.size())));
}

void TestIncludes::noIncludeLoopBetweenUnits()
{
    const QHash<QString, QStringList> includes = includesOfEveryFile();
    QVERIFY(includes.size() > 50);
    QHash<QString, QSet<QString>> graph;
    for (auto file = includes.cbegin(); file != includes.cend(); ++file) {
        const QString unit = unitOf(file.key());
        graph[unit];
        for (const QString &included : file.value()) {
            if (includes.contains(included) && unitOf(included) != unit)
                graph[unit].insert(unitOf(included));
        }
    }
    QStringList found;
    for (const QStringList &loop : includeLoops(graph))
        found.append(loop.join(QStringLiteral(", ")));
    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("include loops: ") + found.join(QStringLiteral("; "))));
}

void TestIncludes::widgetFreeSourcesIncludeOnlyWidgetFreeOnes()
{
    const QHash<QString, QStringList> includes = includesOfEveryFile();
    const QSet<QString> widgetFree = widgetFreeFiles();
    QVERIFY(widgetFree.contains(QStringLiteral("base/inifile.cpp")));
    QStringList wrong;
    for (const QString &file : widgetFree) {
        QVERIFY2(includes.contains(file), qPrintable(file + QStringLiteral(" is listed but does not exist")));
        for (const QString &included : includes.value(file)) {
            if (!widgetFree.contains(included))
                wrong.append(file + QStringLiteral(" includes ") + included);
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
}

void TestIncludes::onlyMainKnowsTheCompositionRoot()
{
    const QHash<QString, QStringList> includes = includesOfEveryFile();
    for (auto file = includes.cbegin(); file != includes.cend(); ++file) {
        if (file.key() != QLatin1String("app/main.cpp") && file.key() != QLatin1String("app/program.cpp"))
            QVERIFY2(!file.value().contains(QStringLiteral("app/program.h")), qPrintable(file.key()));
    }
}

void TestIncludes::theProgramAloneMakesTheRealDesktopAndProbe()
{
    const QHash<QString, QStringList> includes = includesOfEveryFile();
    for (auto file = includes.cbegin(); file != includes.cend(); ++file) {
        for (const char *real : {"app/qtdesktop.h", "net/networkprobe.h"}) {
            const bool allowed = file.key() == QLatin1String("app/main.cpp") || unitOf(file.key()) == unitOf(QLatin1String(real));
            QVERIFY2(allowed || !file.value().contains(QLatin1String(real)),
                     qPrintable(file.key() + QStringLiteral(" includes ") + QLatin1String(real)));
        }
    }
    // The desktop seam asks no network: that is the probe's.
    const QString desktop = readAll(sourceRoot() + QStringLiteral("/run/desktop.h"));
    for (const char *network : {"Echo", "Query", "ping", "status"})
        QVERIFY2(!desktop.contains(QLatin1String(network)), network);
}

void TestIncludes::servicesAreHandedOverNotLookedUp()
{
    // A child found by its name (any first argument but the search options)
    // is a service that nobody handed over.
    static const QRegularExpression byName(QStringLiteral("findChild(ren)?<[^>]*>\\(\\s*(?!Qt::|\\))"));
    for (const QString &folder : kSubsystems) {
        QDirIterator files(sourceRoot() + u'/' + folder, {"*.h", "*.cpp"}, QDir::Files);
        while (files.hasNext()) {
            const QString path = files.next();
            const QRegularExpressionMatch found = byName.match(readAll(path));
            QVERIFY2(!found.hasMatch(), qPrintable(path + QStringLiteral(": ") + found.captured(0)));
        }
    }
}

QTEST_GUILESS_MAIN(TestIncludes)
#include "tst_includes.moc"
