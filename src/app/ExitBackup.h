#pragma once

#include <QSqlDatabase>
#include <QString>

// The copy of the books written into the backup folder when the program
// exits. The live database is copied with the engine's own online backup,
// so a copy is consistent even while the database runs in WAL mode. The new
// copy is written under a temporary name and renamed into place; the copy
// of the exit before is kept beside it.
namespace ExitBackup {

QString FileName();          // "数据库备份_运行后.data"
QString PreviousFileName();  // the copy of the exit before

// Writes the copy into `folder` (created when missing). Returns an empty
// text on success, else why it failed. A database on a server is backed up
// by the server, not here: nothing is written for it.
QString Write(QSqlDatabase db, const QString &folder);

} // namespace ExitBackup
