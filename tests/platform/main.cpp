// platform_tests: GoogleTest with a QCoreApplication (the link and the quit
// signals need an event loop). The executable doubles as the helper process of
// the link tests:
//   --send-child <name> <arguments...>  a second start: must not get the lock, must
//       not be able to listen, then forwards <arguments> with its working folder.
//       Exit 0 when delivered, 2 when it got the lock, 3 when it listened, else
//       10 + the InstanceLink::SendResult.
//   --hold-lock <name>  a primary that takes the lock, listens, prints "ready"
//       and waits to be killed (it ends by itself after 30 s).

#include "platform/instance_link.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

int sendChild(int argc) {
    const QStringList all = QCoreApplication::arguments();
    if (argc < 3) return 1;
    const QString name = all.at(2);
    kova::platform::InstanceLink link(name);
    if (link.tryBecomePrimary()) return 2;
    if (link.listen()) return 3;
    const QStringList forwarded = all.mid(3);
    using Result = kova::platform::InstanceLink::SendResult;
    const Result result = kova::platform::InstanceLink::send(forwarded, QDir::currentPath(), 5000, name);
    return result == Result::Delivered ? 0 : 10 + int(result);
}

int holdLock(QCoreApplication& app, int argc) {
    if (argc < 3) return 1;
    kova::platform::InstanceLink link(QCoreApplication::arguments().at(2));
    if (!link.tryBecomePrimary()) return 2;
    if (!link.listen()) return 3;
    std::puts("ready");
    std::fflush(stdout);
    QTimer::singleShot(30000, &app, &QCoreApplication::quit);
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    // Second guard besides the fake: nothing in this process may power off the machine.
    qputenv("KOVA_NO_REAL_SHUTDOWN", "1");
    QCoreApplication app(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--send-child") == 0) return sendChild(argc);
    if (argc >= 2 && std::strcmp(argv[1], "--hold-lock") == 0) return holdLock(app, argc);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
