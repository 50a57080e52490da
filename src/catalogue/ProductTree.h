#pragma once

#include "PdtDefineInfo.h"
#include "ProductTreeNode.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QStringList>
#include <memory>

class PdtStyleDao;
class ProductDefineDao;

// The product tree in memory: the unstored root "所有类别" (code "P") with
// the stored categories and products below it. Proposes codes for new nodes,
// adds, changes, moves and removes nodes in memory, and writes the whole tree
// back in one transaction. Database operations throw DbError.
//
// Codes: a new node under a node with code C gets C + TwoDigitSerial(n)
// ("P" for the root), n one more than the highest serial among the siblings
// (1 when there are none). No two nodes of the tree, and no node and a stored
// row of another node, may have the same code.
class ProductTree
{
public:
    enum class SaveResult { Saved, ChangedElsewhere, CodeInUse, BadFolderName };

    // A tree on the shared connection (or on `db`), holding the root only.
    ProductTree();
    explicit ProductTree(const QSqlDatabase &db);
    ~ProductTree();
    ProductTree(const ProductTree &) = delete;
    ProductTree &operator=(const ProductTree &) = delete;

    // Replaces the tree by the stored one: three statements (nodes, groups,
    // bindings), whatever its size.
    void LoadTree();
    // Replaces the tree by one made of `rows` (taken over), the groups and
    // the binding rows (product code, group id) in binding order, without a
    // statement: the children of a node are the rows whose ParentCode is its
    // code, ordered by PdtIndex and Id; rows not reachable from "P" are left out.
    void BuildTree(QList<PdtDefineInfo> rows, const QList<StyleInfo> &groups,
                   const QList<QPair<QString, int>> &bindingRows);
    // Replaces the nodes by a deep copy of `other`'s nodes.
    void CopyNodesFrom(const ProductTree &other);

    ProductTreeNode *RootNode() const { return m_root.get(); }
    int MaxTopCodeInt() const { return m_maxTopCodeInt; }
    // Raised by one each time the master takes a saved copy.
    int TreeVersion() const { return m_treeVersion; }
    // Number of nodes below the root.
    int NodeCount() const;

    static QString TwoDigitSerial(int n);

    // The code proposed for a new node under (asChild) or beside `node`
    // (null: the root); "0" beside the root. Codes already taken are skipped.
    QString NewNodeCode(const ProductTreeNode *node, bool asChild);
    // Adds a node beside `node` (a top-level node beside the root or a
    // top-level node) or under it, as its parent's last child, and returns it.
    ProductTreeNode *AddSiblingNode(ProductTreeNode *node, const QString &name, const QString &fullName,
                                    const QString &code, const QString &rem, bool isCategory,
                                    const QList<StyleInfo> &styles);
    ProductTreeNode *AddChildNode(ProductTreeNode *node, const QString &name, const QString &fullName,
                                  const QString &code, const QString &rem, bool isCategory,
                                  const QList<StyleInfo> &styles);
    // Changes a node other than the root; its children follow a new code.
    void UpdateNode(ProductTreeNode *node, const QString &name, const QString &fullName,
                    const QString &code, const QString &rem, const QList<StyleInfo> &styles);
    // False (and no change) for the root, a first child or a last child.
    bool MoveNodeUp(ProductTreeNode *node);
    bool MoveNodeDown(ProductTreeNode *node);
    // Removes a node other than the root with its whole subtree.
    void RemoveNode(ProductTreeNode *node);

    // Rewrites ProductDefine and the bindings of the tree's products in one
    // transaction. Refused, with nothing written, when the table was changed
    // since this tree (or the tree it copied) was loaded or saved, or when a
    // product whose code changed got stock or movements meanwhile, or a deleted
    // node got stock (CodeInUse: another computer booked them). On success
    // every node takes its new Id, its position as PdtIndex and its parent's
    // code as ParentCode. Throws DbError after rolling back.
    // BadFolderName, with nothing written, while a node's code or name could
    // not stand in its picture folder's name (FolderNameRefusal).
    SaveResult SaveTree();
    // Why the first node whose code or name cannot make its picture folder
    // (CodeBreaksFolder, a name holding "/") cannot; empty when every node can.
    QString FolderNameRefusal() const;
    // True when `code` cannot be part of a picture folder's name: it breaks
    // a folder's name (InputChecks::BreaksFolderName) or holds "..".
    static bool CodeBreaksFolder(const QString &code);

    // True when `code` is the code of another node of the tree or of a stored
    // row other than `node`'s own (`node` null for a node being added).
    bool CodeInUse(const QString &code, const ProductTreeNode *node);
    // True when a product of the node's subtree (or the product) has stock.
    bool NodeInStock(const ProductTreeNode *node);
    // True when the node is a product whose stored code has stock or movements,
    // so its code may no longer change.
    bool CodeFixed(const ProductTreeNode *node);

    // The master tree of the session in CommonInfo: created and loaded on the
    // first call (at login), which also lets CommonInfo read the style groups.
    static std::shared_ptr<ProductTree> LoadMaster();
    // Reloads the master from the table and raises its version.
    static void ReloadMaster();
    // The master takes a copy of a tree just saved and raises its version.
    void TakeSavedCopy(const ProductTree &saved);

private:
    struct Proposal
    {
        const ProductTreeNode *parent = nullptr;
        QString code;
        int serial = 0;
    };

    void reset();
    ProductTreeNode *addNode(ProductTreeNode *parent, const QString &name, const QString &fullName,
                             const QString &code, const QString &rem, bool isCategory,
                             const QList<StyleInfo> &styles);
    QStringList codesOf(const ProductTreeNode *node) const;
    // What the table held when this tree read or wrote it.
    struct Signature
    {
        qsizetype rows = 0;
        quint64 sum = 0;
        quint64 mix = 0;
        void Add(const PdtDefineInfo &row);
        friend bool operator==(const Signature &, const Signature &) = default;
    };

    void attach(std::vector<std::unique_ptr<ProductTreeNode>> pool,
                const QHash<QString, QList<StyleInfo>> &styles);

    QSqlDatabase m_db;
    std::unique_ptr<ProductDefineDao> m_defineDao;
    std::unique_ptr<PdtStyleDao> m_styleDao;
    std::unique_ptr<ProductTreeNode> m_root;
    int m_maxTopCodeInt = 0;
    int m_treeVersion = 0;
    Signature m_signature;
    // The codes of the nodes as loaded or last saved: the ones a save may delete.
    QSet<QString> m_storedCodes;
    Proposal m_lastProposal;
};
