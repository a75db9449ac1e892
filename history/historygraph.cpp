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

// Where the graph's parts lie in the widget.
struct Frame {
    QRectF plot;
    qint64 start;
    int pingTop;
    int playersTop;

    qreal xOf(qint64 time) const { return plot.left() + plot.width() * qreal(time - start) / HistoryGraph::kSpanSeconds; }
    qreal yOfPing(int ping) const { return plot.bottom() - plot.height() * qreal(ping) / pingTop; }
    qreal yOfPlayers(int players) const { return plot.bottom() - plot.height() * qreal(players) / playersTop; }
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
    const int line = metrics.height();

    int mostPing = 1, mostPlayers = 1;
    for (const HistoryPoint &point : std::as_const(m_points)) {
        mostPing = std::max(mostPing, point.ping.value_or(0));
        mostPlayers = std::max(mostPlayers, point.humans.value_or(0));
    }
    // Room above the highest ping, so that its line is not the frame's; the
    // players' bars may reach the top.
    const int pingTop = roundedUp(mostPing + mostPing / 10 + 1);
    const int playersTop = roundedUp(mostPlayers);
    const QString pingTopText = QStringLiteral("%1 ms").arg(pingTop);
    const qreal left = metrics.horizontalAdvance(pingTopText) + line / 2;
    const qreal right = metrics.horizontalAdvance(QString::number(playersTop)) + line / 2;
    const Frame frame{QRectF(rect()).adjusted(left, line * 1.8, -right, -line * 1.4), m_now - kSpanSeconds,
                      pingTop, playersTop};
    const QRectF &plot = frame.plot;
    const bool empty = m_points.isEmpty();

    // The legend above: a stroke of the line for the ping, a patch of the bars for the players.
    const QColor text = colours.color(QPalette::Text);
    QColor bars = colours.color(QPalette::Highlight);
    bars.setAlpha(120);
    const QRectF legend(plot.left(), 0, plot.width(), line * 1.2);
    const qreal mark = line * 0.9;
    painter.setPen(QPen(text, 2));
    painter.drawLine(QPointF(legend.left(), legend.center().y()), QPointF(legend.left() + mark, legend.center().y()));
    painter.setPen(text);
    painter.drawText(legend.adjusted(mark + line / 4.0, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ping"));
    const QString playersText = QStringLiteral("players");
    const qreal playersWidth = metrics.horizontalAdvance(playersText);
    painter.drawText(legend, Qt::AlignRight | Qt::AlignVCenter, playersText);
    painter.fillRect(QRectF(legend.right() - playersWidth - line / 4.0 - mark, legend.center().y() - mark / 2, mark, mark),
                     bars);

    // The scales: the ping's at the left, the players' at the right, and the grid.
    QColor grid = colours.color(QPalette::Text);
    grid.setAlpha(60);
    for (int step = 0; step <= 2; ++step) {
        const qreal y = plot.bottom() - plot.height() * step / 2;
        painter.setPen(QPen(grid, 1, step == 0 ? Qt::SolidLine : Qt::DotLine));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        if (empty)
            continue; // no scale without a point
        painter.setPen(text);
        const QRectF label(0, y - line / 2.0, left - line / 4.0, line);
        // The middle's figure only where it is whole.
        if (step != 1 || pingTop % 2 == 0) {
            painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter,
                             step == 2 ? pingTopText : QString::number(pingTop * step / 2));
        }
        if (step != 1 || playersTop % 2 == 0) {
            painter.drawText(QRectF(plot.right() + line / 4.0, y - line / 2.0, right, line),
                             Qt::AlignLeft | Qt::AlignVCenter, QString::number(playersTop * step / 2));
        }
    }
    // The clock's hours beneath: every sixth hour.
    QDateTime hour = QDateTime::fromSecsSinceEpoch(frame.start);
    hour.setTime(QTime(hour.time().hour(), 0));
    for (; hour.toSecsSinceEpoch() <= m_now; hour = hour.addSecs(3600)) {
        if (hour.toSecsSinceEpoch() < frame.start || hour.time().hour() % kHourStep != 0)
            continue;
        const qreal x = frame.xOf(hour.toSecsSinceEpoch());
        painter.setPen(QPen(grid, 1, Qt::DotLine));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(text);
        painter.drawText(QRectF(x - line * 2, plot.bottom() + line * 0.2, line * 4, line), Qt::AlignCenter,
                         hour.toString(QStringLiteral("HH:mm")));
    }

    if (empty) {
        painter.setPen(colours.color(QPalette::PlaceholderText));
        painter.drawText(plot, Qt::AlignCenter | Qt::TextWordWrap,
                         m_trouble.isEmpty() ? QStringLiteral("no history of this server yet") : m_trouble);
        return;
    }
    painter.setClipRect(plot.adjusted(-2, -2, 2, 2));

    // The players, a bar each point, filled as one so that bars that touch
    // are not darker where they meet; a silence, a mark along the top.
    const qreal barWidth = std::max<qreal>(2, plot.width() * kPointSeconds / kSpanSeconds);
    QPainterPath barsPath, silencesPath;
    barsPath.setFillRule(Qt::WindingFill);
    silencesPath.setFillRule(Qt::WindingFill);
    for (const HistoryPoint &point : std::as_const(m_points)) {
        const qreal x = frame.xOf(point.time);
        if (!point.ping && !point.humans)
            silencesPath.addRect(QRectF(x, plot.top(), barWidth, line / 4.0));
        else if (point.humans.value_or(0) > 0)
            barsPath.addRect(QRectF(x, frame.yOfPlayers(*point.humans), barWidth, plot.bottom() - frame.yOfPlayers(*point.humans)));
    }
    painter.setPen(Qt::NoPen);
    painter.fillPath(barsPath.simplified(), bars);
    painter.fillPath(silencesPath.simplified(), colours.color(QPalette::PlaceholderText));

    // The ping, a line through the points measured close together; a point alone, a dot.
    painter.setPen(QPen(text, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    std::optional<qint64> previous;
    for (qsizetype i = 0; i < m_points.size(); ++i) {
        const HistoryPoint &point = m_points.at(i);
        if (!point.ping) {
            previous.reset();
            continue;
        }
        const QPointF at(frame.xOf(point.time) + barWidth / 2, frame.yOfPing(*point.ping));
        const bool joined = previous && point.time - *previous <= kLongestGapSeconds;
        const bool joinsNext = i + 1 < m_points.size() && m_points.at(i + 1).ping
                               && m_points.at(i + 1).time - point.time <= kLongestGapSeconds;
        if (joined)
            path.lineTo(at);
        else
            path.moveTo(at);
        if (!joined && !joinsNext) {
            painter.setBrush(text);
            painter.drawEllipse(at, 2.5, 2.5);
            painter.setBrush(Qt::NoBrush);
        }
        previous = point.time;
    }
    painter.drawPath(path);
}
