#pragma once

class QProgressBar;
class QTableView;

// The main window's progress bar, as the commands move it.
class Progress
{
public:
    // Without a bar, for work done quietly: no step shows.
    explicit Progress(QProgressBar *bar) : m_bar(bar) {}

    void raise(int step);
    void set(int value);

private:
    QProgressBar *m_bar;
};

// The row of the list's selected server, or -1 when none is selected.
int selectedRow(const QTableView *list);
