#include "modes/verification/archive/ProgramArchive.h"

#include "modes/verification/archive/ArchiveReader.h"
#include "modes/verification/archive/RunRecorder.h"
#include "shell/settings/IniFile.h"
#include "ui/model/Dialogs.h"

namespace verification::archive {

std::unique_ptr<RunJournal> ProgramArchive::journal()
{
    if (!open()) {
        ui::dialogs().message(QStringLiteral("Поверка не начата: архив протоколов не открыт.\r") + m_error);
        return nullptr;
    }
    return std::make_unique<RunRecorder>(m_database, m_settings.bench, m_settings.prefix);
}

std::optional<ArchivedRun> ProgramArchive::record(const QString& number)
{
    if (!open()) {
        ui::dialogs().message(QStringLiteral("Архив протоколов не открыт.\r") + m_error, ui::Icon::Error);
        return std::nullopt;
    }
    ArchiveReader reader(m_database);
    std::optional<ArchivedRun> run = reader.load(number);
    if (!run)
        ui::dialogs().message(reader.error().isEmpty() ? QStringLiteral("Протокола № %1 нет в архиве протоколов").arg(number)
                                                       : reader.error(),
                              ui::Icon::Error);
    return run;
}

void ProgramArchive::openAtStart()
{
    if (!open())
        ui::dialogs().message(QStringLiteral("Архив протоколов не открыт: автоматическая поверка не начнется, пока он не "
                                             "откроется.\r")
                                  + m_error,
                              ui::Icon::Warning);
}

bool ProgramArchive::open()
{
    if (m_database.isOpen())
        return true;
    m_settings = ArchiveSettings::read(settings::IniFile(m_iniPath));
    m_error = m_settings.unsupported();
    if (!m_error.isEmpty())
        return false;
    if (!m_database.open(m_settings)) {
        m_error = m_database.error();
        return false;
    }
    const Recovery recovery = recoverInterrupted(m_database, m_settings.bench);
    if (!recovery.error.isEmpty())
        ui::dialogs().message(recovery.error);
    else if (!recovery.numbers.isEmpty())
        ui::dialogs().message(QStringLiteral("Поверки, прерванные остановкой программы: № %1. Измеренное до остановки "
                                             "сохранено в архиве, их протоколы отмечены «прервана».")
                                  .arg(recovery.numbers.join(QStringLiteral(", № "))));
    return true;
}

}  // namespace verification::archive
