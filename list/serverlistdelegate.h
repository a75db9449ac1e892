#pragma once

#include <QStyledItemDelegate>

// Paints the server list. Without full-row selection a selected server
// highlights only its name: the row's other cells look as if unselected.
class ServerListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool fullRowSelect() const { return m_fullRowSelect; }
    void setFullRowSelect(bool on) { m_fullRowSelect = on; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    bool highlightsCell(const QModelIndex &index) const;

    bool m_fullRowSelect = true;
};
