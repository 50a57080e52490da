#include "ErrorGuard.h"

#include "DbError.h"
#include "MessageSeam.h"

#include <QDebug>
#include <exception>

QString NoWritePermissionText()
{
    return QStringLiteral("您没有对数据库进行写的权限,所以不能保存修改信息!如果希望获得该权限,请联系管理员!");
}

QString DbErrorText(const QString &message, const QString &sql)
{
    QString text = QStringLiteral("数据库操作失败:\n") + message;
    if (!sql.isEmpty())
        text += QStringLiteral("\n\n语句: ") + sql.left(500);
    return text;
}

bool GuardAction(QWidget *parent, const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const DbError &e) {
        qWarning().noquote() << "database error:" << e.Message() << "|" << e.Sql();
        // A lock held by another computer or a dropped connection is told in
        // the user's words alone: the statement would say nothing more to him.
        MessageSeam::Current().Error(parent, e.ErrorKind() == DbError::Kind::Other
                                                 ? DbErrorText(e.Message(), e.Sql())
                                                 : e.Message());
    } catch (const std::exception &e) {
        qWarning().noquote() << "error:" << e.what();
        MessageSeam::Current().Error(parent, QStringLiteral("操作失败:\n") + QString::fromUtf8(e.what()));
    } catch (...) {
        MessageSeam::Current().Error(parent, QStringLiteral("操作失败: 未知错误"));
    }
    return false;
}
