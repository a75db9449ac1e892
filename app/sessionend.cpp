#include "app/sessionend.h"

#include "app/shell.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The handler only writes the signal's number to this pipe; the event loop reads it.
int g_signalPipe[2] = {-1, -1};

void onSignal(int number)
{
    const int saved = errno;
    const char byte = char(number);
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
    errno = saved;
}

bool catchSignals()
{
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : {SIGTERM, SIGHUP, SIGINT}) {
        // A signal ignored at the start stays ignored: nohup starts a program
        // so that the terminal's hang-up does not end it.
        struct sigaction current = {};
        if (::sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
            continue;
        ::sigaction(number, &action, nullptr);
    }
    return true;
}

} // namespace

void EndSessionNow(Shell &shell, bool canAsk)
{
    shell.run.canAsk = canAsk;
    shell.window.close();
    QCoreApplication::quit();
}

void EndWithTheSession(Shell &shell)
{
    if (catchSignals()) {
        auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &shell.window);
        QObject::connect(notifier, &QSocketNotifier::activated, &shell.window, [&shell] {
            char numbers[16];
            while (::read(g_signalPipe[0], numbers, sizeof numbers) > 0) {
            }
            // A signal comes from outside the desktop: nobody may be there to answer a dialog.
            EndSessionNow(shell, false);
        });
    }
#ifndef QT_NO_SESSIONMANAGER
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &shell.window, [&shell](QSessionManager &manager) {
        const bool canAsk = manager.allowsInteraction();
        EndSessionNow(shell, canAsk);
        if (canAsk)
            manager.release();
    });
#endif
}
