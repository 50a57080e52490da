/*
 * Shows this panel's own copy of the master ProductTree in a QTreeWidget. m_items maps each node
 * to its item, and each item stores its node's address in Qt::UserRole, so lookups work in both
 * directions. RefreshFromMaster copies the master only when its version differs from
 * m_copiedVersion, then rebuilds every item recursively from the root. Each edit changes m_tree
 * first and then updates only the affected items, keeping m_items in step; items are always
 * dropped before the nodes they point at. Changes of selection are reported through NodeSelected.
 */
#include "TPdtTreeFrm.h"

#include "PdtTreeIcons.h"

#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int kHeaderHeight = 28;

QIcon startIcon(const ProductTreeNode *node)
{
    // Categories (SortFlg set) start with the closed icon and products with the product icon; the
    // expand and collapse handlers swap category icons later.
    return node->Info.SortFlg ? PdtTreeIcons::ClosedCategory() : PdtTreeIcons::Product();
}
} // namespace

TPdtTreeFrm::TPdtTreeFrm(QWidget *parent, bool withHeader)
    : QFrame(parent), m_tree(std::make_unique<ProductTree>())
{
    setObjectName(QStringLiteral("TPdtTreeFrm"));
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    if (withHeader) {
        m_header = new QLabel(this);
        m_header->setObjectName(QStringLiteral("imgTreeHeader"));
        m_header->setFixedHeight(kHeaderHeight);
        layout->addWidget(m_header);
    }
    m_view = new QTreeWidget(this);
    m_view->setObjectName(QStringLiteral("tvPdtTree"));
    m_view->setAccessibleName(QStringLiteral("商品树"));
    m_view->setHeaderHidden(true);
    m_view->setColumnCount(1);
    m_view->setUniformRowHeights(true);
    m_view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_view->header()->setStretchLastSection(false);
    layout->addWidget(m_view);

    connect(m_view, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem *item) {
        item->setIcon(0, PdtTreeIcons::OpenCategory());
    });
    connect(m_view, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem *item) {
        item->setIcon(0, PdtTreeIcons::ClosedCategory());
    });
    // Any change of current item, including one made by code, emits NodeSelected unless the view's
    // signals are blocked.
    connect(m_view, &QTreeWidget::currentItemChanged, this, [this] { Q_EMIT NodeSelected(); });
    connect(m_view, &QTreeWidget::itemDoubleClicked, this, [this] { Q_EMIT NodeDoubleClicked(); });

    // m_copiedVersion starts at -1, so this first call copies the master unless the master's own
    // version is -1.
    RefreshFromMaster();
}

TPdtTreeFrm::~TPdtTreeFrm() = default;

void TPdtTreeFrm::resizeEvent(QResizeEvent *event)
{
    if (m_header)
        m_header->setPixmap(PdtTreeIcons::Header(event->size().width() - 2, kHeaderHeight));
    QFrame::resizeEvent(event);
}

void TPdtTreeFrm::RefreshFromMaster()
{
    const std::shared_ptr<ProductTree> master = ProductTree::LoadMaster();
    if (master->TreeVersion() == m_copiedVersion)
        return;
    // The items point at the nodes: they go before the nodes they show.
    {
        // Blocked so that clearing the items does not emit currentItemChanged and NodeSelected
        // while the old items are being removed.
        const QSignalBlocker block(m_view);
        m_items.clear();
        m_view->clear();
    }
    m_tree->CopyNodesFrom(*master);
    // Recorded only after the copy, so a later call with the same master version returns early.
    m_copiedVersion = master->TreeVersion();
    rebuildView();
}

void TPdtTreeFrm::rebuildView()
{
    {
        const QSignalBlocker block(m_view);
        // Items are built detached and added at once: one insertion into the
        // view however large the catalogue is.
        QTreeWidgetItem *root = makeItems(m_tree->RootNode());
        m_view->addTopLevelItem(root);
        root->setExpanded(true);
        // Set by hand because itemExpanded is blocked here and would not swap the icon.
        root->setIcon(0, PdtTreeIcons::OpenCategory());
        m_view->setCurrentItem(root);
    }
    // Emitted once, after unblocking, so listeners see the new root as the selection.
    Q_EMIT NodeSelected();
}

QTreeWidgetItem *TPdtTreeFrm::makeItems(const ProductTreeNode *node)
{
    // Each call makes an item for one node and, depth first, for all its descendants, registering
    // every one of them in m_items.
    auto *item = new QTreeWidgetItem(QStringList(node->Info.Pdt_Name));
    item->setIcon(0, startIcon(node));
    // The node address is stored as an integer; nodeOf turns it back into a pointer.
    item->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(node)));
    m_items.insert(node, item);
    for (int i = 0; i < node->ChildCount(); ++i)
        item->addChild(makeItems(node->Child(i)));
    return item;
}

ProductTreeNode *TPdtTreeFrm::nodeOf(const QTreeWidgetItem *item) const
{
    return item ? reinterpret_cast<ProductTreeNode *>(item->data(0, Qt::UserRole).value<quintptr>())
                : nullptr;
}

PdtDefineInfo TPdtTreeFrm::SelectedProduct() const
{
    const ProductTreeNode *node = SelectedNode();
    // Falls back to the root's record when nothing is current.
    return node ? node->Info : m_tree->RootNode()->Info;
}

ProductTreeNode *TPdtTreeFrm::SelectedNode() const
{
    return nodeOf(m_view->currentItem());
}

void TPdtTreeFrm::SelectNode(const ProductTreeNode *node)
{
    // A node without an item in m_items leaves the selection unchanged.
    if (QTreeWidgetItem *item = m_items.value(node))
        m_view->setCurrentItem(item);
}

ProductTreeNode *TPdtTreeFrm::insertItem(ProductTreeNode *added)
{
    // The new node's parent must already have an item; the new item, with any subtree, is appended
    // as its last child.
    QTreeWidgetItem *parent = m_items.value(added->Parent());
    parent->addChild(makeItems(added));
    // Making it current emits NodeSelected through currentItemChanged.
    SelectNode(added);
    return added;
}

ProductTreeNode *TPdtTreeFrm::AddSiblingNode(const QString &name, const QString &fullName,
                                             const QString &code, const QString &rem, bool isCategory,
                                             const QList<StyleInfo> &styles)
{
    ProductTreeNode *selected = SelectedNode();
    if (!selected)
        return nullptr;
    // The tree creates the node first; only then can its item be built and linked to its parent's
    // item.
    return insertItem(m_tree->AddSiblingNode(selected, name, fullName, code, rem, isCategory, styles));
}

ProductTreeNode *TPdtTreeFrm::AddChildNode(const QString &name, const QString &fullName,
                                           const QString &code, const QString &rem, bool isCategory,
                                           const QList<StyleInfo> &styles)
{
    ProductTreeNode *selected = SelectedNode();
    if (!selected)
        return nullptr;
    return insertItem(m_tree->AddChildNode(selected, name, fullName, code, rem, isCategory, styles));
}

bool TPdtTreeFrm::UpdateNode(const QString &name, const QString &fullName, const QString &code,
                             const QString &rem, const QList<StyleInfo> &styles)
{
    ProductTreeNode *selected = SelectedNode();
    if (!selected || selected->IsRoot())
        return false;
    m_tree->UpdateNode(selected, name, fullName, code, rem, styles);
    // Only the displayed name is mirrored in the item; the other fields live in the tree node.
    m_items.value(selected)->setText(0, name);
    // The selection is unchanged, so this is emitted by hand to make listeners re-read the edited
    // record.
    Q_EMIT NodeSelected();
    return true;
}

bool TPdtTreeFrm::MoveNodeUp()
{
    return moveSelected(true);
}

bool TPdtTreeFrm::MoveNodeDown()
{
    return moveSelected(false);
}

bool TPdtTreeFrm::moveSelected(bool up)
{
    ProductTreeNode *selected = SelectedNode();
    if (!selected || selected->IsRoot())
        return false;
    // When the tree refuses the move, the view is left untouched and false is returned.
    if (!(up ? m_tree->MoveNodeUp(selected) : m_tree->MoveNodeDown(selected)))
        return false;
    QTreeWidgetItem *item = m_items.value(selected);
    QTreeWidgetItem *parent = item->parent();
    const int row = parent->indexOfChild(item);
    parent->takeChild(row);
    // E.g. an item at row 2 moving up is taken and reinserted at row 1; moving down, the item that
    // was at row 3 shifts to row 2 and the item is reinserted at row 3, after it.
    parent->insertChild(up ? row - 1 : row + 1, item);
    // A reinserted item is shown collapsed, so the whole tree is opened again.
    m_view->expandAll();
    // Taking the item out cleared the current item, so it is selected again here.
    m_view->setCurrentItem(item);
    return true;
}

void TPdtTreeFrm::forgetItems(const ProductTreeNode *node)
{
    // Removes the entries for the node and its whole subtree; it reads the node's children, so it
    // must run while the node is still in the tree.
    m_items.remove(node);
    for (int i = 0; i < node->ChildCount(); ++i)
        forgetItems(node->Child(i));
}

bool TPdtTreeFrm::DeleteSelectedNode()
{
    ProductTreeNode *selected = SelectedNode();
    if (!selected || selected->IsRoot())
        return false;
    QTreeWidgetItem *item = m_items.value(selected);
    forgetItems(selected);
    // Deleting the item also deletes its child items; this happens before RemoveNode so no item or
    // hash entry is left pointing at a removed node.
    delete item;
    m_tree->RemoveNode(selected);
    Q_EMIT NodeSelected();
    return true;
}

ProductTree::SaveResult TPdtTreeFrm::SaveTree()
{
    return m_tree->SaveTree();
}
