#pragma once
// A PostgreSQL server of the test's own: a cluster made by initdb in a temporary folder, started
// on a free port of 127.0.0.1 (its socket in that folder too), stopped and removed with this
// object. Its user "zta" logs in by password only, and home() holds a ~/.pgpass with that
// password: a test that sets HOME there shows the archive takes the password from it.
// initdb refuses root: run as root, the server runs as the user zta-ci (scripts/run-tests.sh
// creates it).
#include "modes/verification/archive/ArchiveSettings.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace fixture {

class PostgresServer {
public:
    static inline const QString User = QStringLiteral("zta");

    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // Makes the cluster and starts it; error() says why not.
    bool start();
    bool stop();
    // Started again on the same port, with everything it held.
    bool restart();
    // A new empty database, owned by User.
    bool createDatabase(const QString& name);
    // Runs `statements` on database `name` as User, through a connection of its own.
    bool execute(const QString& name, const QStringList& statements);

    int port() const { return m_port; }
    // A folder whose .pgpass gives User's password for this server.
    QString home() const { return m_dir.filePath(QStringLiteral("home")); }
    // The archive on database `name` of this server, as ZTA.ini would give it.
    verification::archive::ArchiveSettings settings(const QString& name) const;
    const QString& error() const { return m_error; }

private:
    // Runs a PostgreSQL program as the server's user; false with its output in error().
    bool run(const QString& program, const QStringList& arguments);
    QString data() const { return m_dir.filePath(QStringLiteral("data")); }

    QTemporaryDir m_dir;
    int m_port = 0;
    bool m_running = false;
    QString m_error;
};

}  // namespace fixture
