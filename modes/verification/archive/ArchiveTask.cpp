#include "modes/verification/archive/ArchiveTask.h"

#include "modes/verification/archive/ArchiveDatabase.h"

#include <QThread>

namespace verification::archive {

ArchiveTask::ArchiveTask() = default;

ArchiveTask::~ArchiveTask()
{
    if (m_thread)
        m_thread->wait();
}

bool ArchiveTask::start(const ArchiveSettings& settings, std::function<void(const ArchiveDatabase&)> work,
                        std::function<void()> done)
{
    if (m_thread)
        return false;
    m_openError.clear();
    // The worker writes m_openError; it is read only after the thread has finished.
    m_thread.reset(QThread::create([this, settings, work = std::move(work)] {
        ArchiveDatabase database;
        if (database.open(settings))
            work(database);
        else
            m_openError = database.error();
    }));
    // finished() is sent from the thread as it ends: it is waited for before it is deleted.
    connect(m_thread.get(), &QThread::finished, this, [this, done = std::move(done)] {
        const std::function<void()> report = done;
        m_thread->wait();
        m_thread.reset();
        report();
    });
    m_thread->start(QThread::LowPriority);
    return true;
}

}  // namespace verification::archive
