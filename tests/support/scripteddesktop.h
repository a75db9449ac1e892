#pragma once

#include "app/desktop.h"
#include "query/statusquery.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QWidget>

#include <functional>

// A desktop whose answers a test scripts in turn, and which records every box
// and dialog shown and every program started.
class ScriptedDesktop final : public Desktop
{
public:
    struct Shown {
        enum Kind { Message, Input } kind;
        QString text; // the message, or the input box's prompt
        QString title;
        BoxIcon icon = BoxIcon::None;
        BoxButtons buttons = BoxButtons::Ok;
        QString defaultText;
        QPointer<QWidget> owner;
        bool ownerTopMost = false; // whether the owning window was top-most while the box stood
    };
    // What the scripted echo engine answers for an address.
    struct Echo {
        qint32 status = 11010;  // 0 for a reply
        qint32 roundTripTime = 0;
        qint32 replyAddress = 0;
        quint32 dataPointer = 0;
        QByteArray data = "Echo This"; // a reply's data
        int delayMs = 0; // when an echo sent without waiting is answered

        static Echo reply(qint32 milliseconds, qint32 from = 0);
        static Echo error(qint32 status, qint32 from, qint32 milliseconds = 0);
    };
    // What the scripted game servers answer to the status query.
    struct Query {
        QueryResult result; // not answered unless a test says so
        int delayMs = 0;
    };
    struct Started {
        QString program;
        QStringList arguments;
    };

    // Answers, taken in turn. Without one, a box answers Ok (or Cancel, or No
    // where there is no Cancel), an input box and a file dialog are cancelled.
    QList<BoxAnswer> messageAnswers;
    QStringList inputAnswers;
    QStringList fileAnswers;
    QList<std::optional<QColor>> colourAnswers;
    bool startSucceeds = true;
    QDateTime clock = QDateTime(QDate(1999, 8, 1), QTime(9, 5));
    bool systemTray = true;
    QList<Drive> driveList{{QStringLiteral("/"), QStringLiteral("/")}};
    // Addresses not listed time out; addresses the engine rejects give nothing.
    // An echo sent without waiting is answered through the event loop, after its delayMs.
    QHash<QString, Echo> echoes;
    // Servers by address; one not listed does not answer. Games other than
    // "q2" and "q3" are not queried.
    QHash<QString, Query> queries;
    QStringList queried;
    // Called with the address of each ping, before it is answered.
    std::function<void(const QString &address)> onPing;
    // Called as each program starts.
    std::function<void()> onStart;

    QList<Shown> shown;
    QList<FileDialogSpec> fileDialogs;
    QList<QColor> colourDialogs; // the starting colour of each
    QList<Started> started;
    QStringList pinged;
    int inFlight = 0;     // echoes sent without waiting and not yet answered
    int mostInFlight = 0; // the most of them out at once
    QString clipboard;

    // The texts of the boxes shown, in order.
    QStringList shownTexts() const;

    BoxAnswer showMessage(QWidget *parent, const MessageBoxSpec &box) override;
    QString askText(QWidget *parent, const InputBoxSpec &box) override;
    QString chooseOpenFile(QWidget *parent, const FileDialogSpec &dialog) override;
    QString chooseSaveFile(QWidget *parent, const FileDialogSpec &dialog) override;
    std::optional<QColor> chooseColour(QWidget *parent, const QColor &initial) override;
    void setClipboardText(const QString &text) override;
    bool startProgram(const QString &program, const QStringList &arguments) override;
    std::optional<qint32> ping(QWidget *parent, const QString &address, EchoReply &reply) override;
    bool startPing(QWidget *parent, const QString &address, std::function<void(const EchoReply &)> done) override;
    bool queryStatus(const QString &address, const QString &port, const QString &gameTag,
                     std::function<void(const QueryResult &)> done) override;
    QDateTime now() override;
    bool hasSystemTray() override { return systemTray; }
    QList<Drive> drives() override;

private:
    QString nextFileAnswer(const FileDialogSpec &dialog);
    // Writes what the real engine writes; everything else keeps the record's content.
    static void answer(const Echo &echo, EchoReply &reply);

    QObject m_answers; // answers still to come end with the desktop
};
Q_DECLARE_METATYPE(ScriptedDesktop::Echo)
Q_DECLARE_METATYPE(BoxAnswer)
