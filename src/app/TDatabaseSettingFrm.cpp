#include "TDatabaseSettingFrm.h"

#include "AppPaths.h"
#include "ErrorGuard.h"
#include "LumoraIni.h"
#include "MessageSeam.h"
#include "TMyButton1.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {
QLineEdit *pathGroup(QWidget *parent, const QString &header, const QString &name, int top)
{
    auto *frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setGeometry(12, top, 496, 104);
    auto *title = new QLabel(header, frame);
    title->setGeometry(1, 1, 494, 26);
    title->setIndent(10);
    title->setStyleSheet(QStringLiteral("background: rgb(34, 82, 151); color: white; font-weight: bold;"));
    auto *edit = new QLineEdit(frame);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setGeometry(12, 36, 472, 26);
    return edit;
}
} // namespace

TDatabaseSettingFrm::TDatabaseSettingFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TDatabaseSettingFrm"));
    setWindowTitle(QStringLiteral("数据库设置"));

    m_dataPath = pathGroup(this, QStringLiteral("数据库文件路径设置"), QStringLiteral("edtDataPath"), 12);
    m_backupPath = pathGroup(this, QStringLiteral("数据库备份路径设置"), QStringLiteral("edtBakPath"), 128);

    auto *chooseData = TMyButton1::Create(this, QStringLiteral("重新选择"), QStringLiteral("btnChooseData"),
                                          QRect(300, 82, 96, 28));
    auto *defaultData = TMyButton1::Create(this, QStringLiteral("默认路径"), QStringLiteral("btnDefaultData"),
                                           QRect(404, 82, 96, 28));
    auto *chooseBak = TMyButton1::Create(this, QStringLiteral("重新选择"), QStringLiteral("btnChooseBak"),
                                         QRect(300, 198, 96, 28));
    auto *defaultBak = TMyButton1::Create(this, QStringLiteral("默认路径"), QStringLiteral("btnDefaultBak"),
                                          QRect(404, 198, 96, 28));
    auto *ok = TMyButton1::Create(this, QStringLiteral("确定"), QStringLiteral("btnOk"),
                                  QRect(300, 248, 96, 30));
    auto *cancel = TMyButton1::Create(this, QStringLiteral("取消"), QStringLiteral("btnCancel"),
                                      QRect(404, 248, 96, 30));

    connect(chooseData, &QPushButton::clicked, this, [this] {
        const QString file = MessageSeam::Current().OpenFileName(this, QStringLiteral("选择数据库文件"),
                                                                 AppPaths::Home(), QString());
        if (!file.isEmpty()) {
            m_dataPath->setText(QDir::toNativeSeparators(file));
            m_pathChosen = true;
        }
    });
    connect(defaultData, &QPushButton::clicked, this, [this] {
        m_dataPath->setText(QDir::toNativeSeparators(AppPaths::DefaultDatabasePath()));
    });
    connect(chooseBak, &QPushButton::clicked, this, [this] {
        const QString dir = MessageSeam::Current().ExistingDirectory(this, QStringLiteral("选择文件夹"),
                                                                     QString());
        if (!dir.isEmpty())
            m_backupPath->setText(QDir::toNativeSeparators(QDir::cleanPath(dir)));
    });
    connect(defaultBak, &QPushButton::clicked, this, [this] {
        m_backupPath->setText(QDir::toNativeSeparators(AppPaths::DefaultBackupDir()));
    });
    connect(ok, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { onConfirm(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(520, 292);
}

QString TDatabaseSettingFrm::DataPathText() const
{
    return m_dataPath->text();
}

QString TDatabaseSettingFrm::BackupPathText() const
{
    return m_backupPath->text();
}

void TDatabaseSettingFrm::showEvent(QShowEvent *event)
{
    // Restoring a minimised window shows it again; only opening it starts afresh.
    if (!event->spontaneous()) {
        const IniInfo ini = ReadIniInfo();
        m_dataPath->setText(QDir::toNativeSeparators(ini.DataPath));
        m_backupPath->setText(QDir::toNativeSeparators(ini.BakDataPath));
        m_pathChosen = false;
    }
    QDialog::showEvent(event);
}

void TDatabaseSettingFrm::onConfirm()
{
    const QString data = m_dataPath->text();
    // A server location is not a file path; keep it as written.
    WriteIniInfo(data.contains(QLatin1String("://")) ? data : QDir::fromNativeSeparators(data),
                 QDir::fromNativeSeparators(m_backupPath->text()));
    MessageSeam::Current().Information(this, QStringLiteral("保存成功!"));
    if (m_pathChosen)
        MessageSeam::Current().Information(this, QStringLiteral("您改变了数据库文件的路径,将在下次启动时生效!"));
    accept();
}
