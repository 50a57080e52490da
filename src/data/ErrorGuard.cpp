/*
 * Turns database errors and other exceptions into the texts a user sees, and logs database errors
 * with their message, detail and statement. It also wraps each window action, so anything the
 * action throws becomes an error box through the message seam and never leaves the event handler.
 */
#include "ErrorGuard.h"

#include "DbError.h"
#include "MessageSeam.h"

#include <QDebug>
#include <exception>

QString NoWritePermissionText()
{
    return QStringLiteral("您没有对数据库进行写的权限,所以不能保存修改信息!如果希望获得该权限,请联系管理员!");
}

QString DbErrorText(const DbError &error)
{
    // Any kind but Other carries a message already worded for the user, so it is shown as it
    // stands.
    if (error.ErrorKind() != DbError::Kind::Other)
        return error.Message();
    // The statement stays in the log: it would tell the user nothing, and
    // may carry what he typed into other fields.
    const QString words = DbError::WithoutStatement(error.Message(), error.Sql());
    QString text = QStringLiteral("数据库操作失败,这次的操作没有完成。");
    // When nothing is left after the statement is removed, the plain sentence is shown alone,
    // without empty brackets.
    if (!words.isEmpty())
        text += QStringLiteral("\n(") + words + QLatin1Char(')');
    return text;
}

QString SaveRefusalText(const DbError &error)
{
    LogDbError("save refused:", error);
    // The error is logged before the text is chosen, so the log keeps the engine's words even when
    // the user only sees the permission message.
    return error.ErrorKind() == DbError::Kind::Other ? NoWritePermissionText() : error.Message();
}

void LogDbError(const char *what, const DbError &error)
{
    qWarning().noquote() << what << error.Message() << "|" << error.Detail() << "|" << error.Sql();
}

bool GuardAction(QWidget *parent, const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const DbError &e) {
        LogDbError("database error:", e);
        MessageSeam::Current().Error(parent, DbErrorText(e));
    } catch (const std::exception &e) {
        qWarning().noquote() << "error:" << e.what();
        MessageSeam::Current().Error(parent, QStringLiteral("操作失败:\n") + QString::fromUtf8(e.what()));
    } catch (...) {
        MessageSeam::Current().Error(parent, QStringLiteral("操作失败: 未知错误"));
    }
    return false;
}
