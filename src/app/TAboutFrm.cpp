#include "TAboutFrm.h"

#include "Artwork.h"
#include "ShippedTexts.h"

#include <QLabel>
#include <QLineEdit>

TAboutFrm::TAboutFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TAboutFrm"));
    setWindowTitle(QStringLiteral("关于..."));
    auto *picture = new QLabel(this);
    picture->setPixmap(Artwork::LoginPicture().scaled(200, 214, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    picture->setGeometry(12, 12, 200, 214);
    auto *label = new QLabel(QStringLiteral("版本号："), this);
    label->setGeometry(228, 20, 70, 26);
    m_version = new QLineEdit(this);
    m_version->setObjectName(QStringLiteral("edtVersion"));
    m_version->setReadOnly(true);
    m_version->setStyleSheet(QStringLiteral("background: rgb(135, 206, 235);"));
    m_version->setGeometry(298, 20, 200, 26);
    auto *about = new QLabel(this);
    about->setObjectName(QStringLiteral("lblAbout"));
    about->setWordWrap(true);
    about->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    about->setText(ShippedTexts::Text(ShippedTexts::Id::AboutText));
    about->setGeometry(228, 60, 270, 166);
    setFixedSize(512, 240);
}

void TAboutFrm::showEvent(QShowEvent *event)
{
    m_version->setText(ShippedTexts::Text(ShippedTexts::Id::VersionText));
    QDialog::showEvent(event);
}

QString TAboutFrm::VersionText() const
{
    return m_version->text();
}
