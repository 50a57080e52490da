#pragma once

#include <QDialog>

class QLineEdit;

// "数据库设置": chooses the database file and the backup folder used from the
// next start. Nothing changes for the running session.
class TDatabaseSettingFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TDatabaseSettingFrm(QWidget *parent = nullptr);

    QString DataPathText() const;
    QString BackupPathText() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void onConfirm();

    QLineEdit *m_dataPath = nullptr;
    QLineEdit *m_backupPath = nullptr;
    bool m_pathChosen = false;
};
