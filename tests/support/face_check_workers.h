#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>

namespace ekyc {

// The threads of this process that run the face checks' models, by the names the checks give them. A joined
// thread leaves the task list a moment after the join returns: wait for the count, do not take it once.
inline int faceCheckWorkers()
{
    int workers = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (!name.open(QIODevice::ReadOnly))
            continue;
        const QByteArray comm = name.readAll().trimmed();
        workers += comm == "face detection" || comm == "face liveness";
    }
    return workers;
}

} // namespace ekyc
