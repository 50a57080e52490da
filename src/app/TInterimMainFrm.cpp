/*
 * Builds a plain main window for the logged-in session. It has a centred welcome line naming the
 * user and user group, the product's main label, a system menu with database settings and exit,
 * and a status bar with the user and the open database location. The login and the data path are
 * read from CommonInfo once, while the window is built.
 */
#include "TInterimMainFrm.h"

#include "CommonInfo.h"
#include "LoginInfo.h"
#include "ShippedTexts.h"
#include "TDatabaseSettingFrm.h"

#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

TInterimMainFrm::TInterimMainFrm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TMainFrm"));
    setWindowTitle(ShippedTexts::Text(ShippedTexts::Id::ProductTitle));
    const CommonInfo &common = CommonInfo::GetInstance();
    const LoginInfo *login = common.GetLoginInfo();

    auto *central = new QWidget(this);
    central->setStyleSheet(QStringLiteral("background: rgb(32, 68, 142); color: white;"));
    auto *layout = new QVBoxLayout(central);
    m_welcome = new QLabel(central);
    m_welcome->setObjectName(QStringLiteral("lblWelcome"));
    m_welcome->setAlignment(Qt::AlignCenter);
    QFont f = m_welcome->font();
    f.setPointSize(16);
    m_welcome->setFont(f);
    // With no login recorded, the welcome label stays empty and no user panel is added to the
    // status bar.
    if (login)
        m_welcome->setText(QStringLiteral("欢迎, %1 (%2)").arg(login->UserName, login->AuthGroupName));
    auto *note = new QLabel(ShippedTexts::Text(ShippedTexts::Id::MainLabel), central);
    note->setAlignment(Qt::AlignCenter);
    layout->addStretch();
    layout->addWidget(m_welcome);
    layout->addWidget(note);
    layout->addStretch();
    setCentralWidget(central);

    auto *system = menuBar()->addMenu(QStringLiteral("系统设置"));
    QAction *dbSettings = system->addAction(QStringLiteral("数据库设置"));
    // Enabled only when the logged-in group holds permission 27. When triggered, the dialog lives
    // on the stack, runs modally and is destroyed once exec returns.
    dbSettings->setEnabled(common.HasPermission(27));
    connect(dbSettings, &QAction::triggered, this, [this] {
        TDatabaseSettingFrm dialog(this);
        dialog.exec();
    });
    system->addSeparator();
    // Exit only closes the window; nothing is asked here.
    system->addAction(QStringLiteral("退出系统"), this, &QWidget::close);

    if (login)
        statusBar()->addWidget(new QLabel(QStringLiteral("当前用户: %1    用户组: %2")
                                              .arg(login->UserName, login->AuthGroupName)));
    statusBar()->addPermanentWidget(
        new QLabel(QStringLiteral("数据库: %1").arg(QDir::toNativeSeparators(common.DataPath))));
    resize(1004, 680);
}

QString TInterimMainFrm::WelcomeText() const
{
    return m_welcome->text();
}
