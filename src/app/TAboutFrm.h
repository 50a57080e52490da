#pragma once

#include <QDialog>

class QLineEdit;

// "关于...": the program's picture and its version.
class TAboutFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutFrm(QWidget *parent = nullptr);
    QString VersionText() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_version = nullptr;
};
