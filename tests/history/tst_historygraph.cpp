#include "history/historygraph.h"
#include "history/historysummary.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

namespace {

const Server kArena{QStringLiteral("arena.test"), QStringLiteral("27960"), QStringLiteral("q3")};
const qint64 kNow = QDateTime(QDate(2026, 12, 24), QTime(21, 4), Qt::UTC).toSecsSinceEpoch();
constexpr qint64 kFiveMinutes = 300;

struct Colours {
    QColor base, text, highlight, placeholder;
};
const Colours kLight{Qt::white, Qt::black, QColor(0, 0, 255), QColor(255, 128, 192)};
const Colours kDark{QColor(30, 30, 30), QColor(235, 235, 235), QColor(60, 140, 255), QColor(140, 100, 120)};

QPalette paletteOf(const Colours &colours)
{
    QPalette palette;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, colours.base);
        palette.setColor(group, QPalette::Window, colours.base);
        palette.setColor(group, QPalette::Text, colours.text);
        palette.setColor(group, QPalette::WindowText, colours.text);
        palette.setColor(group, QPalette::Highlight, colours.highlight);
        palette.setColor(group, QPalette::PlaceholderText, colours.placeholder);
    }
    return palette;
}

HistoryPoint pointAt(qint64 time, std::optional<qint32> ping, std::optional<qint32> humans)
{
    return {kArena, time, ping, humans, 0, QStringLiteral("q3dm17")};
}

// A day of points every five minutes: the ping rising from 10 to 50 ms, the players 0 to 6 and back.
HistoryPoints aDay()
{
    HistoryPoints day;
    for (qint64 time = kNow - HistoryGraph::kSpanSeconds + kFiveMinutes; time <= kNow; time += kFiveMinutes) {
        const qint64 age = kNow - time;
        const double along = 1.0 - double(age) / HistoryGraph::kSpanSeconds;
        day.append(pointAt(time, qint32(10 + 40 * along), qint32(std::lround(3 - 3 * std::cos(along * 6.283)))));
    }
    return day;
}

QImage render(const HistoryPoints &points, const Colours &colours, qreal scale = 1)
{
    HistoryGraph graph(nullptr);
    graph.setPalette(paletteOf(colours));
    graph.resize(420, 140);
    graph.showPoints(points, kNow);
    QImage image((QSizeF(graph.size()) * scale).toSize(), QImage::Format_ARGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::magenta);
    graph.render(&image);
    // To look at, beside the test (the README's dark picture is one).
    const QString kept = QCoreApplication::applicationDirPath()
                         + QStringLiteral("/history-graph-%1-%2-%3.png").arg(points.size()).arg(colours.base.lightness()).arg(scale);
    image.save(kept);
    return image;
}

bool near(QColor a, QColor b, int within = 40)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= within;
}

// The inside of the plot, away from the scales, the legend and the hours.
QRect inside(const QImage &image)
{
    const QSize size = image.size();
    return QRect(size.width() * 15 / 100, size.height() * 20 / 100, size.width() * 70 / 100, size.height() * 60 / 100);
}

// The columns of where that hold a pixel of the colour, and the topmost row of each.
QMap<int, int> columnsOf(const QImage &image, const QColor &colour, const QRect &where, int within = 60)
{
    QMap<int, int> tops;
    for (int x = where.left(); x <= where.right(); ++x) {
        for (int y = where.top(); y <= where.bottom(); ++y) {
            if (near(image.pixelColor(x, y), colour, within)) {
                tops.insert(x, y);
                break;
            }
        }
    }
    return tops;
}

// The bars: the highlight over the base, as drawn half seen through.
QColor barsOver(const Colours &colours)
{
    QColor bars = colours.highlight;
    const qreal alpha = 120 / 255.0;
    return QColor::fromRgbF(bars.redF() * alpha + colours.base.redF() * (1 - alpha),
                            bars.greenF() * alpha + colours.base.greenF() * (1 - alpha),
                            bars.blueF() * alpha + colours.base.blueF() * (1 - alpha));
}

} // namespace

class TestHistoryGraph : public QObject
{
    Q_OBJECT

private slots:
    void anEmptyHistorySaysSo();
    void onePointIsADotOverItsBar();
    void aDayIsALineOverBars_data();
    void aDayIsALineOverBars();
    void twiceTheScaleIsTheSameGraph();
    void aScreenReaderHearsTheDay();
};

// No line and no bars in the plot: its words, in the palette's placeholder colour.
void TestHistoryGraph::anEmptyHistorySaysSo()
{
    const QImage image = render({}, kLight);
    QVERIFY(columnsOf(image, kLight.text, inside(image)).isEmpty());
    QVERIFY(columnsOf(image, barsOver(kLight), inside(image), 30).isEmpty());
    QVERIFY(!columnsOf(image, kLight.placeholder, inside(image)).isEmpty());
    QVERIFY(columnsOf(image, Qt::magenta, image.rect(), 0).isEmpty()); // the widget paints all of itself
}

// Twelve hours ago: the dot in the middle of the day, and its bar beneath it, three players of a scale of five.
void TestHistoryGraph::onePointIsADotOverItsBar()
{
    const QImage image = render({pointAt(kNow - HistoryGraph::kSpanSeconds / 2, 20, 3)}, kLight);
    const QMap<int, int> dot = columnsOf(image, kLight.text, inside(image));
    QVERIFY(!dot.isEmpty());
    QVERIFY2(dot.lastKey() - dot.firstKey() <= 6, qPrintable(QString::number(dot.lastKey() - dot.firstKey())));
    const int middle = (dot.firstKey() + dot.lastKey()) / 2;
    QVERIFY(std::abs(middle - image.width() / 2) < image.width() / 10);
    const QMap<int, int> bar = columnsOf(image, barsOver(kLight), inside(image), 30);
    QVERIFY(!bar.isEmpty());
    QVERIFY(std::abs(bar.firstKey() - middle) <= 6);
    QVERIFY(bar.lastKey() - bar.firstKey() <= 6);
}

void TestHistoryGraph::aDayIsALineOverBars_data()
{
    QTest::addColumn<Colours>("colours");
    QTest::newRow("a light palette") << kLight;
    QTest::newRow("a dark palette") << kDark;
}

// The line crosses the whole day, rising as the ping does, over bars that
// rise and fall with the players, in either palette.
void TestHistoryGraph::aDayIsALineOverBars()
{
    QFETCH(Colours, colours);
    const QImage image = render(aDay(), colours);
    const QRect plot = inside(image);
    const QMap<int, int> line = columnsOf(image, colours.text, plot);
    QVERIFY2(line.size() > plot.width() * 9 / 10, qPrintable(QString::number(line.size())));
    QVERIFY(line.first() > line.last() + 20); // higher at the end: the ping rose
    const QMap<int, int> bars = columnsOf(image, barsOver(colours), plot, 30);
    QVERIFY(bars.size() > plot.width() / 3);
    const auto [highest, lowest] = std::minmax_element(bars.cbegin(), bars.cend());
    QVERIFY(*lowest - *highest > 20);
}

// At twice the scale the graph is the same, twice as fine.
void TestHistoryGraph::twiceTheScaleIsTheSameGraph()
{
    const HistoryPoints day = aDay();
    const QImage once = render(day, kDark);
    const QImage twice = render(day, kDark, 2);
    QCOMPARE(twice.size(), once.size() * 2);
    const QMap<int, int> thin = columnsOf(once, kDark.text, inside(once));
    const QMap<int, int> fine = columnsOf(twice, kDark.text, inside(twice));
    for (int x : {inside(once).left() + 20, once.width() / 2, inside(once).right() - 20}) {
        QVERIFY(thin.contains(x) && fine.contains(2 * x));
        QVERIFY2(std::abs(fine.value(2 * x) - 2 * thin.value(x)) <= 4,
                 qPrintable(QStringLiteral("%1: %2 and %3").arg(x).arg(thin.value(x)).arg(fine.value(2 * x))));
    }
}

// A chart named by its caption, whose description is the day in words.
void TestHistoryGraph::aScreenReaderHearsTheDay()
{
    QWidget window;
    auto *graph = new HistoryGraph(&window);
    graph->showPoints(aDay(), kNow);
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(graph);
    QCOMPARE(face->role(), QAccessible::Chart);
    QCOMPARE(face->text(QAccessible::Description), historySummary(aDay()));
    QCOMPARE(graph->toolTip(), historySummary(aDay()));
    QCOMPARE(graph->focusPolicy(), Qt::TabFocus);
    graph->showTrouble(QStringLiteral("no history: its file is in use by another program"));
    QCOMPARE(face->text(QAccessible::Description), QStringLiteral("no history: its file is in use by another program"));
}

QTEST_MAIN(TestHistoryGraph)
#include "tst_historygraph.moc"
