#pragma once

#include "history/historypoint.h"

#include <QWidget>

// A server's last 24 hours: its ping as a line over the players (humans) as
// bars, with a scale for each and the hours of the clock beneath, in the
// desktop's palette. What it shows is its accessible description and tool
// tip ("last 24 hours: ping 18 to 35 ms, median 21; players 0 to 6").
class HistoryGraph : public QWidget
{
    Q_OBJECT
public:
    static constexpr qint64 kSpanSeconds = 24 * 3600;

    explicit HistoryGraph(QWidget *parent);

    // The points of the day up to now (seconds since 1970).
    void showPoints(const HistoryPoints &points, qint64 now);
    // Why there is no history to show.
    void showTrouble(const QString &why);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void describe(const QString &text);

    HistoryPoints m_points;
    qint64 m_now = 0;
    QString m_trouble;
};
