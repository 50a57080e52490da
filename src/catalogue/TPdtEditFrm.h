#pragma once

#include "PdtDefineInfo.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TPdtTreeFrm;
struct StyleInfo;

// The node dialog ("商品信息" / "类别信息"): adds a category or product beside
// or under the selected node of a tree panel, or changes the selected node,
// with the style groups bound to a product. It changes only the panel's tree
// in memory; Saved() tells whether it did.
class TPdtEditFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TPdtEditFrm(QWidget *parent = nullptr);
    ~TPdtEditFrm() override;

    // Prepares the dialog for `record` and shows it modally.
    void Open(TPdtTreeFrm *panel, const PdtDefineInfo &record, bool asChild, bool isNew);
    // The preparation part of Open, without showing the dialog.
    void Prepare(TPdtTreeFrm *panel, const PdtDefineInfo &record, bool asChild, bool isNew);
    bool Saved() const { return m_saved; }

    // The characters a name may not hold (names become folder names).
    static const QString &ForbiddenNameCharacters();
    static QString ForbiddenNameMessage();
    // Refuses a code that cannot stand in a folder's name (ProductTree::CodeBreaksFolder).
    static QString ForbiddenCodeMessage();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void layoutForKind(bool isProduct);
    void refreshAllGroups();
    void onAutoCode(bool checked);
    void onBind();
    void onUnbind();
    void onConfirm();

    TPdtTreeFrm *m_panel = nullptr;
    PdtDefineInfo m_record;
    bool m_isNew = true;
    bool m_asChild = false;
    QString m_kind;
    QString m_proposedCode;
    bool m_saved = false;
    QList<std::shared_ptr<StyleInfo>> m_filledGroups;
    bool m_groupsFilled = false;

    QLabel *m_header = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_codeLabel = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_code = nullptr;
    QCheckBox *m_autoCode = nullptr;
    QPlainTextEdit *m_rem = nullptr;
    QFrame *m_binding = nullptr;
    QListWidget *m_bound = nullptr;
    QListWidget *m_all = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
};
