#pragma once

#include "SettingsInfo.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

// The picture root folder dialog ("商品图片根目录设定"): the program's own
// folder or a folder the user chooses. Neither field takes typing; "浏览"
// fills the custom one through a folder chooser, "生成" puts the program's
// folder back into the first.
class TPdtRootDirEditFrm : public QDialog
{
    Q_OBJECT
public:
    // `programFolder` is the folder offered as "使用当前程序目录".
    explicit TPdtRootDirEditFrm(const QString &programFolder, QWidget *parent = nullptr);

    // Shows the dialog modally with `info`'s choice; on "确定" writes the
    // chosen root and type (0: program folder, 1: custom) into `info` and
    // returns true. "取消" changes nothing.
    bool Open(PdtDirInfo &info);
    // Sets the dialog up for `info` (as Open does before showing it).
    void Prepare(const PdtDirInfo &info);
    // The "确定" check: false (with the message shown) when the custom choice
    // has no folder; else the chosen root and type are taken and the dialog accepted.
    bool Confirm();

    // The chosen root and type once confirmed.
    QString ChosenRoot() const { return m_root; }
    int ChosenType() const { return m_type; }

private:
    void browse();

    QString m_programFolder;
    QRadioButton *m_useProgram = nullptr;
    QRadioButton *m_useCustom = nullptr;
    QLineEdit *m_programField = nullptr;
    QLineEdit *m_customField = nullptr;
    QString m_root;
    int m_type = -1;
};
