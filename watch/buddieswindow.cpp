/*
 * Shows the buddy list for editing without keeping a copy of its own. The buttons and the return
 * key call Buddies, whose changed signal leads back to showNames, which refills the list. So a
 * change made elsewhere shows here too, and add and removeChosen never touch the list widget
 * themselves.
 */
#include "watch/buddieswindow.h"

#include "watch/buddies.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

BuddiesWindow::BuddiesWindow(SideWindowPlace place, Buddies &buddies)
    : QWidget(place.owner), m_place(std::move(place)), m_buddies(buddies)
{
    setUpSideWindow(this, "buddies", QStringLiteral("buddies"), QSize(280, 300));
    name = new QLineEdit(this);
    name->setObjectName(QStringLiteral("buddyName"));
    name->setMaxLength(64);
    auto *nameCaption = new QLabel(QStringLiteral("&name"), this);
    nameCaption->setBuddy(name);
    addButton = new QPushButton(QStringLiteral("&add"), this);
    addButton->setObjectName(QStringLiteral("addBuddy"));
    list = new QListWidget(this);
    list->setObjectName(QStringLiteral("buddyList"));
    list->setAccessibleName(QStringLiteral("buddies")); // a list's interface reads no buddy label
    auto *listCaption = new QLabel(QStringLiteral("&buddies"), this);
    listCaption->setBuddy(list);
    removeButton = new QPushButton(QStringLiteral("&remove"), this);
    removeButton->setObjectName(QStringLiteral("removeBuddy"));

    auto *layout = new QGridLayout(this);
    layout->addWidget(nameCaption, 0, 0);
    layout->addWidget(name, 0, 1);
    layout->addWidget(addButton, 0, 2);
    layout->addWidget(listCaption, 1, 0, 1, 3);
    layout->addWidget(list, 2, 0, 1, 3);
    layout->addWidget(removeButton, 3, 2);
    connect(addButton, &QPushButton::clicked, this, &BuddiesWindow::add);
    connect(name, &QLineEdit::returnPressed, this, &BuddiesWindow::add);
    connect(removeButton, &QPushButton::clicked, this, &BuddiesWindow::removeChosen);
    connect(list, &QListWidget::currentRowChanged, this,
            [this](int row) { removeButton->setEnabled(row >= 0); });
    connect(&m_buddies, &Buddies::changed, this, &BuddiesWindow::showNames);
    showNames();
}

void BuddiesWindow::open()
{
    openSideWindow(this, m_place, name);
}

void BuddiesWindow::add()
{
    // A refused name stays in the field, where the user can correct it.
    if (m_buddies.add(name->text()))
        name->clear();
}

void BuddiesWindow::removeChosen()
{
    // text() returns a copy, which matters: the removal refills the list through changed, and that
    // deletes the chosen item before the call returns.
    if (const QListWidgetItem *chosen = list->currentItem())
        m_buddies.remove(chosen->text());
}

void BuddiesWindow::showNames()
{
    // Read before clear(), which resets the current row to -1.
    const int row = list->currentRow();
    list->clear();
    list->addItems(m_buddies.names());
    // Keeps the selection in place, so repeated removals work down the list. Removing the last of
    // three gives min(2, 1) = 1, the new last name; an empty list gives -1, no selection.
    list->setCurrentRow(qMin(row, list->count() - 1));
    // Set directly as well, since no signal comes when the row was -1 and stays so, as on the
    // first fill.
    removeButton->setEnabled(list->currentRow() >= 0);
}
