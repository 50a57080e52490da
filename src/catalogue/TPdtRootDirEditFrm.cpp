/*
 * Builds a fixed-size dialog that offers either the program's folder or a custom folder as the
 * product picture root. Each choice has a read-only field: "生成" refills the first and browse fills
 * the second. Open first calls Prepare to reset the fields and pick the radio button from the
 * given info, then runs the dialog modally. Confirm checks the choice, stores it in m_root and
 * m_type, and accepts; Open copies those two values back into the info only when the dialog was
 * accepted.
 */
#include "TPdtRootDirEditFrm.h"

#include "ErrorGuard.h"
#include "MessageSeam.h"
#include "TMyButton1.h"

#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
constexpr int kWidth = 470;
constexpr int kHeight = 200;

// Fields are read-only, so only the "生成" and browse handlers can change their text.
QLineEdit *folderField(QWidget *parent, const QString &objectName, const QRect &geometry)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setReadOnly(true);
    edit->setGeometry(geometry);
    return edit;
}
} // namespace

TPdtRootDirEditFrm::TPdtRootDirEditFrm(const QString &programFolder, QWidget *parent)
    : QDialog(parent), m_programFolder(QDir::fromNativeSeparators(programFolder))
{
    setObjectName(QStringLiteral("TPdtRootDirEditFrm"));
    setWindowTitle(QStringLiteral("商品图片根目录设定"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(kWidth, kHeight);

    auto *box = new QGroupBox(QStringLiteral("商品图片根目录"), this);
    box->setObjectName(QStringLiteral("grpRootDir"));
    box->setGeometry(10, 8, kWidth - 20, 132);

    m_useProgram = new QRadioButton(QStringLiteral("使用当前程序目录"), box);
    m_useProgram->setObjectName(QStringLiteral("rbProgramDir"));
    m_useProgram->setGeometry(12, 24, 160, 24);
    m_programField = folderField(box, QStringLiteral("edtProgramDir"), QRect(12, 50, 340, 24));
    QPushButton *generate = TMyButton1::Create(box, QStringLiteral("生成"), QStringLiteral("btnGenerate"),
                                               QRect(362, 50, 76, 24));

    m_useCustom = new QRadioButton(QStringLiteral("自定义目录"), box);
    m_useCustom->setObjectName(QStringLiteral("rbCustomDir"));
    m_useCustom->setGeometry(12, 78, 160, 24);
    m_customField = folderField(box, QStringLiteral("edtCustomDir"), QRect(12, 102, 340, 24));
    QPushButton *browseButton = TMyButton1::Create(box, QStringLiteral("浏览"), QStringLiteral("btnBrowse"),
                                                   QRect(362, 102, 76, 24));

    QPushButton *ok = TMyButton1::Create(this, QStringLiteral("确定"), QStringLiteral("btnOk"),
                                         QRect(kWidth - 200, kHeight - 46, 88, 30));
    QPushButton *cancel = TMyButton1::Create(this, QStringLiteral("取消"), QStringLiteral("btnCancel"),
                                             QRect(kWidth - 100, kHeight - 46, 88, 30));

    connect(generate, &QPushButton::clicked, this,
            [this] { m_programField->setText(QDir::toNativeSeparators(m_programFolder)); });
    connect(browseButton, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { browse(); }); });
    connect(ok, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { Confirm(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    Prepare(PdtDirInfo());
}

void TPdtRootDirEditFrm::Prepare(const PdtDirInfo &info)
{
    m_programField->setText(QDir::toNativeSeparators(m_programFolder));
    // The custom field always starts empty, even when the info holds a custom root, so choosing
    // custom again means browsing again.
    m_customField->clear();
    (info.PdtRootDirType == 1 ? m_useCustom : m_useProgram)->setChecked(true);
    // Reset so that a cancelled or unconfirmed run reports an empty root and type -1.
    m_root.clear();
    m_type = -1;
}

bool TPdtRootDirEditFrm::Open(PdtDirInfo &info)
{
    Prepare(info);
    if (exec() != QDialog::Accepted)
        return false;
    info.PdtRootDir = m_root;
    info.PdtRootDirType = m_type;
    return true;
}

bool TPdtRootDirEditFrm::Confirm()
{
    if (m_useCustom->isChecked()) {
        // Whitespace-only text counts as empty.
        if (m_customField->text().trimmed().isEmpty()) {
            MessageSeam::Current().Warning(this, QStringLiteral("您选择了自定义目录,但是目录为空!"));
            return false;
        }
        m_root = QDir::fromNativeSeparators(m_customField->text());
        m_type = 1;
    } else {
        // Takes the field's text rather than m_programFolder, so it is whatever "生成" or Prepare
        // last put there, converted back to forward slashes.
        m_root = QDir::fromNativeSeparators(m_programField->text());
        m_type = 0;
    }
    accept();
    return true;
}

void TPdtRootDirEditFrm::browse()
{
    const QString folder = MessageSeam::Current().ExistingDirectory(this, QStringLiteral("选择文件夹"), QString());
    // An empty result means the chooser was dismissed; the field and the radio choice then stay as
    // they were.
    if (folder.isEmpty())
        return;
    m_customField->setText(QDir::toNativeSeparators(folder));
    // Picking a folder also switches the choice to the custom folder.
    m_useCustom->setChecked(true);
}
