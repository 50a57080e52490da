#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The naming dialog of a new permission group ("新增权限组"). The name box is
// empty each time the dialog opens. "确定" refuses a name that is empty after
// trimming ("名称不能为空!") and otherwise closes the dialog accepted; any
// other way of closing it counts as cancelled.
class TAuthNewFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TAuthNewFrm(QWidget *parent = nullptr);

    // Shows the dialog modally; the trimmed name confirmed with "确定", or an
    // empty text when the dialog was closed any other way.
    QString AskName();
    // The trimmed name once the dialog was accepted, else empty.
    QString ConfirmedName() const;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void confirm();

    QLineEdit *m_name = nullptr;
    QPushButton *m_confirm = nullptr;
};
