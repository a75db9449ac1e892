#pragma once

#include "history/history.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// A history on a file of the test's own, with the plugin as built, on a
// clock the test sets.
struct TestHistory {
    explicit TestHistory(const QString &file, const HistoryStore::Limits &limits = {})
        : history(std::make_unique<History>(file, QStringLiteral(VEXTO_HISTORY_PLUGIN), [this] { return now; }))
    {
        history->setLimits(limits);
    }

    // Writes a round and waits until it is in the file, or trouble is told.
    bool write(const HistoryPoints &round)
    {
        QSignalSpy written(history.get(), &History::written);
        QSignalSpy troubled(history.get(), &History::troubled);
        history->write(round);
        return QTest::qWaitFor([&] { return !written.isEmpty() || !troubled.isEmpty(); }, 20000)
               && !written.isEmpty();
    }

    HistoryPoints load(const Server &server, qint64 since = 0)
    {
        HistoryPoints points;
        bool loaded = false;
        QObject context;
        history->load(server, since, &context, [&](const HistoryPoints &got) {
            points = got;
            loaded = true;
        });
        if (!QTest::qWaitFor([&] { return loaded; }, 20000))
            qWarning("the history did not load");
        return points;
    }

    QDateTime now = QDateTime(QDate(2026, 12, 24), QTime(12, 0), Qt::UTC);
    std::unique_ptr<History> history;
};
