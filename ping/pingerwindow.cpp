/*
 * Shows a small window that pings one address or host name and lays out the fields of the reply.
 * ping takes the text, looks a host name up first if it is one, and passes the address to echo,
 * whose answer ends in showReply. Lookup and echo both answer through callbacks, so each remembers
 * the value of m_asked it started with and does nothing if a newer ping has raised it. Refusals
 * and failures appear in the status box, Text1[0].
 */
#include "ping/pingerwindow.h"

#include "base/serveraddress.h"
#include "base/twips.h"
#include "echo/echoreply.h"
#include "net/hostname.h"
#include "net/serverprobe.h"
#include "widgets/accessibility.h"
#include "widgets/controls.h"
#include "widgets/fonts.h"
#include "widgets/sidewindow.h"
#include "widgets/singlelinefield.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <cstring>

namespace {

// The pinger's controls all stand in Arial 8.25 pt.
template<typename Control>
Control *placeInArial(QWidget *parent, const QString &name, QRect geometry)
{
    auto *control = place<Control>(parent, name, geometry);
    control->setFont(arialFont(8.25));
    return control;
}

// Result boxes top to bottom: the box's index, its label's caption and width.
struct ResultRow {
    int index;
    const char *caption;
    int labelWidth;
};
// The last two rows are out of index order: box 5 (data pointer) stands above box 4 (data
// returned). showReply fills the boxes by index, not by row.
constexpr ResultRow kRows[PingerWindow::kResults] = {
    {0, "returned", 735}, {1, "dec address", 975}, {2, "time", 855},
    {3, "packet size", 975}, {5, "data pointer", 975}, {4, "data returned", 975}};

// The reply data before its first zero byte.
QString replyData(const EchoReply &reply)
{
    // The data may fill the whole array without a zero byte, so the search stops at the array's
    // size.
    return QString::fromLatin1(reply.data, qsizetype(strnlen(reply.data, sizeof reply.data)));
}

} // namespace

// The base class is built before the members, so place.owner is read before place is moved from.
PingerWindow::PingerWindow(SideWindowPlace place, ServerProbe &probe)
    : QWidget(place.owner), m_place(std::move(place)), m_probe(probe)
{
    setUpSideWindow(this, "Form1", QStringLiteral("pinger"), twipsSize(2910, 3975));

    Text3 = placeInArial<QLineEdit>(this, QStringLiteral("Text3"), twipsRect(120, 120, 2655, 285));
    keepSingleLine(Text3);
    Text3->setText(QStringLiteral("0.0.0.0"));
    nameByCaption(Text3, QStringLiteral("ip address"));
    Text4 = placeInArial<QLineEdit>(this, QStringLiteral("Text4"), twipsRect(120, 480, 2655, 285));
    keepSingleLine(Text4);
    Text4->setText(QStringLiteral("hello?"));
    nameByCaption(Text4, QStringLiteral("data"));
    Command2 = placeInArial<QPushButton>(this, QStringLiteral("Command2"), twipsRect(120, 840, 2655, 255));
    Command2->setText(QStringLiteral("ping!"));
    Frame1 = placeInArial<QGroupBox>(this, QStringLiteral("Frame1"), twipsRect(120, 1200, 2655, 2655));
    Frame1->setTitle(QStringLiteral("information"));

    for (int row = 0; row < kResults; ++row) {
        const ResultRow &design = kRows[row];
        // In twips within the frame: the first row stands at 360, the sixth at 360 + 360 * 5 =
        // 2160, ending at 2445 of the frame's 2655.
        const int top = 360 + 360 * row;
        QLineEdit *box = placeInArial<QLineEdit>(Frame1, QStringLiteral("Text1(%1)").arg(design.index),
                                          twipsRect(120, top, 1335, 285));
        QLabel *label = placeInArial<QLabel>(Frame1, QStringLiteral("Label%1").arg(design.index + 1),
                                      twipsRect(1560, top, design.labelWidth, 255));
        label->setText(QLatin1String(design.caption));
        label->setBuddy(box); // the caption names the box to a screen reader
        // Stored under the design's index, so that Text1[n] is the box named Text1(n) whatever row
        // it stands in.
        Text1[design.index] = box;
        labels[design.index] = label;
    }

    connect(Command2, &QPushButton::clicked, this, &PingerWindow::ping);
    connect(Text3, &QLineEdit::returnPressed, this, &PingerWindow::ping);
}

void PingerWindow::open()
{
    openSideWindow(this, m_place, Text3);
}

void PingerWindow::ping()
{
    // If a second click raises the count from 1 to 2 during a lookup, the answer to the first
    // still holds 1 and is dropped.
    const quint64 asked = ++m_asked; // a second "ping!" starts again
    const std::optional<QString> name = hostNameOf(Text3->text());
    // Text that is not taken for a host name goes on as the address itself, and echo decides
    // whether to refuse it.
    if (!name)
        return echo(Text3->text(), Text3->text());
    showStatus(QStringLiteral("looking up %1...").arg(*name));
    // The pointer turns null when the window is destroyed, so a late answer never touches a dead
    // window.
    const QPointer<PingerWindow> window(this);
    m_probe.lookUp(*name, [window, asked, name = *name](const std::optional<QString> &address) {
        if (!window || window->m_asked != asked)
            return; // closed, or asked again meanwhile
        if (address)
            window->echo(*address, name);
        else
            window->showStatus(QStringLiteral("host name not found"));
    });
}

// The status box is narrower than most of its texts: it shows their start.
void PingerWindow::showStatus(const QString &text)
{
    Text1[0]->setText(text);
    // setText leaves the cursor at the end, which would scroll a long text to its tail.
    Text1[0]->setCursorPosition(0);
    announce(Text1[0]); // the focus stays on "ping!", to ping again
}

void PingerWindow::echo(const QString &address, const QString &named)
{
    // Checked before anything is sent, with the name as typed or looked up beside the address it
    // led to.
    if (const std::optional<QString> refused = notAServerText(named, address))
        return showStatus(*refused);
    // Read but not raised: the echo belongs to the ping that asked for it, and a later click voids
    // lookup and echo alike.
    const quint64 asked = m_asked;
    const QPointer<PingerWindow> window(this);
    if (!m_probe.echo(address, [window, asked](const EchoReply &reply) {
            if (window && window->m_asked == asked)
                window->showReply(reply);
        }))
        showStatus(QStringLiteral("invalid ip address"));
}

void PingerWindow::showReply(const EchoReply &reply)
{
    showStatus(EchoStatusText(reply.status));
    Text1[1]->setText(QString::number(reply.replyAddress));
    Text1[2]->setText(QString::number(reply.roundTripTime) + QStringLiteral(" ms"));
    Text1[3]->setText(QString::number(reply.dataSize) + QStringLiteral(" bytes"));
    if (reply.data[0] != '\0')
        Text1[4]->setText(replyData(reply));
    // Shown as a signed 32-bit number, so a pointer of 4294967295 would read -1.
    Text1[5]->setText(QString::number(qint32(reply.dataPointer)));
}
