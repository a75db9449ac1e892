#pragma once

#include "app/mainui.h"

#include <QMainWindow>

class ServerListModel;

// The main window: its controls and its menu tree, and the server list it
// shows. It knows nothing of the commands behind them: the composition root
// (app/program.h) wires those, its side windows and the start-up and
// shut-down sequences to it.
class Main : public QMainWindow
{
    Q_OBJECT
public:
    explicit Main(ServerListModel *servers, QWidget *parent = nullptr);

    MainUi ui;
    ServerListModel *servers() const { return m_servers; }

    bool gridLines() const;
    void setGridLines(bool on);
    bool fullRowSelect() const;
    void setFullRowSelect(bool on);

    // The entry controls, which share one text and one background colour.
    QList<QWidget *> entryControls() const;

signals:
    // The shut-down sequence runs on this, once, when the window closes.
    void shuttingDown();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    ServerListModel *m_servers;
    bool m_closing = false;
};
