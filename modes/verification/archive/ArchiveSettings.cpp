/*
 * Reads the [Archive] section of ZTA.ini into ArchiveSettings, keeping the defaults for keys that
 * are absent or blank. It also builds the local SQLite variants, the place named to the operator,
 * and the reason the settings cannot be used.
 */
#include "modes/verification/archive/ArchiveSettings.h"

#include "shell/settings/IniFile.h"

#include <QDir>
#include <QStandardPaths>
#include <QSysInfo>

namespace verification::archive {

namespace {
const QString kSection = QStringLiteral("Archive");

void readNonEmpty(const settings::IniFile& ini, const QString& key, QString& value)
{
    // The value is trimmed, so a key that holds only spaces keeps its default.
    const QString stored = ini.readString(kSection, key, QString()).trimmed();
    if (!stored.isEmpty())
        value = stored;
}
}  // namespace

ArchiveSettings ArchiveSettings::read(const settings::IniFile& ini)
{
    ArchiveSettings s;
    readNonEmpty(ini, QStringLiteral("Driver"), s.driver);
    readNonEmpty(ini, QStringLiteral("File"), s.file);
    readNonEmpty(ini, QStringLiteral("Host"), s.host);
    // The current value, 5432, is passed as the fallback for the port.
    s.port = ini.readInteger(kSection, QStringLiteral("Port"), s.port);
    readNonEmpty(ini, QStringLiteral("Database"), s.database);
    readNonEmpty(ini, QStringLiteral("User"), s.user);
    // Only exactly 1 turns the fallback on; a value of 2 or an absent key leaves it off.
    s.localFallback = ini.readInteger(kSection, QStringLiteral("LocalFallback"), 0) == 1;
    readNonEmpty(ini, QStringLiteral("Journal"), s.journal);
    readNonEmpty(ini, QStringLiteral("Prefix"), s.prefix);
    readNonEmpty(ini, QStringLiteral("Bench"), s.bench);
    return s;
}

QString ArchiveSettings::defaultFile()
{
    // AppDataLocation is this application's writable data folder for the current user.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/archive.sqlite");
}

QString ArchiveSettings::defaultJournal()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/unsent.sqlite");
}

// The copy keeps every field and forces only the driver, so the configured file is used.
ArchiveSettings ArchiveSettings::local() const
{
    ArchiveSettings s = *this;
    s.driver = SqliteDriver;
    return s;
}

ArchiveSettings ArchiveSettings::localJournal() const
{
    // Same as local(), but with the journal file as the SQLite file.
    ArchiveSettings s = local();
    s.file = journal;
    return s;
}

QString ArchiveSettings::defaultBench()
{
    return QSysInfo::machineHostName();
}

bool ArchiveSettings::onServer() const
{
    // The comparison ignores case, so "qpsql" also counts as a server.
    return driver.compare(PostgresDriver, Qt::CaseInsensitive) == 0;
}

QString ArchiveSettings::place() const
{
    // For example, host "lab", port 5432 and database "zta" give "lab:5432/zta".
    if (onServer())
        return QStringLiteral("%1:%2/%3").arg(host).arg(port).arg(database);
    return QDir::toNativeSeparators(file);
}

QString ArchiveSettings::unsupported() const
{
    // A server needs only a host, since every other server value has a default.
    if (onServer())
        return host.isEmpty() ? QStringLiteral("Архив протоколов: для сервера PostgreSQL (Driver=QPSQL) в ZTA.ini [Archive] "
                                               "не задан Host")
                              : QString();
    if (driver.compare(SqliteDriver, Qt::CaseInsensitive) == 0)
        return QString();
    // Any driver that is neither SQLite nor PostgreSQL is named in the message.
    return QStringLiteral("Архив протоколов: драйвер %1 из ZTA.ini [Archive] Driver не поддерживается, "
                          "архив ведется в файле SQLite (Driver=QSQLITE) или на сервере PostgreSQL (Driver=QPSQL)")
        .arg(driver);
}

}  // namespace verification::archive
