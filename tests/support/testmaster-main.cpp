// The tests' master server as a program of its own, for the end-to-end runs
// and the benchmarks: vexto-test-master ADDRESS PORT [SERVERS-FILE]. It lists
// the servers in the file ("a.b.c.d:port", one a line) and those that
// register by heartbeat, prints "listening" once it is, and runs until it is
// ended.

#include "support/testmaster.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: vexto-test-master ADDRESS PORT [SERVERS-FILE]\n");
        return 2;
    }
    TestMaster master(QHostAddress(arguments[1]), quint16(arguments[2].toUInt()));
    if (!master.isListening()) {
        std::fprintf(stderr, "vexto-test-master: cannot listen on %s:%s\n", argv[1], argv[2]);
        return 1;
    }
    if (arguments.size() > 3) {
        QFile file(arguments[3]);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "vexto-test-master: cannot read %s\n", argv[3]);
            return 1;
        }
        for (const QByteArray &line : file.readAll().split('\n')) {
            const qsizetype colon = line.lastIndexOf(':');
            if (colon > 0)
                master.servers.append(listedServer(QString::fromLatin1(line.left(colon)), quint16(line.mid(colon + 1).toUInt())));
        }
    }
    QObject::connect(&master, &TestMaster::registered, [](const ListedServer &server) {
        std::printf("registered %s:%u\n", qPrintable(dottedAddress(server)), server.port);
        std::fflush(stdout);
    });
    std::printf("listening\n");
    std::fflush(stdout);
    return application.exec();
}
