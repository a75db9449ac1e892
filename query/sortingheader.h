#pragma once

#include <QHeaderView>

// A table's column header that sorts from the keyboard: it takes the focus
// with Tab, Left and Right pick a column, and Space or Enter sorts by it,
// pressed again the other way. The column picked is framed while the header
// has the focus.
class SortingHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit SortingHeader(QWidget *parent);

    int pickedSection() const { return m_picked; }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    void pick(int visualIndex);

    int m_picked = -1; // logical
};

// Sorts the header's view by a column: ascending, or the other way where it sorts by that column already.
void sortByOrToggle(QHeaderView *header, int column);
