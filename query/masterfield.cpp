/*
 * Turns a key press in the drop-down's list, or a choice in the text field's menu, into one forget
 * signal that carries the entry's text. Both ways ask the same predicate first, and neither
 * changes the combo box: that is left to whoever receives the signal.
 */
#include "query/masterfield.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

MasterField::MasterField(QComboBox *field, Forgettable forgettable)
    : QObject(field), m_field(field), m_view(field->view()), m_forgettable(std::move(forgettable))
{
    m_view->installEventFilter(this);
    field->lineEdit()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(field->lineEdit(), &QLineEdit::customContextMenuRequested, this, &MasterField::showMenu);
}

bool MasterField::eventFilter(QObject *watched, QEvent *event)
{
    // The view's events come while the field is taken down too: only a key press is looked at.
    if (event->type() == QEvent::KeyPress && watched == m_view) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QModelIndex highlighted = m_view->currentIndex();
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ShiftModifier && highlighted.isValid()) {
            const QString entry = highlighted.data().toString();
            if (m_forgettable(entry))
                emit forget(entry);
            // Swallowed even where the entry may not be forgotten, so the view itself gets no
            // Shift+Delete on a highlighted entry.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// The text field's own menu, and the item after it.
void MasterField::showMenu(const QPoint &at)
{
    QMenu *menu = m_field->lineEdit()->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    QAction *forgetting = menu->addAction(QStringLiteral("forget this master"));
    forgetting->setObjectName(QStringLiteral("forgetMaster"));
    const QString shown = m_field->currentText().trimmed();
    forgetting->setEnabled(m_forgettable(shown));
    // The text is captured as the menu opens, so the master forgotten is the one the item was
    // enabled for.
    connect(forgetting, &QAction::triggered, this, [this, shown] { emit forget(shown); });
    menu->popup(m_field->lineEdit()->mapToGlobal(at));
}
