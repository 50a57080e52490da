#pragma once

#include "PdtDefineInfo.h"
#include "ProductTree.h"

#include <QFrame>
#include <QHash>
#include <memory>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// The product tree panel that every screen embeds to pick a product. It shows
// its own copy of the session's master tree (loaded at login) and copies it
// again when the master has changed since. The edit operations act on the
// selected node and on this panel's tree only; nothing is written before
// SaveTree.
class TPdtTreeFrm : public QFrame
{
    Q_OBJECT
public:
    // Copies the master tree (loading it when the session has none yet),
    // selects and expands the root. `withHeader` shows a picture strip above.
    explicit TPdtTreeFrm(QWidget *parent = nullptr, bool withHeader = true);
    ~TPdtTreeFrm() override;

    // To be called when the embedding screen is shown: copies the master
    // again when it changed since the last copy, then selects and expands the root.
    void RefreshFromMaster();
    // The master version this panel last copied.
    int CopiedVersion() const { return m_copiedVersion; }
    void SetCopiedVersion(int version) { m_copiedVersion = version; }

    // The selected node's record, or the root's record when none is selected.
    PdtDefineInfo SelectedProduct() const;
    // The selected node, or null.
    ProductTreeNode *SelectedNode() const;
    void SelectNode(const ProductTreeNode *node);

    ProductTree &Tree() const { return *m_tree; }
    QTreeWidget *TreeView() const { return m_view; }

    // On the selected node; null or false when nothing is selected (edit,
    // move and delete also refuse the root). The adds select the new node.
    ProductTreeNode *AddSiblingNode(const QString &name, const QString &fullName, const QString &code,
                                    const QString &rem, bool isCategory, const QList<StyleInfo> &styles);
    ProductTreeNode *AddChildNode(const QString &name, const QString &fullName, const QString &code,
                                  const QString &rem, bool isCategory, const QList<StyleInfo> &styles);
    bool UpdateNode(const QString &name, const QString &fullName, const QString &code,
                    const QString &rem, const QList<StyleInfo> &styles);
    bool MoveNodeUp();
    bool MoveNodeDown();
    // Removes the selected node with its subtree from this panel's tree.
    bool DeleteSelectedNode();
    // Writes this panel's tree (see ProductTree::SaveTree).
    ProductTree::SaveResult SaveTree();

protected:
    void resizeEvent(QResizeEvent *event) override;

Q_SIGNALS:
    // The selected node changed (by mouse or keyboard).
    void NodeSelected();
    void NodeDoubleClicked();

private:
    void rebuildView();
    QTreeWidgetItem *makeItems(const ProductTreeNode *node);
    ProductTreeNode *nodeOf(const QTreeWidgetItem *item) const;
    ProductTreeNode *insertItem(ProductTreeNode *added);
    void forgetItems(const ProductTreeNode *node);
    bool moveSelected(bool up);

    std::unique_ptr<ProductTree> m_tree;
    QLabel *m_header = nullptr;
    QTreeWidget *m_view = nullptr;
    QHash<const ProductTreeNode *, QTreeWidgetItem *> m_items;
    int m_copiedVersion = -1;
};
