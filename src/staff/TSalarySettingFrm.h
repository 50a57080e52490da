#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

// The commission settings window ("客服提成设置"): the commission mode of
// every salesperson, the rate (percent of the sales amount) and the amount
// per piece. Shows the settings stored when it is created; only the box the
// chosen mode uses is enabled, but "确定" stores both numbers and the mode.
// A box whose text is not a number stops the save with a message.
class TSalarySettingFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TSalarySettingFrm(QWidget *parent = nullptr);

    // Reads the stored settings into the controls. Throws DbError.
    void Load();
    // Stores the controls; false (with a message) when a box is not a number.
    bool Save();

protected:
    void changeEvent(QEvent *event) override;

private:
    void enableForMode();

    QComboBox *m_mode = nullptr;
    QLineEdit *m_rate = nullptr;
    QLineEdit *m_amount = nullptr;
};
