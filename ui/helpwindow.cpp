#include "ui/helpwindow.h"

#include "base/textfile.h"
#include "base/twips.h"
#include "ui/helptopics.h"
#include "widgets/controlcolours.h"
#include "widgets/fonts.h"
#include "widgets/sidewindow.h"

#include <QListWidget>
#include <QPlainTextEdit>

namespace {

constexpr int kSystemColourMenu = 4;
constexpr int kSystemColourInactiveBorder = 11;

} // namespace

HelpWindow::HelpWindow(SideWindowPlace place) : QWidget(place.owner), m_place(std::move(place))
{
    setUpSideWindow(this, "Form3", QStringLiteral("vexto help"), twipsSize(3390, 3390), false);
    setAutoFillBackground(true);
    setBackColour(this, systemColour(kSystemColourInactiveBorder));

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(twipsRect(120, 120, 3135, 1530));
    List1->setFont(arialFont(8.25));
    List1->setAccessibleName(QStringLiteral("help topics"));

    // Locked: the text can be selected and copied, not changed.
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twipsRect(120, 1680, 3135, 1575));
    Text1->setFont(arialFont(8.25));
    Text1->setReadOnly(true);
    Text1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setAccessibleName(QStringLiteral("help text"));
    setBackColour(Text1, systemColour(kSystemColourMenu));
    Text1->setPlainText(withLineFeeds(kHelpStartText));

    // A topic shows its text once the user chooses it (a click, or the keyboard's
    // selection). The focus alone makes the first topic current without choosing
    // it, which must leave the start text.
    connect(List1, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem *> chosen = List1->selectedItems();
        if (!chosen.isEmpty())
            Text1->setPlainText(withLineFeeds(helpTopics().at(List1->row(chosen.first())).text));
    });
}

void HelpWindow::open()
{
    for (const HelpTopic &topic : helpTopics())
        List1->addItem(topic.title);
    openSideWindow(this, m_place, List1);
}
