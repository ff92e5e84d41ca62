#pragma once

#include "platform/Expected.h"

#include <QString>

// Where the order database is, read from its setting: a plain path is a
// SQLite file; "driver://user:password@host:port/database?option=value"
// names any QtSql driver, "postgresql://" PostgreSQL's.
//
// A PostgreSQL address is held to what it says: its options cannot lead
// the password to another server than the one it names (host, hostaddr,
// port, passfile and service are refused, and so are values that would
// add options of their own), and the connection is encrypted unless the
// address asks for sslmode=disable. sslmode=allow and prefer, which would
// fall back to no encryption without a word, are refused.
struct DatabaseAddress {
    QString driver;
    QString database;
    QString user;
    QString password;
    QString host;
    int port = -1;
    // "key=value;key=value", as QSqlDatabase takes them.
    QString options;
    // The address read; a `password` given replaces the address's own. An
    // address that breaks the rules above fails, saying why.
    static Expected<DatabaseAddress> read(const QString& text, const QString& password = {});
    // The address as it may be shown or printed: without its password.
    static QString shown(const QString& text);

    bool isSqlite() const;
    bool isPostgres() const;
    // "host:port/database", as messages name a database server's database.
    QString serverName() const;
    // The warning for a login about to go over a connection that is not
    // encrypted (the password may come from ~/.pgpass, unseen); empty when
    // the connection is encrypted.
    QString passwordInClearWarning() const;
};
