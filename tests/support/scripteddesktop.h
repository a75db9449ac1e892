#pragma once

#include "run/desktop.h"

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
        QString detail{};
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
    // Called as each program starts.
    std::function<void()> onStart;

    QList<Shown> shown;
    QList<FileDialogSpec> fileDialogs;
    QList<QColor> colourDialogs; // the starting colour of each
    QList<Started> started;
    QString clipboard;
    // Notifications: shown by a service unless notificationService is false;
    // each one's "join", while it shows, in joins (the test may run it).
    bool notificationService = true;
    QList<Notice> notices;
    QList<std::function<void()>> joins;

    // The texts of the boxes shown, in order.
    QStringList shownTexts() const;

    BoxAnswer showMessage(QWidget *parent, const MessageBoxSpec &box) override;
    std::optional<QString> askText(QWidget *parent, const InputBoxSpec &box) override;
    QString chooseOpenFile(QWidget *parent, const FileDialogSpec &dialog) override;
    QString chooseSaveFile(QWidget *parent, const FileDialogSpec &dialog) override;
    std::optional<QColor> chooseColour(QWidget *parent, const QColor &initial) override;
    void setClipboardText(const QString &text) override;
    bool startProgram(const QString &program, const QStringList &arguments) override;
    QDateTime now() override;
    bool hasSystemTray() override { return systemTray; }
    QList<Drive> drives() override;
    void notify(const Notice &notice, std::function<void()> join, std::function<void()> unshown) override;

private:
    QString nextFileAnswer(const FileDialogSpec &dialog);
};
Q_DECLARE_METATYPE(BoxAnswer)
