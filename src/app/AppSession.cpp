#include "AppSession.h"

#include "CommonInfo.h"
#include "DBMgr.h"
#include "ErrorGuard.h"
#include "Startup.h"
#include "TFindDatabaseFrm.h"
#include "TLoginFrm.h"
#include "TMainFrm.h"
#include "TAboutFrm.h"
#include "TDatabaseSettingFrm.h"
#include "THelpFrm.h"

#include <QGuiApplication>
#include <QScreen>
#include <QDebug>
#include <QWidget>

namespace {
void centre(QWidget *w)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        w->move(area.center() - QPoint(w->frameGeometry().width() / 2, w->frameGeometry().height() / 2));
    }
}
} // namespace

AppSession::AppSession() = default;

AppSession::~AppSession()
{
    m_main.reset();
    m_login.reset();
    m_find.reset();
    CommonInfo::Destroy();
    DBMgr::GetInstance().Reset();
}

bool AppSession::Start()
{
    Startup::Outcome outcome;
    if (!GuardAction(nullptr, [&] { outcome = Startup::OpenBooks(); }))
        return false;
    m_login = std::make_unique<TLoginFrm>();
    connect(m_login.get(), &TLoginFrm::LoggedIn, this, &AppSession::onLoggedIn);
    if (outcome.opened) {
        showLogin();
        return true;
    }
    qWarning().noquote() << "cannot open the books at" << outcome.location << ":" << outcome.error;
    m_find = std::make_unique<TFindDatabaseFrm>();
    connect(m_find.get(), &TFindDatabaseFrm::DatabaseAdopted, this, &AppSession::showLogin);
    centre(m_find.get());
    m_find->show();
    return true;
}

void AppSession::showLogin()
{
    centre(m_login.get());
    m_login->show();
}

void AppSession::RegisterWindows(TMainFrm *main)
{
    main->RegisterWindow(9, 6, [](QWidget *parent) { return new TDatabaseSettingFrm(parent); });
    main->RegisterWindow(10, 0, [](QWidget *parent) { return new THelpFrm(parent); });
    main->RegisterWindow(10, 1, [](QWidget *parent) { return new TAboutFrm(parent); });
}

void AppSession::onLoggedIn()
{
    // Session-wide data that later modules need (the master product tree)
    // is prepared here, before the main window is built.
    m_main = std::make_unique<TMainFrm>();
    RegisterWindows(m_main.get());
    m_login->hide();
    centre(m_main.get());
    m_main->show();
}
