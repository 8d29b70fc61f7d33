/*
 * Runs a throwaway PostgreSQL cluster for the archive tests by driving the server's own
 * command-line programs through QProcess, and talks to it through Qt's QPSQL driver. start() picks
 * a free loopback port, writes User's password both to a file for initdb and to a .pgpass under
 * home(), runs initdb, then calls restart() to launch the server. stop(), restart() and the
 * destructor all go through pg_ctl on the same data folder, and every program is launched by
 * run(), which under root hands it to runuser so the cluster belongs to the unprivileged server
 * user. m_port is fixed once by start() and reused by every restart, settings() and execute(),
 * while m_running tells the destructor whether a server is left to stop.
 */
#include "PostgresServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fixture {

namespace {
// Folder the server programs are taken from; start() gives up with an error when initdb is not in
// it.
const QString kBin = QStringLiteral("/usr/lib/postgresql/15/bin/");
// User's password: written for initdb and into .pgpass, and passed directly by execute(), but
// never put into settings().
const QString kPassword = QStringLiteral("zta-archive-15");
// The unprivileged user the server runs as when the test is root.
const char* const kServerUser = "zta-ci";

// A port no one listens on now, from the kernel.
int freePort()
{
    // Binds a loopback TCP socket to port 0 so the kernel picks a free port, then reads the chosen
    // port back with getsockname; any failed step leaves 0, which start() reports as an error.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    // The socket is closed even when bind or getsockname failed, so no descriptor outlives the
    // probe.
    if (s >= 0)
        ::close(s);
    return port;
}

// Replaces any previous content with the UTF-8 text and only then sets the permissions; the first
// failing step makes it return false.
bool writeFile(const QString& path, const QString& text, QFile::Permissions permissions)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0 && f.setPermissions(permissions);
}

// Gives the folder and what lies in it to the server's user.
bool giveToServerUser(const QString& path)
{
    // Without this account nothing can be handed over, and start() reports the missing user.
    const passwd* user = ::getpwnam(kServerUser);
    if (!user)
        return false;
    // Changes the owner of the folder itself and of the plain files directly inside it; once one
    // chown fails, the && skips the rest.
    bool ok = ::chown(QFile::encodeName(path).constData(), user->pw_uid, user->pw_gid) == 0;
    for (const QFileInfo& entry : QDir(path).entryInfoList(QDir::Files | QDir::NoDotAndDotDot))
        ok = ok && ::chown(QFile::encodeName(entry.filePath()).constData(), user->pw_uid, user->pw_gid) == 0;
    return ok;
}
}  // namespace

PostgresServer::PostgresServer() = default;

PostgresServer::~PostgresServer()
{
    // Only a server whose start succeeded and that was not stopped since is stopped here;
    // immediate mode does not wait for clients to disconnect.
    if (m_running)
        run(kBin + QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data(), QStringLiteral("-m"), QStringLiteral("immediate"),
                                              QStringLiteral("-w"), QStringLiteral("stop")});
}

bool PostgresServer::run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // As root the program runs as `runuser -u <server user> -- program args`; otherwise it is
    // started directly.
    if (::geteuid() == 0)
        process.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QString::fromLatin1(kServerUser), QStringLiteral("--"), program} + arguments);
    else
        process.start(program, arguments);
    // A timeout after 60 s, a crash and a nonzero exit code all count as failure; because the
    // channels are merged, readAll() puts both stdout and stderr into m_error.
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    m_error = QStringLiteral("%1: %2 %3").arg(program, process.errorString(), QString::fromLocal8Bit(process.readAll()));
    return false;
}

bool PostgresServer::start()
{
    if (!QFile::exists(kBin + QStringLiteral("initdb"))) {
        m_error = QStringLiteral("no PostgreSQL 15 server programs in %1 (package postgresql)").arg(kBin);
        return false;
    }
    // The port must be known before .pgpass is written, because its line names the port.
    m_port = freePort();
    const QString passwordFile = m_dir.filePath(QStringLiteral("password"));
    if (!m_dir.isValid() || m_port == 0 || !writeFile(passwordFile, kPassword, QFile::ReadOwner | QFile::WriteOwner)
        || !QDir().mkpath(home())
        || !writeFile(home() + QStringLiteral("/.pgpass"), QStringLiteral("127.0.0.1:%1:*:%2:%3\n").arg(m_port).arg(User, kPassword),
                      QFile::ReadOwner | QFile::WriteOwner)) {
        m_error = QStringLiteral("cannot prepare %1").arg(m_dir.path());
        return false;
    }
    // Ownership changes only after the files exist, so that initdb, running as the server user,
    // can read the password file and create the data folder.
    if (::geteuid() == 0 && !giveToServerUser(m_dir.path())) {
        m_error = QStringLiteral("initdb refuses root, and there is no user %1 to run the server").arg(QString::fromLatin1(kServerUser));
        return false;
    }
    // scram-sha-256 makes every login, local or TCP, need the password that initdb reads from the
    // password file.
    if (!run(kBin + QStringLiteral("initdb"), {QStringLiteral("-D"), data(), QStringLiteral("-U"), User, QStringLiteral("--auth=scram-sha-256"),
                                                QStringLiteral("--pwfile=") + passwordFile, QStringLiteral("-E"), QStringLiteral("UTF8"),
                                                QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--no-instructions"),
                                                QStringLiteral("--no-sync")}))
        return false;
    return restart();
}

bool PostgresServer::restart()
{
    // A cluster thrown away after the test has nothing to keep over a power loss: no flushes.
    const QString options = QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off").arg(m_port).arg(m_dir.path());
    // -w makes pg_ctl wait until the server accepts connections, so m_running is true only for a
    // server that can be used.
    m_running = run(kBin + QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data(), QStringLiteral("-o"), options, QStringLiteral("-l"),
                                                      m_dir.filePath(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("start")});
    return m_running;
}

bool PostgresServer::stop()
{
    // Fast mode ends the sessions and shuts down cleanly; if it fails, m_running stays true so the
    // destructor still tries the immediate stop.
    if (!run(kBin + QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data(), QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"),
                                               QStringLiteral("stop")}))
        return false;
    m_running = false;
    return true;
}

bool PostgresServer::createDatabase(const QString& name)
{
    // The new database cannot be connected to before it exists, so the statement goes through the
    // "postgres" database; the double quotes keep the name's case as given.
    return execute(QStringLiteral("postgres"), {QStringLiteral("CREATE DATABASE \"%1\"").arg(name)});
}

bool PostgresServer::execute(const QString& name, const QStringList& statements)
{
    const QString connection = QStringLiteral("fixture.postgres");
    bool ok = false;
    {
        // The block destroys db and q before removeDatabase(), which expects no live handle to
        // that connection name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(m_port);
        db.setDatabaseName(name);
        db.setUserName(User);
        db.setPassword(kPassword);
        ok = db.open();
        if (!ok)
            m_error = db.lastError().text();
        QSqlQuery q(db);
        for (const QString& statement : statements)
            if (ok && !q.exec(statement)) {
                m_error = statement + QStringLiteral(": ") + q.lastError().text();
                ok = false;
            }
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

verification::archive::ArchiveSettings PostgresServer::settings(const QString& name) const
{
    // No password is set: a connection made from these settings must find it through libpq's
    // .pgpass lookup under HOME.
    verification::archive::ArchiveSettings s;
    s.driver = verification::archive::ArchiveSettings::PostgresDriver;
    s.host = QStringLiteral("127.0.0.1");
    s.port = m_port;
    s.database = name;
    s.user = User;
    return s;
}

}  // namespace fixture
