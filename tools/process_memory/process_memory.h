#pragma once

// The memory figure of a Qt program (scripts/memory-figure): what a process holds resident, as
// Linux's /proc tells it, and which processes it started.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMultiMap>
#include <QString>
#include <QStringList>

namespace ekyc {

namespace ProcessMemory {

struct Reading {
    qint64 residentKb = -1;  // VmRSS: every page resident, the libraries' included
    qint64 anonymousKb = -1; // RssAnon: the resident pages of the program's own data
    int threads = -1;
};

// The process `pid` ("self": this one); -1 in every field it could not read, as for a process that has ended.
inline Reading read(const QString &pid = QStringLiteral("self"))
{
    Reading reading;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return reading;
    for (const QByteArray &line : status.readAll().split('\n')) {
        const qsizetype colon = line.indexOf(':');
        const QByteArray key = line.left(colon);
        const QByteArray value = line.mid(colon + 1).trimmed().split(' ').value(0);
        if (key == "VmRSS")
            reading.residentKb = value.toLongLong();
        else if (key == "RssAnon")
            reading.anonymousKb = value.toLongLong();
        else if (key == "Threads")
            reading.threads = value.toInt();
    }
    return reading;
}

// "resident-kb=N anonymous-kb=N threads=N", as the figure scripts read it.
inline QString describe(const Reading &reading)
{
    return QStringLiteral("resident-kb=%1 anonymous-kb=%2 threads=%3")
        .arg(reading.residentKb)
        .arg(reading.anonymousKb)
        .arg(reading.threads);
}

struct ChildProcess {
    qint64 pid = 0;
    QStringList arguments; // the first is the program
};

// The processes this one started, and those they started, that run a program whose file is called `program`.
inline QList<ChildProcess> descendants(const QString &program)
{
    QMultiMap<qint64, qint64> children; // parent -> child
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // The command name may hold spaces and brackets; the state and then the parent follow its last ')'.
        const QByteArray line = stat.readAll();
        children.insert(line.mid(line.lastIndexOf(')') + 2).split(' ').value(1).toLongLong(), pid.toLongLong());
    }
    QList<ChildProcess> found;
    QList<qint64> pending{QCoreApplication::applicationPid()};
    while (!pending.isEmpty()) {
        for (const qint64 child : children.values(pending.takeLast())) {
            pending.append(child);
            QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(child));
            if (!commandLine.open(QIODevice::ReadOnly))
                continue;
            ChildProcess process{child, {}};
            for (const QByteArray &argument : commandLine.readAll().split('\0'))
                process.arguments << QString::fromLocal8Bit(argument);
            if (QFileInfo(process.arguments.value(0)).fileName() == program)
                found.append(process);
        }
    }
    return found;
}

} // namespace ProcessMemory

} // namespace ekyc
