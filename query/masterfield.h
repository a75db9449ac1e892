#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QAbstractItemView;
class QComboBox;

// The ways to forget a master in the master server field: Shift+Delete on
// the highlighted entry of its open drop-down, and "forget this master" in
// its text field's own context menu, for the master the field shows.
class MasterField : public QObject
{
    Q_OBJECT
public:
    // Whether an entry is a master the player may forget.
    using Forgettable = std::function<bool(const QString &entry)>;

    MasterField(QComboBox *field, Forgettable forgettable);

signals:
    void forget(const QString &master);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showMenu(const QPoint &at);

    QComboBox *m_field;
    QAbstractItemView *m_view; // its drop-down's list
    Forgettable m_forgettable;
};
