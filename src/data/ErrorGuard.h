#pragma once

#include <QString>
#include <functional>

class QWidget;

// Runs one window action and shows any error that escapes it through the
// message seam: the database's message for a DbError, the text of any other
// exception. No exception crosses the event loop. Returns true when the action
// finished without an error.
bool GuardAction(QWidget *parent, const std::function<void()> &action);

// The message of an entry that the database refused to store: "您没有对数据库
// 进行写的权限,所以不能保存修改信息!如果希望获得该权限,请联系管理员!".
QString NoWritePermissionText();

// The standard error display text of a database error.
QString DbErrorText(const QString &message, const QString &sql);
