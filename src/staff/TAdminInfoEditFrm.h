#pragma once

#include "StaffInfo.h"

#include <QDialog>

class QLineEdit;

// The administrator dialog ("管理员信息编辑"): name, login name and the
// password typed twice, with "确认" and "取消". The password boxes open
// empty: both left empty keep the stored password (a new administrator then
// gets the empty password), "0" sets the empty password, anything else must
// be typed the same in both boxes. Names are taken trimmed, passwords as
// typed. Confirm checks in this order: the two passwords, the name and the
// login name not empty, then that no other administrator has the name and no
// other login the login name; it then stores the administrator, says so and
// closes. A refusal, or a failed write (reported as missing write
// permission), keeps the dialog open with the boxes as typed. "取消" and the
// close box save nothing.
class TAdminInfoEditFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TAdminInfoEditFrm(QWidget *parent = nullptr);

    // Fills the boxes for `info` (a new administrator when its AdminId is -1).
    void Prepare(const AdminInfo &info);
    // Prepares the dialog and shows it modally. True when the administrator
    // was stored; `info` then holds the stored record (its password not kept).
    bool ShowEditor(AdminInfo &info);
    // The record as last stored (or as prepared).
    const AdminInfo &Record() const { return m_info; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void confirm();
    QString checkAndSave();

    AdminInfo m_info;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_login = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_confirmation = nullptr;
};
