/*
 * Shows a fixed-size dialog that explains why the books on the database server could not be
 * opened, with buttons to retry, edit the database settings or quit. ShowProblem turns the problem
 * kind and location into text through Startup::Explain. onRetry calls Startup::OpenBooks and then
 * does one of three things: it emits DatabaseAdopted on success, shows the problem again for an
 * unreachable server or a refused login, or hides and hands any other problem on through
 * BooksProblem. The settings window feeds back into onRetry when it is accepted.
 */
#include "TServerProblemFrm.h"

#include "ErrorGuard.h"
#include "Startup.h"
#include "TDatabaseSettingFrm.h"
#include "TMyButton1.h"

#include <QLabel>
#include <QPushButton>

TServerProblemFrm::TServerProblemFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TServerProblemFrm"));
    setWindowTitle(QStringLiteral("连接数据库服务器"));

    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("lblHint"));
    m_hint->setWordWrap(true);
    m_hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_hint->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Widgets are placed by absolute geometry inside the fixed 540×228 size set below. The label
    // spans x 20–520, and the buttons sit at y 180–210.
    m_hint->setGeometry(20, 16, 500, 150);

    auto *retry = TMyButton1::Create(this, QStringLiteral("重试"), QStringLiteral("btnRetry"),
                                     QRect(20, 180, 92, 30));
    auto *settings = TMyButton1::Create(this, QStringLiteral("数据库设置"), QStringLiteral("btnSettings"),
                                        QRect(124, 180, 110, 30));
    auto *quit = TMyButton1::Create(this, QStringLiteral("退出"), QStringLiteral("btnQuit"),
                                    QRect(428, 180, 92, 30));
    connect(retry, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { onRetry(); }); });
    connect(settings, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { onSettings(); }); });
    // Quit rejects directly, without GuardAction, since it touches no database.
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(540, 228);
}

void TServerProblemFrm::ShowProblem(const QString &location, DbConnector::OpenProblem problem,
                                    const QString &detail)
{
    const Startup::Notice notice = Startup::Explain(problem, location);
    // Message and advice go on separate lines; the engine's detail, if any, becomes a third.
    QString text = notice.message + QLatin1Char('\n') + notice.advice;
    // The engine's own words, on one line, for whoever looks after the server.
    if (!detail.simplified().isEmpty())
        text += QStringLiteral("\n(%1)").arg(detail.simplified());
    m_hint->setText(text);
}

QString TServerProblemFrm::HintText() const
{
    return m_hint->text();
}

void TServerProblemFrm::onRetry()
{
    // The count rises on every attempt, including attempts started by accepted settings.
    ++m_attempts;
    const Startup::Outcome outcome = Startup::OpenBooks();
    if (outcome.opened) {
        hide();
        Q_EMIT DatabaseAdopted();
        return;
    }
    using P = DbConnector::OpenProblem;
    // Only these two kinds keep this dialog on screen; for any other problem it hides and signals.
    if (outcome.problem == P::Unreachable || outcome.problem == P::LoginRefused) {
        ShowProblem(outcome.location, outcome.problem, outcome.error);
        return;
    }
    hide();
    Q_EMIT BooksProblem(outcome.location, outcome.problem);
}

void TServerProblemFrm::onSettings()
{
    // Opened without blocking; saved settings are tried at once.
    auto *settings = new TDatabaseSettingFrm(this);
    settings->setAttribute(Qt::WA_DeleteOnClose);
    connect(settings, &QDialog::accepted, this, [this] { GuardAction(this, [this] { onRetry(); }); });
    settings->open();
}
