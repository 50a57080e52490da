#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class ResultGrid;

// The work time settings ("工作时间设置"): the shop's work hours, which
// decide late arrivals and early departures, and the required work days of
// each month, listed per year in the grid.
class TWorktimeSettingFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TWorktimeSettingFrm(QWidget *parent = nullptr);

    ResultGrid *Grid() const { return m_grid; }

    // Reads the work days list again. Throws DbError.
    void RefreshGrid();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void saveHours();
    void saveDays();

    QLineEdit *m_workTime = nullptr;
    QLineEdit *m_offWorkTime = nullptr;
    QComboBox *m_years = nullptr;
    QComboBox *m_months = nullptr;
    QLineEdit *m_days = nullptr;
    ResultGrid *m_grid = nullptr;
};
