#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class PictureToolbar;
class ResultGrid;

// The account history of one client or one supplier: every sale, return,
// receipt and payment with the open amount each left, and the balance in the
// sum row.
class TFinanceHistoryFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TFinanceHistoryFrm(QWidget *parent = nullptr);

    // Sets the mode, fills the chooser, runs the query; the caller shows the
    // window (ShowAccountHistory does all of it, modally).
    void Prepare(bool suppliers);
    void ShowAccountHistory(bool suppliers);
    // Runs the query for the chosen party; an empty chooser leaves the grid empty.
    void Query();

    bool ForSuppliers() const { return m_suppliers; }
    ResultGrid *Grid() const { return m_grid; }
    QComboBox *Chooser() const { return m_chooser; }

private:
    bool m_suppliers = false;
    PictureToolbar *m_toolbar = nullptr;
    QWidget *m_panel = nullptr;
    QLabel *m_label = nullptr;
    QComboBox *m_chooser = nullptr;
    QPushButton *m_query = nullptr;
    ResultGrid *m_grid = nullptr;
};
