#pragma once

class QTableView;
class ServerListModel;
class SlotWaits;
class WindowBoxes;

// The list menu's "wait for a slot" and "stop waiting", for the selected
// row's server; with no row selected, "no server selected!" as for connect.
class WaitCommands
{
public:
    WaitCommands(const QTableView *list, const ServerListModel &servers, SlotWaits &waits, WindowBoxes &boxes)
        : m_list(list), m_servers(servers), m_waits(waits), m_boxes(boxes)
    {
    }

    void waitForSelected();
    void stopWaitingForSelected();

private:
    int selected();

    const QTableView *m_list;
    const ServerListModel &m_servers;
    SlotWaits &m_waits;
    WindowBoxes &m_boxes;
};
