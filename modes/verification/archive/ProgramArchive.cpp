/*
 * Holds three separate archive handles, opened lazily from the [Archive] settings: the main
 * archive, the local journal and the local fallback. open() is the hub that openAtStart,
 * openToRead and journal all reach; on success it sends the journal's unsent runs (server only)
 * and then marks this bench's runs left running as interrupted. m_runBegun turns true once
 * journal() has handed out a record, and from then on openToRead will not open a closed archive,
 * because opening runs that recovery.
 */
#include "modes/verification/archive/ProgramArchive.h"

#include "modes/verification/archive/ArchiveReader.h"
#include "modes/verification/archive/RunRecorder.h"
#include "modes/verification/archive/ServerRunJournal.h"
#include "modes/verification/archive/UnsentRuns.h"
#include "shell/settings/IniFile.h"
#include "ui/model/Dialogs.h"

#include <QFile>

namespace verification::archive {

void ProgramArchive::openAtStart()
{
    // A failure is only reported here: m_error keeps the reason, and journal() tries open() again
    // when a run is begun.
    if (!open())
        ui::dialogs().message(QStringLiteral("Архив протоколов не открыт: автоматическая поверка не начнется, пока он не "
                                             "откроется.\r")
                                  + m_error,
                              ui::Icon::Warning);
}

bool ProgramArchive::openToRead()
{
    if (m_database.isOpen())
        return true;
    // Opening now would run recovery while a run of this program may be going on, so the reader
    // waits for the next run's journal() to open it.
    if (m_runBegun) {
        m_error = QStringLiteral("архив %1 откроется с началом следующей поверки").arg(m_database.place());
        return false;
    }
    return open();
}

std::unique_ptr<RunJournal> ProgramArchive::journal()
{
    std::unique_ptr<RunJournal> journal;
    // Tried before every run, so a server connection that stopped answering is reopened and the
    // settings are read again first.
    if (open()) {
        if (m_settings.onServer())
            journal = std::make_unique<ServerRunJournal>(m_database, m_settings);
        else
            journal = std::make_unique<RunRecorder>(m_database, m_settings.bench, m_settings.prefix);
    } else if (m_settings.onServer() && m_settings.localFallback) {
        // The fallback is opened once and kept; its leftover running runs are recovered only on
        // the call that opened it.
        if (!m_fallback.isOpen() && m_fallback.open(m_settings.local()))
            recover(m_fallback, m_settings.bench);
        if (m_fallback.isOpen()) {
            ui::dialogs().message(QStringLiteral("Поверка записывается в локальный архив протоколов %1: сервер недоступен.\r%2")
                                      .arg(m_fallback.place(), m_error));
            // A local recorder even though the settings name a server; the dialog above tells the
            // operator where the run goes.
            journal = std::make_unique<RunRecorder>(m_fallback, m_settings.bench, m_settings.prefix);
        }
    }
    if (!journal)
        ui::dialogs().message(QStringLiteral("Поверка не начата: архив протоколов не открыт.\r") + m_error);
    // Sticky for the program's life: one record handed out is enough.
    m_runBegun = m_runBegun || journal != nullptr;
    return journal;
}

std::optional<ArchivedRun> ProgramArchive::record(const QString& number)
{
    // Through openToRead, so after a run has begun, a closed archive gives the message that it
    // opens with the next run.
    if (!openToRead()) {
        ui::dialogs().message(QStringLiteral("Архив протоколов не открыт.\r") + m_error, ui::Icon::Error);
        return std::nullopt;
    }
    ArchiveReader reader(m_database);
    std::optional<ArchivedRun> run = reader.load(number);
    // An empty reader error means the lookup worked but found no such number; otherwise the
    // reader's own error is shown.
    if (!run)
        ui::dialogs().message(reader.error().isEmpty() ? QStringLiteral("Протокола № %1 нет в архиве протоколов").arg(number)
                                                       : reader.error(),
                              ui::Icon::Error);
    return run;
}

bool ProgramArchive::open()
{
    // For a server, answers() tests the live connection; an open local file is taken as open
    // without a test.
    if (m_database.isOpen() && (!m_settings.onServer() || m_database.answers()))
        return true;
    // A server's connection lost since: opened again.
    m_database.close();
    // Settings are read afresh on each real open, so an edited ZTA.ini counts from the next open;
    // a non-empty unsupported() refuses the open before any connection is tried.
    m_settings = ArchiveSettings::read(settings::IniFile(m_iniPath));
    m_error = m_settings.unsupported();
    if (!m_error.isEmpty())
        return false;
    if (!m_database.open(m_settings)) {
        m_error = m_database.error();
        return false;
    }
    // The journal's runs first: the server still holds them as running, as this bench left them.
    if (m_settings.onServer())
        sendUnsent();
    recover(m_database, m_settings.bench);
    return true;
}

void ProgramArchive::recover(const ArchiveDatabase& archive, const QString& bench)
{
    const Recovery recovery = recoverInterrupted(archive, bench);
    // With two numbers A and B, the join reads "№ A, № B".
    if (!recovery.error.isEmpty())
        ui::dialogs().message(recovery.error);
    else if (!recovery.numbers.isEmpty())
        ui::dialogs().message(QStringLiteral("Поверки, прерванные остановкой программы: № %1. Измеренное до остановки "
                                             "сохранено в архиве, их протоколы отмечены «прервана».")
                                  .arg(recovery.numbers.join(QStringLiteral(", № "))));
}

bool ProgramArchive::openJournal()
{
    if (m_journal.isOpen())
        return true;
    // No journal file until a run has needed one.
    return QFile::exists(m_settings.journal) && m_journal.open(m_settings.localJournal());
}

void ProgramArchive::sendUnsent()
{
    // With no journal file, nothing waits to be sent.
    if (!openJournal())
        return;
    // Runs a program killed while the server was away was writing here; none of this program's
    // runs is going on while the archive opens.
    recover(m_journal, m_settings.bench);
    // Qualified with the namespace so it calls the free function, not this member again.
    const Sending sending = archive::sendUnsent(m_journal, m_database);
    if (!sending.error.isEmpty())
        ui::dialogs().message(sending.error);
}

QStringList ProgramArchive::pendingRuns()
{
    // m_settings is filled only by open(), which may never have run; the journal's path is read
    // here instead.
    if (!m_database.isOpen())
        m_settings = ArchiveSettings::read(settings::IniFile(m_iniPath));
    if (!openJournal())
        return {};
    // A journal that cannot be read gives the same empty list as one with no runs waiting.
    return unsentRuns(m_journal).value_or(QStringList());
}

}  // namespace verification::archive
