#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "设置数据库路径": shown instead of the login window when the books cannot
// be opened. The user picks an existing database file, or creates a new empty
// one; on success the choice is written to the ini file and DatabaseAdopted
// is emitted.
class TFindDatabaseFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TFindDatabaseFrm(QWidget *parent = nullptr);

    QString PathText() const;

Q_SIGNALS:
    void DatabaseAdopted();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void onBrowse();
    void onConfirm();
    void onCreate();

    QLineEdit *m_path = nullptr;
};
