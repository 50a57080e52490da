#pragma once

#include <QString>
#include <functional>

class DbError;
class QWidget;

// Runs one window action and shows any error that escapes it through the
// message seam: for a DbError its message in plain words (never the
// statement, which goes to the program's log with the engine's words), the
// text of any other exception. No exception crosses the event loop. Returns
// true when the action finished without an error.
bool GuardAction(QWidget *parent, const std::function<void()> &action);

// The message of an entry that the database refused to store: "您没有对数据库
// 进行写的权限,所以不能保存修改信息!如果希望获得该权限,请联系管理员!".
QString NoWritePermissionText();

// What a user is told of a database error: the message as it stands when it
// is meant for him (busy, connection lost, read-only, replaced books), else
// the standard error display text. Never the statement.
QString DbErrorText(const DbError &error);

// What a window that saves tells when the save was refused: the message of
// an error meant for the user, else NoWritePermissionText(). Writes the
// error to the program's log.
QString SaveRefusalText(const DbError &error);

// Writes a database error to the program's log: message, engine's words and
// statement.
void LogDbError(const char *what, const DbError &error);
