#pragma once

#include <QDialog>

class QLineEdit;

// "关于...": the program's picture, its version, the licence it is given
// under and the button "关闭", which closes the window.
class TAboutFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutFrm(QWidget *parent = nullptr);
    QString VersionText() const;
    // The licence notice the window shows (GPL-3.0-or-later).
    static QString LicenceText();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_version = nullptr;
};
