#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// Everything modal or outside the process but the network (which the probe,
// net/serverprobe.h, asks) goes through this one interface, so that tests can
// script the answers and see what was shown.

inline const QString kProgramTitle = QStringLiteral("vexto");

enum class BoxIcon { None, Information, Warning, Error };
enum class BoxButtons { Ok, YesNo, YesNoCancel };
enum class BoxAnswer { Ok, Yes, No, Cancel };

struct MessageBoxSpec {
    QString text; // a lone carriage return breaks the line
    QString title = kProgramTitle;
    BoxIcon icon = BoxIcon::None;
    BoxButtons buttons = BoxButtons::Ok;
    QString detail{}; // why, in the words of the system or the program, behind the box's "details"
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

// A desktop notification: its summary is the program's title.
struct Notice {
    QString body;
    bool offersJoin = false; // a "join" action, where the desktop offers actions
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
    // The text typed, "" included; nothing when the user cancels.
    virtual std::optional<QString> askText(QWidget *parent, const InputBoxSpec &box) = 0;
    // The chosen path; "" when the user cancels.
    virtual QString chooseOpenFile(QWidget *parent, const FileDialogSpec &dialog) = 0;
    virtual QString chooseSaveFile(QWidget *parent, const FileDialogSpec &dialog) = 0;
    // Nothing when the user cancels.
    virtual std::optional<QColor> chooseColour(QWidget *parent, const QColor &initial) = 0;
    virtual void setClipboardText(const QString &text) = 0;
    // Starts a program with its arguments, not through a shell, and does not wait for it.
    virtual bool startProgram(const QString &program, const QStringList &arguments) = 0;
    virtual QDateTime now() = 0;
    // Whether the desktop offers a system tray to hide the window in.
    virtual bool hasSystemTray() = 0;
    // The mounted file systems, "/" first.
    virtual QList<Drive> drives() = 0;
    // Shows a notification through the desktop's notification service, never
    // a box; join runs if the player picks its "join". Where no service shows
    // it, unshown runs instead. Both come through the event loop, if at all.
    virtual void notify(const Notice &notice, std::function<void()> join, std::function<void()> unshown) = 0;
};
