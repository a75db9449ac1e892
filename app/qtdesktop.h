/*
 * Declares the Qt implementation of the Desktop interface, whose one piece of state is the notices
 * object that notify() makes and then reuses.
 */
#pragma once

#include "run/desktop.h"

#include <memory>

class DesktopNotices;

// The desktop as Qt's widgets and services offer it.
class QtDesktop final : public Desktop
{
public:
    // Constructor and destructor are defined in the source file, where DesktopNotices is a
    // complete type; defaulted here, they would make the unique_ptr delete an incomplete one.
    QtDesktop();
    ~QtDesktop() override;

    BoxAnswer showMessage(QWidget *parent, const MessageBoxSpec &box) override;
    std::optional<QString> askText(QWidget *parent, const InputBoxSpec &box) override;
    QString chooseOpenFile(QWidget *parent, const FileDialogSpec &dialog) override;
    QString chooseSaveFile(QWidget *parent, const FileDialogSpec &dialog) override;
    std::optional<QColor> chooseColour(QWidget *parent, const QColor &initial) override;
    void setClipboardText(const QString &text) override;
    bool startProgram(const QString &program, const QStringList &arguments) override;
    QDateTime now() override;
    bool hasSystemTray() override;
    QList<Drive> drives() override;
    void notify(const Notice &notice, std::function<void()> join, std::function<void()> unshown) override;

private:
    std::unique_ptr<DesktopNotices> m_notices; // made at the first notice
};
