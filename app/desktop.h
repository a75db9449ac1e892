#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;
struct EchoReply;
struct QueryResult;

// Everything modal or outside the process goes through this one interface,
// so that tests can script the answers and see what was shown.

inline const QString kProgramTitle = QStringLiteral("vexto");

enum class BoxIcon { None, Information, Warning, Error };
enum class BoxButtons { Ok, YesNo, YesNoCancel };
enum class BoxAnswer { Ok, Yes, No, Cancel };

struct MessageBoxSpec {
    QString text; // a lone carriage return breaks the line
    QString title = kProgramTitle;
    BoxIcon icon = BoxIcon::None;
    BoxButtons buttons = BoxButtons::Ok;
};

struct InputBoxSpec {
    QString prompt;
    QString title;
    QString defaultText;
};

struct FileDialogSpec {
    QString title;
    QString fileName; // the starting file name
    QStringList nameFilters;
    QString defaultSuffix;
};

// A mounted file system, offered by the drive lists of the directory windows.
struct Drive {
    QString rootPath;
    QString label;
};

class Desktop
{
public:
    virtual ~Desktop() = default;

    virtual BoxAnswer showMessage(QWidget *parent, const MessageBoxSpec &box) = 0;
    // The text typed; "" when the user cancels.
    virtual QString askText(QWidget *parent, const InputBoxSpec &box) = 0;
    // The chosen path; "" when the user cancels.
    virtual QString chooseOpenFile(QWidget *parent, const FileDialogSpec &dialog) = 0;
    virtual QString chooseSaveFile(QWidget *parent, const FileDialogSpec &dialog) = 0;
    // Nothing when the user cancels.
    virtual std::optional<QColor> chooseColour(QWidget *parent, const QColor &initial) = 0;
    virtual void setClipboardText(const QString &text) = 0;
    // Starts a program with its arguments, not through a shell, and does not wait for it.
    virtual bool startProgram(const QString &program, const QStringList &arguments) = 0;
    // One ICMP echo (the echo engine's PingAddress): the round-trip time or
    // the negated status; nothing when the address is rejected. A warning the
    // engine has for the user stands over parent.
    virtual std::optional<qint32> ping(QWidget *parent, const QString &address, EchoReply &reply) = 0;
    // The same echo without waiting: done gets the filled record through the
    // event loop, after the reply, an ICMP error or the time-out. False, and
    // done never called, when the address is rejected.
    virtual bool startPing(QWidget *parent, const QString &address, std::function<void(const EchoReply &)> done) = 0;
    // The game's own status query (StatusQuery), without waiting: done gets
    // the result through the event loop. False, and done never called, for a
    // game that is not queried or an address or port it cannot ask.
    virtual bool queryStatus(const QString &address, const QString &port, const QString &gameTag,
                             std::function<void(const QueryResult &)> done) = 0;
    virtual QDateTime now() = 0;
    // Whether the desktop offers a system tray to hide the window in.
    virtual bool hasSystemTray() = 0;
    // The mounted file systems, "/" first.
    virtual QList<Drive> drives() = 0;
};
