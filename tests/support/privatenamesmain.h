#pragma once

#include "support/privatenameserver.h"
#include "support/privatenetwork.h"

#include <QApplication>
#include <QTest>

#include <optional>
#include <sched.h>

// The main of a widget test whose look-ups go to a name server of its own:
// it enters a private network and mount namespace with the addresses given
// before any thread exists, makes the name server there, and runs the test
// on Qt's offscreen platform unless another is asked for. network says
// whether the namespace is ready (and why not), names is the name server.
template<typename Test>
int runWithPrivateNames(int argc, char *argv[], const QStringList &addresses, PrivateNetwork &network,
                        PrivateNameServer *&names)
{
    network = enterPrivateNetwork(addresses, CLONE_NEWNS);
    std::optional<PrivateNameServer> server;
    if (network.ready)
        names = &server.emplace();
    if (names && !names->whyNot().isEmpty()) {
        network.ready = false;
        network.whyNot = names->whyNot();
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Test test;
    const int failed = QTest::qExec(&test, argc, argv);
    server.reset(); // ends dnsmasq while the application stands
    names = nullptr;
    return failed;
}
