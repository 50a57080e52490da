#pragma once

#include "StaffInfo.h"

#include <QDialog>
#include <QList>

class QListWidget;
class TAdminInfoEditFrm;

// The administrator window ("管理员维护"): the list of administrators by
// name with "增加", "修改" and "删除". The list is read when the window is
// created and again after an add (the last entry is then selected); an edit
// updates its entry. The built-in administrator (AdminId 1) is never
// deleted ("系统管理员不能被删除!"); any other is deleted after "确认删除此管理员
// 吗？", with its login, and leaves the list ("删除成功!").
class TAdminEditFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TAdminEditFrm(QWidget *parent = nullptr);

    // Reads the administrators again; selects the entry `select` (-1: the last).
    void LoadAdmins(int select = 0);
    QListWidget *List() const { return m_list; }
    TAdminInfoEditFrm *Editor() const { return m_editor; }
    // The record of each entry, in list order.
    const QList<AdminInfo> &Admins() const { return m_admins; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void addAdmin();
    void editAdmin();
    void deleteAdmin();

    QListWidget *m_list = nullptr;
    TAdminInfoEditFrm *m_editor = nullptr;
    QList<AdminInfo> m_admins;
};
