#pragma once

#include "app/desktop.h"
#include "ping/asyncechoengine.h"
#include "ping/echoengine.h"
#include "query/statusquery.h"

#include <memory>

// The desktop as Qt's widgets and services offer it.
class QtDesktop final : public Desktop
{
public:
    QtDesktop();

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
    bool hasSystemTray() override;
    QList<Drive> drives() override;

private:
    EchoEngine m_echo;
    AsyncEchoEngine m_asyncEcho{m_echo};
    std::unique_ptr<StatusQuery> m_query; // made at the first query: most runs never ask
    QWidget *m_pingParent = nullptr;
};
