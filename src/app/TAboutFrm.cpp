/*
 * Builds a fixed-size "about" dialog with the program picture, a read-only version field, the
 * shipped about text, the licence notice and a close button. Positions are absolute pixels. Only
 * the licence label's height depends on the font, and the close button and the dialog height
 * follow from it. The version text is filled in showEvent, each time the dialog is shown, not in
 * the constructor.
 */
#include "TAboutFrm.h"

#include "Artwork.h"
#include "ShippedTexts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TAboutFrm::TAboutFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TAboutFrm"));
    setWindowTitle(QStringLiteral("关于..."));
    auto *picture = new QLabel(this);
    // The picture is scaled to fit 200×214 without stretching, so it may be narrower or shorter
    // than its label.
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
    about->setGeometry(228, 60, 270, 100);
    auto *licence = new QLabel(LicenceText(), this);
    licence->setObjectName(QStringLiteral("lblLicence"));
    licence->setWordWrap(true);
    licence->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // As high as its lines need in the font in use, the button below it.
    const int licenceTop = 236;
    // heightForWidth works here because word wrap is set above. For example, a height of 80 puts
    // the button at 326 and makes the dialog 366 high.
    const int licenceHeight = licence->heightForWidth(486);
    licence->setGeometry(12, licenceTop, 486, licenceHeight);
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setAccessibleName(close->text());
    close->setDefault(true);
    const int buttonTop = licenceTop + licenceHeight + 10;
    close->setGeometry(418, buttonTop, 80, 28);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // The width of 512 leaves 12 pixels on the right of the 486-wide licence that starts at 12.
    setFixedSize(512, buttonTop + 28 + 12);
}

QString TAboutFrm::LicenceText()
{
    return QStringLiteral(
        "本程序是自由软件：你可以按照自由软件基金会发布的 GNU 通用公共许可证第 3 版，"
        "或（由你选择）任何更新的版本（GPL-3.0-or-later）的条款重新发布和修改它。"
        "发布本程序是希望它有用，但不提供任何担保，也不担保其适销性或适用于某一特定用途。"
        "许可证全文见程序附带的 LICENSE 文件（Debian 系统中为 /usr/share/common-licenses/GPL-3）。");
}

void TAboutFrm::showEvent(QShowEvent *event)
{
    // Read again on each showing, so the field shows the shipped version text, not one set
    // earlier.
    m_version->setText(ShippedTexts::Text(ShippedTexts::Id::VersionText));
    QDialog::showEvent(event);
}

QString TAboutFrm::VersionText() const
{
    return m_version->text();
}
