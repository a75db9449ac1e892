#pragma once

#include "run/serverentry.h"

#include <QList>
#include <QString>

class QIODevice;

// List files: five lines per server (name, address, ping, port, game; the
// ping stands before the port), CRLF after every line, no header.

struct ListFileContents {
    QList<ServerEntry> entries; // what was read, also when reading stopped early
    bool complete = false;      // read to the end of the file
};

// Reads a list file record by record. A record of five empty lines adds
// nothing; any other record adds one entry with its five fields as read.
// Blank lines at the end are no record; control characters are dropped from
// the fields. Reading stops, incomplete, at a file that cannot be opened, a
// line that cannot be read (too long, or holding a NUL byte: not a text file),
// and at a record that the file cuts off, which still adds what it holds.
ListFileContents ReadListFile(const QString &path);
// The same on an open device.
ListFileContents readListRecords(QIODevice &device);

// Writes the entries, replacing the file: the old file stays whole until the
// new one is complete. A read-only file is not replaced. Control characters
// are left out of the fields, so each field stays one line. False on failure,
// with the system's words for why in error where one is given.
bool WriteListFile(const QString &path, const QList<ServerEntry> &entries, QString *error = nullptr);
