#pragma once

// The start-up figure of a Qt Quick program: the time from the process's start (the dynamic loader
// included) to the first frame its window swapped.

#include <QCoreApplication>
#include <QFile>
#include <QQuickWindow>

#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace ekyc {

namespace FirstFrameTimer {

inline qint64 nanoseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// On CLOCK_MONOTONIC. A launcher that sets EKYC_LAUNCHED_AT_NS (its CLOCK_MONOTONIC just before it
// starts the program) gives the exact start; otherwise the kernel's, in clock ticks (10 ms).
inline qint64 processStart()
{
    bool given = false;
    const qint64 launched = qEnvironmentVariable("EKYC_LAUNCHED_AT_NS").toLongLong(&given);
    if (given)
        return launched;
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // The command name may hold spaces; the fields after it are plain numbers, the 22nd the start time.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const qint64 ticks = fields.value(19).toLongLong();
    const qint64 bootToMonotonic = nanoseconds(CLOCK_BOOTTIME) - nanoseconds(CLOCK_MONOTONIC);
    return ticks * (1'000'000'000 / sysconf(_SC_CLK_TCK)) - bootToMonotonic;
}

// Prints "time-to-first-frame-ms: N" once `window` has swapped its first frame, then quits.
inline void printOnFirstFrame(QQuickWindow &window)
{
    const qint64 start = processStart();
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [start] {
            std::printf("time-to-first-frame-ms: %.2f\n", double(nanoseconds(CLOCK_MONOTONIC) - start) / 1e6);
            std::fflush(stdout);
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        },
        static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::SingleShotConnection));
}

} // namespace FirstFrameTimer

} // namespace ekyc
