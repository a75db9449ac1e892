// The shape of the product code, read off its #include lines and the
// subsystem folders' CMake files: no include loop between units (a .cpp with
// its .h), widget-free sources that include only widget-free ones, a main
// window that knows no feature but through widget-free headers, the real
// desktop and probe made by the program alone, and program services handed
// over rather than looked up by name.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <functional>

namespace {

const QStringList kSubsystems{"app", "list", "ping", "launch", "ui", "query", "net"};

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
    void noIncludeLoopBetweenUnits();
    void widgetFreeSourcesIncludeOnlyWidgetFreeOnes();
    void mainWindowKnowsNoFeature();
    void theProgramAloneMakesTheRealDesktopAndProbe();
    void servicesAreHandedOverNotLookedUp();
};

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
    QVERIFY(widgetFree.contains(QStringLiteral("app/inifile.cpp")));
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

void TestIncludes::mainWindowKnowsNoFeature()
{
    const QHash<QString, QStringList> includes = includesOfEveryFile();
    const QSet<QString> widgetFree = widgetFreeFiles();
    QStringList wrong;
    for (const QString &file : {QStringLiteral("app/mainwindow.h"), QStringLiteral("app/mainwindow.cpp")}) {
        for (const QString &included : includes.value(file)) {
            if (!included.startsWith(QLatin1String("app/")) && !widgetFree.contains(included))
                wrong.append(file + QStringLiteral(" includes ") + included);
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    // The composition root is the one file that knows every part.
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
    const QString desktop = readAll(sourceRoot() + QStringLiteral("/app/desktop.h"));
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
