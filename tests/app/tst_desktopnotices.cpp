#include "app/desktopnotices.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <memory>

// The desktop's notifications as a real notification daemon shows them:
// Debian's dunst on a D-Bus session of the test's own
// (tests/support/with-notifications.sh). dunstctl plays the player: "action 0"
// runs the shown notification's default action, through D-Bus, as a click on
// it does; the history holds the notifications closed.
class TestDesktopNotices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void withoutAServiceNothingShows();
    void aNoticeShowsAndItsJoinRuns();
    void aNoticeWithoutJoinRunsNone();
    void cleanupTestCase();

private:
    void startDaemon();
    static QString dunstctl(const QStringList &arguments);
    // The closed notifications' summaries and bodies, newest first: "summary|body".
    static QStringList history();

    std::unique_ptr<QProcess> m_daemon;
};

void TestDesktopNotices::initTestCase()
{
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("notifications are not checked: no D-Bus session (run through tests/support/with-notifications.sh)");
}

QString TestDesktopNotices::dunstctl(const QStringList &arguments)
{
    QProcess control;
    control.start(QStringLiteral("dunstctl"), arguments);
    if (!control.waitForFinished(5000) || control.exitCode() != 0)
        qWarning("dunstctl %s: %s", qPrintable(arguments.join(u' ')), control.readAllStandardError().constData());
    return QString::fromUtf8(control.readAllStandardOutput()).trimmed();
}

QStringList TestDesktopNotices::history()
{
    const QJsonArray closed =
        QJsonDocument::fromJson(dunstctl({QStringLiteral("history")}).toUtf8()).object()["data"].toArray().at(0).toArray();
    QStringList notices;
    for (const QJsonValue &notice : closed) {
        const QJsonObject fields = notice.toObject();
        notices.append(fields["summary"].toObject()["data"].toString() + u'|' + fields["body"].toObject()["data"].toString());
    }
    return notices;
}

void TestDesktopNotices::startDaemon()
{
    m_daemon = std::make_unique<QProcess>();
    m_daemon->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_daemon->start(QStringLiteral("dunst"), QStringList());
    QVERIFY(m_daemon->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QDBusConnection::sessionBus().interface()->isServiceRegistered(
                                 QStringLiteral("org.freedesktop.Notifications")),
                             10000);
}

// The session starts no daemon: the notice is not shown, and says so.
void TestDesktopNotices::withoutAServiceNothingShows()
{
    DesktopNotices notices;
    bool joined = false, unshown = false;
    notices.show({QStringLiteral("a slot is free on arena"), true}, [&joined] { joined = true; },
                 [&unshown] { unshown = true; });
    QTRY_VERIFY(unshown);
    QVERIFY(!joined);
}

// Shown with a "join" that the daemon runs as its default action. dunst
// reads a body as markup: a server's words go escaped, to be shown as they
// are, and its history keeps the body as it was sent.
void TestDesktopNotices::aNoticeShowsAndItsJoinRuns()
{
    startDaemon();
    DesktopNotices notices;
    int joined = 0;
    bool unshown = false;
    const QString body = QStringLiteral("a slot is free on <b>arena</b> & co (10.0.0.5:27960)");
    notices.show({body, true}, [&joined] { ++joined; }, [&unshown] { unshown = true; });
    QTRY_COMPARE(dunstctl({QStringLiteral("count"), QStringLiteral("displayed")}), QStringLiteral("1"));
    dunstctl({QStringLiteral("action"), QStringLiteral("0")});
    QTRY_COMPARE(joined, 1);
    dunstctl({QStringLiteral("close-all")});
    QTRY_COMPARE(dunstctl({QStringLiteral("count"), QStringLiteral("displayed")}), QStringLiteral("0"));
    QCOMPARE(history().value(0),
             QStringLiteral("vexto|a slot is free on &lt;b&gt;arena&lt;/b&gt; &amp; co (10.0.0.5:27960)"));
    QVERIFY(!unshown);
}

void TestDesktopNotices::aNoticeWithoutJoinRunsNone()
{
    if (!m_daemon)
        startDaemon();
    DesktopNotices notices;
    bool joined = false;
    notices.show({QStringLiteral("told only"), false}, [&joined] { joined = true; }, [] {});
    QTRY_COMPARE(dunstctl({QStringLiteral("count"), QStringLiteral("displayed")}), QStringLiteral("1"));
    dunstctl({QStringLiteral("action"), QStringLiteral("0")});
    dunstctl({QStringLiteral("close-all")});
    QTRY_COMPARE(history().value(0), QStringLiteral("vexto|told only"));
    QTest::qWait(200);
    QVERIFY(!joined);
}

void TestDesktopNotices::cleanupTestCase()
{
    if (m_daemon) {
        m_daemon->terminate();
        m_daemon->waitForFinished();
    }
}

QTEST_MAIN(TestDesktopNotices)
#include "tst_desktopnotices.moc"
