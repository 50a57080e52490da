#include "TFindDatabaseFrm.h"

#include "AppPaths.h"
#include "DbError.h"
#include "ErrorGuard.h"
#include "MessageSeam.h"
#include "Startup.h"
#include "TMyButton1.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

TFindDatabaseFrm::TFindDatabaseFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFindDatabaseFrm"));
    setWindowTitle(QStringLiteral("设置数据库路径"));

    auto *label = new QLabel(
        QStringLiteral("无法打开您设置的或默认路径下的数据库文件,数据库文件已损坏或丢失，"
                       "请重新输入有效的数据库文件路径!"),
        this);
    label->setObjectName(QStringLiteral("lblHint"));
    label->setWordWrap(true);
    label->setGeometry(20, 16, 500, 48);

    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("edtPath"));
    m_path->setReadOnly(true);
    m_path->setGeometry(20, 72, 500, 28);

    auto *browse = TMyButton1::Create(this, QStringLiteral("浏览"), QStringLiteral("btnBrowse"),
                                 QRect(20, 116, 92, 30));
    auto *create = TMyButton1::Create(this, QStringLiteral("新建数据库"), QStringLiteral("btnCreate"),
                                 QRect(124, 116, 110, 30));
    auto *ok = TMyButton1::Create(this, QStringLiteral("确定"), QStringLiteral("btnOk"),
                             QRect(324, 116, 92, 30));
    auto *quit = TMyButton1::Create(this, QStringLiteral("退出"), QStringLiteral("btnQuit"),
                               QRect(428, 116, 92, 30));
    connect(browse, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { onBrowse(); }); });
    connect(create, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { onCreate(); }); });
    connect(ok, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { onConfirm(); }); });
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(540, 164);
}

QString TFindDatabaseFrm::PathText() const
{
    return m_path->text();
}

void TFindDatabaseFrm::showEvent(QShowEvent *event)
{
    // Restoring a minimised window shows it again; only opening it starts afresh.
    if (!event->spontaneous()) {
        m_path->clear();
    }
    QDialog::showEvent(event);
}

void TFindDatabaseFrm::onBrowse()
{
    const QString file = MessageSeam::Current().OpenFileName(
        this, QStringLiteral("选择数据库文件"), AppPaths::Home(), QString());
    if (!file.isEmpty())
        m_path->setText(QDir::toNativeSeparators(file));
}

void TFindDatabaseFrm::onConfirm()
{
    const QString path = m_path->text();
    if (path.isEmpty()) {
        MessageSeam::Current().Warning(this, QStringLiteral("路径为空!"));
        return;
    }
    try {
        Startup::AdoptChosenDatabase(QDir::fromNativeSeparators(path), false);
    } catch (const DbError &) {
        MessageSeam::Current().Warning(
            this, QStringLiteral("无法打开") + path + QStringLiteral("路径上数据库文件无效! 请重新选择!"));
        return;
    }
    hide();
    Q_EMIT DatabaseAdopted();
}

void TFindDatabaseFrm::onCreate()
{
    const QString file = MessageSeam::Current().SaveFileName(
        this, QStringLiteral("新建数据库文件"), AppPaths::Home() + QStringLiteral("/Data/Lumora.db"),
        QStringLiteral("数据库文件 (*.db)"));
    if (file.isEmpty())
        return;
    try {
        Startup::AdoptChosenDatabase(file, true);
    } catch (const DbError &e) {
        MessageSeam::Current().Warning(this, QStringLiteral("无法创建数据库: ") + e.Message());
        return;
    }
    m_path->setText(QDir::toNativeSeparators(file));
    MessageSeam::Current().Information(
        this, QStringLiteral("已创建新的数据库:\n") + QDir::toNativeSeparators(file));
    hide();
    Q_EMIT DatabaseAdopted();
}
