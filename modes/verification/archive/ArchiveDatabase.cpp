#include "modes/verification/archive/ArchiveDatabase.h"

#include "modes/verification/archive/ArchiveEngine.h"
#include "modes/verification/archive/ArchiveLog.h"
#include "modes/verification/archive/Migrations.h"
#include "modes/verification/archive/Transaction.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <atomic>

namespace verification::archive {

Q_LOGGING_CATEGORY(archiveLog, "zta.archive", QtInfoMsg)

namespace {
// How long a writer waits for another's write lock before it reports the archive busy.
constexpr int kBusyTimeoutMs = 10000;
// How long a connection to the server may take before the server counts as unreachable.
constexpr int kConnectTimeoutS = 5;
const QString kSqliteBusy = QStringLiteral("5");

QString nextConnectionName()
{
    static std::atomic<int> count{0};
    return QStringLiteral("zta.archive.%1").arg(++count);
}

// 0 while the archive has no schema table yet; none when it cannot be read.
std::optional<int> schemaVersion(Transaction& t)
{
    const Engine engine = engineOf(t.database());
    const std::optional<QVariant> versioned = t.value(dialect::countTablesNamed(engine), {QStringLiteral("schema_version")});
    if (!versioned || versioned->toInt() == 0)
        return versioned ? std::optional<int>(0) : std::nullopt;
    const std::optional<QVariant> version = t.value(QStringLiteral("SELECT max(version) FROM schema_version"));
    return version ? std::optional<int>(version->toInt()) : std::nullopt;
}
}  // namespace

ArchiveDatabase::ArchiveDatabase() : m_name(nextConnectionName()) {}

ArchiveDatabase::~ArchiveDatabase()
{
    m_db.close();
    m_db = QSqlDatabase();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

bool ArchiveDatabase::answers() const
{
    return m_db.isOpen() && QSqlQuery(m_db).exec(QStringLiteral("SELECT 1"));
}

bool ArchiveDatabase::fail(const QString& error)
{
    m_error = error;
    m_db.close();
    return false;
}

void ArchiveDatabase::useDriver(const QString& driver)
{
    if (m_db.isValid() && m_db.driverName() == driver)
        return;
    m_db = QSqlDatabase();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
    m_db = QSqlDatabase::addDatabase(driver, m_name);
}

bool ArchiveDatabase::openFile(const ArchiveSettings& settings)
{
    m_file = settings.file;
    if (!QSqlDatabase::isDriverAvailable(ArchiveSettings::SqliteDriver))
        return fail(QStringLiteral("Архив протоколов недоступен: не установлен драйвер SQLite для Qt (пакет libqt6sql6-sqlite)"));
    const QString folder = QFileInfo(m_file).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("Не удалось создать папку архива протоколов %1").arg(QDir::toNativeSeparators(folder)));
    useDriver(ArchiveSettings::SqliteDriver);
    m_db.setDatabaseName(m_file);
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!m_db.open())
        return fail(QStringLiteral("Не удалось открыть архив протоколов %1: %2").arg(m_place, m_db.lastError().text()));
    return true;
}

bool ArchiveDatabase::connectServer(const ArchiveSettings& settings)
{
    m_file.clear();
    if (!QSqlDatabase::isDriverAvailable(ArchiveSettings::PostgresDriver))
        return fail(QStringLiteral("Архив протоколов недоступен: не установлен драйвер PostgreSQL для Qt (пакет libqt6sql6-psql)"));
    useDriver(ArchiveSettings::PostgresDriver);
    m_db.setHostName(settings.host);
    m_db.setPort(settings.port);
    m_db.setDatabaseName(settings.database);
    m_db.setUserName(settings.user);
    // No password: libpq reads the user's ~/.pgpass itself.
    m_db.setPassword(QString());
    // A server gone from the network (not refusing, just silent) must fail a write within seconds,
    // not after the system's TCP time-out of many minutes: the run then goes on in the journal.
    m_db.setConnectOptions(QStringLiteral("connect_timeout=%1;tcp_user_timeout=%2;keepalives_idle=5;keepalives_interval=2;"
                                          "keepalives_count=3;application_name=zta-monitor")
                               .arg(kConnectTimeoutS)
                               .arg(kConnectTimeoutS * 1000));
    if (!m_db.open())
        return fail(QStringLiteral("Нет связи с сервером архива протоколов %1: %2").arg(m_place, m_db.lastError().text().trimmed()));
    return true;
}

bool ArchiveDatabase::open(const ArchiveSettings& settings)
{
    Q_ASSERT(!isOpen());
    m_error.clear();
    m_place = settings.place();
    if (const QString unsupported = settings.unsupported(); !unsupported.isEmpty())
        return fail(unsupported);
    if (!(settings.onServer() ? connectServer(settings) : openFile(settings)))
        return false;

    // The version is read before anything is set: a newer archive must stay as it is.
    const std::optional<int> version = storedVersion();
    if (!version)
        return false;
    if (*version > knownSchemaVersion())
        return fail(QStringLiteral("Архив протоколов %1 создан более новой версией программы (версия архива %2, "
                                   "эта программа знает версии до %3). Архив не изменен; обновите программу.")
                        .arg(m_place)
                        .arg(*version)
                        .arg(knownSchemaVersion()));
    return makeDurable() && migrate(*version);
}

std::optional<int> ArchiveDatabase::storedVersion()
{
    Transaction read(m_db, Transaction::Kind::Read);
    const std::optional<QVariant> tables = read.value(dialect::countTables(engineOf(m_db)));
    const std::optional<int> version = schemaVersion(read);
    const QString what = engineOf(m_db) == Engine::Sqlite ? QStringLiteral("Файл") : QStringLiteral("База данных");
    if (!tables || !version) {
        fail(QStringLiteral("%1 %2 не является архивом протоколов: %3").arg(what, m_place, read.error()));
        return std::nullopt;
    }
    if (*version == 0 && tables->toInt() > 0) {
        fail(QStringLiteral("%1 %2 не является архивом протоколов: там другие таблицы").arg(what, m_place));
        return std::nullopt;
    }
    return version;
}

bool ArchiveDatabase::makeDurable()
{
    QSqlQuery q(m_db);
    // A server set to commit asynchronously would lose the last readings with its power.
    if (engineOf(m_db) == Engine::Postgres)
        return q.exec(QStringLiteral("SET synchronous_commit = on"))
               || fail(QStringLiteral("Архив протоколов %1: %2").arg(m_place, q.lastError().text()));
    // Turning a new file to WAL needs it alone: a second program opening the same new file at
    // that moment gets "busy" without waiting, so the switch is tried again for a while.
    QDeadlineTimer deadline(kBusyTimeoutMs);
    while (!q.exec(QStringLiteral("PRAGMA journal_mode = WAL")) && q.lastError().nativeErrorCode() == kSqliteBusy
           && !deadline.hasExpired())
        QThread::msleep(20);
    if (!q.isActive() || !q.next() || q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        return fail(QStringLiteral("Архив протоколов %1: не удалось включить журнал WAL (%2)")
                        .arg(m_place, q.lastError().text()));
    for (const QString& pragma : {QStringLiteral("PRAGMA synchronous = FULL"), QStringLiteral("PRAGMA foreign_keys = ON")})
        if (!q.exec(pragma))
            return fail(QStringLiteral("Архив протоколов %1: %2").arg(m_place, q.lastError().text()));
    return true;
}

bool ArchiveDatabase::migrate(int from)
{
    for (const Migration& step : migrations(engineOf(m_db))) {
        if (step.version <= from)
            continue;
        Transaction write(m_db, Transaction::Kind::Write);
        write.lockWriters();
        // Another program may have brought the archive up to date since the version was read.
        const std::optional<int> current = schemaVersion(write);
        const bool apply = current && *current < step.version;
        if (apply) {
            for (const QString& statement : step.statements)
                write.exec(statement);
            write.exec(QStringLiteral("DELETE FROM schema_version"));
            write.exec(QStringLiteral("INSERT INTO schema_version (version) VALUES (?)"), {step.version});
        }
        if (!write.commit())
            return fail(QStringLiteral("Не удалось обновить архив протоколов %1 до версии %2: %3")
                            .arg(m_place)
                            .arg(step.version)
                            .arg(write.error()));
        if (apply)
            qCInfo(archiveLog) << "archive" << m_place << "brought to schema version" << step.version;
    }
    return true;
}

}  // namespace verification::archive
