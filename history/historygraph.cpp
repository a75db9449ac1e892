#include "history/historygraph.h"

#include "history/historysummary.h"
#include "widgets/accessibility.h"

#include <QDateTime>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Two points further apart than this are not joined: the server was not
// measured between them.
constexpr qint64 kLongestGapSeconds = 15 * 60;
constexpr qint64 kPointSeconds = 5 * 60; // a bar's width: the points' spacing
constexpr int kHourStep = 6; // the clock's hours beneath the graph

// The top of a scale: the first of 1, 1.5, 2, 2.5, 3, 4, 5, 6 or 8 times a
// power of ten that is at least most.
int roundedUp(int most)
{
    for (int power = 1;; power *= 10) {
        for (int tenths : {10, 15, 20, 25, 30, 40, 50, 60, 80}) {
            if (tenths * power % 10 == 0 && tenths * power / 10 >= most)
                return tenths * power / 10;
        }
    }
}

// One painting of the graph: where its parts lie, its colours, and each part drawn.
struct Drawing {
    QPainter &painter;
    QRectF plot;
    qint64 start;
    qint64 now;
    int pingTop;
    int playersTop;
    qreal line;       // a line of text's height
    qreal leftScale;  // the width of the ping's scale, at the left
    qreal rightScale; // and of the players', at the right
    QColor text;
    QColor grid;
    QColor bars;
    QColor quiet; // the placeholder's colour: silences, and the words of an empty graph

    qreal xOf(qint64 time) const { return plot.left() + plot.width() * qreal(time - start) / HistoryGraph::kSpanSeconds; }
    qreal yOfPing(int ping) const { return plot.bottom() - plot.height() * qreal(ping) / pingTop; }
    qreal yOfPlayers(int players) const { return plot.bottom() - plot.height() * qreal(players) / playersTop; }

    // Above: a stroke of the line for the ping, a patch of the bars for the players.
    void legend(const QFontMetrics &metrics) const
    {
        const QRectF legend(plot.left(), 0, plot.width(), line * 1.2);
        const qreal mark = line * 0.9;
        const qreal middle = legend.center().y();
        painter.setPen(QPen(text, 2));
        painter.drawLine(QPointF(legend.left(), middle), QPointF(legend.left() + mark, middle));
        painter.setPen(text);
        painter.drawText(legend.adjusted(mark + line / 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("ping"));
        const QString players = QStringLiteral("players");
        painter.drawText(legend, Qt::AlignRight | Qt::AlignVCenter, players);
        const qreal patchRight = legend.right() - metrics.horizontalAdvance(players) - line / 4;
        painter.fillRect(QRectF(patchRight - mark, middle - mark / 2, mark, mark), bars);
    }

    // The grid's lines at the bottom, the middle and the top, with the
    // ping's figures at the left and the players' at the right; the
    // middle's figure only where it is whole.
    void scales(bool withFigures) const
    {
        for (int step = 0; step <= 2; ++step) {
            const qreal y = plot.bottom() - plot.height() * step / 2;
            painter.setPen(QPen(grid, 1, step == 0 ? Qt::SolidLine : Qt::DotLine));
            painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
            if (!withFigures)
                continue;
            painter.setPen(text);
            if (step != 1 || pingTop % 2 == 0) {
                const QString ping = QString::number(pingTop * step / 2);
                painter.drawText(QRectF(0, y - line / 2, leftScale - line / 4, line), Qt::AlignRight | Qt::AlignVCenter,
                                 step == 2 ? pingTopText(pingTop) : ping);
            }
            if (step != 1 || playersTop % 2 == 0) {
                painter.drawText(QRectF(plot.right() + line / 4, y - line / 2, rightScale, line),
                                 Qt::AlignLeft | Qt::AlignVCenter, QString::number(playersTop * step / 2));
            }
        }
    }

    // The clock's hours beneath, every sixth, each with its line across the plot.
    void hours() const
    {
        QDateTime hour = QDateTime::fromSecsSinceEpoch(start);
        hour.setTime(QTime(hour.time().hour(), 0));
        for (; hour.toSecsSinceEpoch() <= now; hour = hour.addSecs(3600)) {
            if (hour.toSecsSinceEpoch() < start || hour.time().hour() % kHourStep != 0)
                continue;
            const qreal x = xOf(hour.toSecsSinceEpoch());
            painter.setPen(QPen(grid, 1, Qt::DotLine));
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
            painter.setPen(text);
            // The last hour's label, at the plot's right edge, stays within the widget.
            const qreal labelLeft = std::min(x - line * 2, plot.right() + rightScale - line * 4);
            painter.drawText(QRectF(labelLeft, plot.bottom() + line * 0.2, line * 4, line), Qt::AlignCenter,
                             hour.toString(QStringLiteral("HH:mm")));
        }
    }

    void words(const QString &said) const
    {
        painter.setPen(quiet);
        painter.drawText(plot, Qt::AlignCenter | Qt::TextWordWrap, said);
    }

    qreal barWidth() const { return std::max<qreal>(2, plot.width() * kPointSeconds / HistoryGraph::kSpanSeconds); }

    // The players, a bar each point, filled as one so that bars that touch
    // are not darker where they meet; a silence, a mark along the top.
    void players(const HistoryPoints &points) const
    {
        QPainterPath barsPath, silencesPath;
        barsPath.setFillRule(Qt::WindingFill);
        silencesPath.setFillRule(Qt::WindingFill);
        for (const HistoryPoint &point : points) {
            const qreal x = xOf(point.time);
            if (!point.ping && !point.humans) {
                silencesPath.addRect(QRectF(x, plot.top(), barWidth(), line / 4));
            } else if (point.humans.value_or(0) > 0) {
                const qreal top = yOfPlayers(*point.humans);
                barsPath.addRect(QRectF(x, top, barWidth(), plot.bottom() - top));
            }
        }
        painter.setPen(Qt::NoPen);
        painter.fillPath(barsPath.simplified(), bars);
        painter.fillPath(silencesPath.simplified(), quiet);
    }

    // The ping, a line through the points measured close together; a point alone, a dot.
    void ping(const HistoryPoints &points) const
    {
        const auto closeTogether = [](const HistoryPoint &earlier, const HistoryPoint &later) {
            return earlier.ping && later.ping && later.time - earlier.time <= kLongestGapSeconds;
        };
        painter.setPen(QPen(text, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath path;
        for (qsizetype i = 0; i < points.size(); ++i) {
            const HistoryPoint &point = points.at(i);
            if (!point.ping)
                continue;
            const QPointF at(xOf(point.time) + barWidth() / 2, yOfPing(*point.ping));
            const bool joined = i > 0 && closeTogether(points.at(i - 1), point);
            if (joined)
                path.lineTo(at);
            else
                path.moveTo(at);
            if (!joined && !(i + 1 < points.size() && closeTogether(point, points.at(i + 1)))) {
                painter.setBrush(text);
                painter.drawEllipse(at, 2.5, 2.5);
                painter.setBrush(Qt::NoBrush);
            }
        }
        painter.drawPath(path);
    }

    static QString pingTopText(int top) { return QStringLiteral("%1 ms").arg(top); }
};

} // namespace

HistoryGraph::HistoryGraph(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("history"));
    setFocusPolicy(Qt::TabFocus); // a screen reader's user reaches it, and hears it
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    exposeAsChart(this);
    showPoints({}, 0);
}

QSize HistoryGraph::sizeHint() const
{
    return {400, fontMetrics().height() * 7};
}

QSize HistoryGraph::minimumSizeHint() const
{
    return {200, fontMetrics().height() * 5};
}

void HistoryGraph::showPoints(const HistoryPoints &points, qint64 now)
{
    m_points = points;
    m_now = now;
    m_trouble.clear();
    describe(historySummary(points));
}

void HistoryGraph::showTrouble(const QString &why)
{
    m_points.clear();
    m_trouble = why;
    describe(why);
}

void HistoryGraph::describe(const QString &text)
{
    setToolTip(text);
    setAccessibleDescription(text);
    update();
}

void HistoryGraph::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        update();
    QWidget::changeEvent(event);
}

void HistoryGraph::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &colours = palette();
    const QFontMetrics metrics = fontMetrics();
    const qreal line = metrics.height();

    int mostPing = 1, mostPlayers = 1;
    for (const HistoryPoint &point : std::as_const(m_points)) {
        mostPing = std::max(mostPing, point.ping.value_or(0));
        mostPlayers = std::max(mostPlayers, point.humans.value_or(0));
    }
    // Room above the highest ping, so that its line is not the frame's; the
    // players' bars may reach the top.
    const int pingTop = roundedUp(mostPing + mostPing / 10 + 1);
    const int playersTop = roundedUp(mostPlayers);
    const qreal left = metrics.horizontalAdvance(Drawing::pingTopText(pingTop)) + line / 2;
    const qreal right = metrics.horizontalAdvance(QString::number(playersTop)) + line / 2;
    QColor grid = colours.color(QPalette::Text);
    grid.setAlpha(60);
    QColor bars = colours.color(QPalette::Highlight);
    bars.setAlpha(120);
    const Drawing drawing{.painter = painter,
                          .plot = QRectF(rect()).adjusted(left, line * 1.8, -right, -line * 1.4),
                          .start = m_now - kSpanSeconds,
                          .now = m_now,
                          .pingTop = pingTop,
                          .playersTop = playersTop,
                          .line = line,
                          .leftScale = left,
                          .rightScale = right,
                          .text = colours.color(QPalette::Text),
                          .grid = grid,
                          .bars = bars,
                          .quiet = colours.color(QPalette::PlaceholderText)};

    drawing.legend(metrics);
    drawing.scales(!m_points.isEmpty());
    if (m_trouble.isEmpty())
        drawing.hours(); // a day's; without a history there is no day to show
    if (m_points.isEmpty())
        return drawing.words(m_trouble.isEmpty() ? QStringLiteral("no history of this server yet") : m_trouble);
    painter.setClipRect(drawing.plot.adjusted(-2, -2, 2, 2));
    drawing.players(m_points);
    drawing.ping(m_points);
}
