#pragma once
// Work on the archive that would hold the windows up with a large one — checking every seal,
// exporting every row — done on a thread of its own, over a connection of its own (WAL lets it
// read while a run is being written). One task at a time; `done` comes on the thread that
// started it.
#include "modes/verification/archive/ArchiveSettings.h"

#include <QObject>

#include <functional>
#include <memory>

class QThread;

namespace verification::archive {

class ArchiveDatabase;

class ArchiveTask : public QObject {
    Q_OBJECT
public:
    ArchiveTask();
    // Waits for the work in hand.
    ~ArchiveTask() override;

    // `work` runs on the task's thread with the archive opened there; when the archive does
    // not open, it does not run and openError() says why. False when a task is in hand.
    bool start(const ArchiveSettings& settings, std::function<void(const ArchiveDatabase&)> work, std::function<void()> done);
    bool running() const { return m_thread != nullptr; }
    // Of the task last done: why the archive did not open for it; empty when it did.
    const QString& openError() const { return m_openError; }

private:
    std::unique_ptr<QThread> m_thread;
    QString m_openError;
};

}  // namespace verification::archive
