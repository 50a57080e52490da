#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class PictureToolbar;
class TPdtEditFrm;
class TPdtTreeFrm;

// The product tree management screen ("商品树编辑"), the only place where the
// catalogue tree is edited. It edits its own copy of the master tree; saving
// (the toolbar's save, or closing with unsaved changes) writes the copy and
// hands it to the master, so the other screens' panels show it next time.
class TPdtCtrlFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TPdtCtrlFrm(QWidget *parent = nullptr);
    ~TPdtCtrlFrm() override;

    TPdtTreeFrm *TreePanel() const { return m_panel; }
    TPdtEditFrm *EditWindow() const { return m_edit; }
    // True while the screen holds changes that are not saved.
    bool Dirty() const { return m_dirty; }

    // Saves the screen's tree; false when nothing was written (the reason has
    // been shown).
    bool SaveTree();

    // Closes; unsaved changes are saved first.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void addNode(bool asChild, bool isCategory);
    void editNode();
    void deleteNode();
    void moveNode(bool up);
    void fillInfo();
    void clearInfo();

    TPdtTreeFrm *m_panel = nullptr;
    TPdtEditFrm *m_edit = nullptr;
    PictureToolbar *m_toolbar = nullptr;
    QLineEdit *m_infoName = nullptr;
    QLineEdit *m_infoCode = nullptr;
    QLabel *m_infoKind = nullptr;
    QListWidget *m_infoStyles = nullptr;
    QPlainTextEdit *m_infoRem = nullptr;
    bool m_dirty = false;
};
