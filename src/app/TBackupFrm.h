#pragma once

#include "BackupShelf.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;
class ResultGrid;

// "数据备份与恢复": the copies in the backup folder with their date, size,
// schema version and whether each checks out; "立即备份" takes a checked,
// timestamped copy with its checksum (a pg_dump dump for books on a server)
// and removes the oldest beyond the number to keep; "恢复" brings the books
// back from the chosen copy (embedded books replaced in place, server books
// into a new database the old one then points to) and starts the program
// again on them;
// "账务自检" lists the self-check's findings, exportable to a workbook.
class TBackupFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TBackupFrm(QWidget *parent = nullptr);
    ~TBackupFrm() override;

    // What follows a restore: the program starts again on the restored books
    // (a new process with the same arguments, this one quits). Tests record it.
    static void SetRestart(std::function<void()> restart);

    // The copies shown, newest first.
    const QList<BackupShelf::Copy> &Copies() const { return m_copies; }
    ResultGrid *FindingsGrid() const { return m_findings; }

private:
    void refresh();
    void onBackup();
    void onRestore();
    void onCheck();
    void restoreOnServer(const QString &copy);
    void onSaveKeep();
    void onExport();
    void showDetail();

    bool m_server = false;
    bool m_toolsMissing = false;
    QString m_folder;
    QList<BackupShelf::Copy> m_copies;
    QString m_findingsConnection;
    QLabel *m_folderLabel = nullptr;
    QLabel *m_notice = nullptr;
    QLabel *m_checkResult = nullptr;
    QLabel *m_detail = nullptr;
    QTableWidget *m_list = nullptr;
    QSpinBox *m_keep = nullptr;
    QPushButton *m_backup = nullptr;
    QPushButton *m_restore = nullptr;
    QPushButton *m_export = nullptr;
    ResultGrid *m_findings = nullptr;
};
