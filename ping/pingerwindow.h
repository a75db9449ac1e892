#pragma once

#include "widgets/sidewindow.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct EchoReply;
class ServerProbe;

// The advanced ping window (Form1, "pinger"): one echo to the address in
// Text3, with every field of the reply shown in the six result boxes.
class PingerWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kResults = 6;

    PingerWindow(SideWindowPlace place, ServerProbe &probe);

    // The opening steps, then shows the window centred on the screen.
    void open();
    // Pings the address in Text3 without waiting; a host name is looked up
    // first. The boxes show the reply when it comes; a second ping meanwhile
    // starts again.
    void ping();

    QLineEdit *Text3;
    QLineEdit *Text4;
    QPushButton *Command2;
    QGroupBox *Frame1;
    QLineEdit *Text1[kResults];
    QLabel *labels[kResults]; // Label1 to Label6, beside Text1(0) to Text1(5)

private:
    void echo(const QString &address, const QString &named);
    void showReply(const EchoReply &reply);
    void showStatus(const QString &text);

    SideWindowPlace m_place;
    ServerProbe &m_probe;
    quint64 m_asked = 0; // only the latest "ping!" is answered
};
