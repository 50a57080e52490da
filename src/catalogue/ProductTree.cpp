/*
 * Holds the product and category tree in memory under a root node of code "P": rows from the
 * define table become nodes, each row placed under the node whose code is its ParentCode, with
 * styles attached by code. Callers add, edit, reorder and remove nodes in memory, and SaveTree
 * rewrites the whole table in one transaction. A Signature of the rows read at load is compared
 * with the table under the write lock, so a save over another computer's committed changes is
 * refused. Each node's m_storedCode and the set m_storedCodes remember the codes as stored, so
 * renamed or deleted products can be checked against stock. The session's master tree lives in
 * CommonInfo and is loaded, reloaded or replaced here, with m_treeVersion bumped on each reload or
 * replacement.
 */
#include "ProductTree.h"

#include "CommonInfo.h"
#include "DBMgr.h"
#include "DbTransaction.h"
#include "InputChecks.h"
#include "PdtStyleDao.h"
#include "ProductDefineDao.h"
#include "StyleBindings.h"

#include <QSet>
#include <algorithm>

namespace {
// Parent code of every top-level row and prefix of their codes; CodeInUse reports it as always
// taken.
const QString kRootCode = QStringLiteral("P");

// Summed over the rows, so the order in which the table returns them does not
// matter; any changed value changes the signature (barring a 64-bit collision).
quint64 rowHash(const PdtDefineInfo &r)
{
    // Id is hashed too, so a row whose id changes changes the signature even when every other
    // value is equal.
    return quint64(qHashMulti(0, r.Id, r.Pdt_Name, r.Pdt_FullName, r.ParentCode, r.PdtIndex,
                              r.PdtCodeInt, r.PdtCode, r.SortFlg, r.WebId, r.WebUrl, r.Rem));
}
} // namespace

// Uses the shared connection from DBMgr.
ProductTree::ProductTree() : ProductTree(DBMgr::GetInstance().GetConnection()) {}

ProductTree::ProductTree(const QSqlDatabase &db)
    : m_db(db), m_defineDao(std::make_unique<ProductDefineDao>(db)),
      m_styleDao(std::make_unique<PdtStyleDao>(db))
{
    // A new tree holds only the root until LoadTree, BuildTree or CopyNodesFrom fills it.
    reset();
}

ProductTree::~ProductTree() = default;

void ProductTree::reset()
{
    // Replacing the root destroys every node, so any pointer into the old tree dangles; the
    // proposal is cleared because its parent pointer would too.
    m_root = std::make_unique<ProductTreeNode>();
    m_root->Info = PdtDefineInfo::Root();
    m_maxTopCodeInt = 0;
    m_storedCodes.clear();
    m_lastProposal = Proposal();
}

QString ProductTree::TwoDigitSerial(int n)
{
    // Pads only below 10: 7 gives "07", 12 gives "12", 123 gives "123".
    return n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
}

void ProductTree::Signature::Add(const PdtDefineInfo &row)
{
    // Both the sum and the XOR are independent of the order of rows, and the row count catches
    // rows added or removed.
    const quint64 h = rowHash(row);
    ++rows;
    sum += h;
    mix ^= h * 0x9E3779B97F4A7C15ULL;
}

void ProductTree::LoadTree()
{
    // Every row read goes into the signature, including rows that attach cannot place, so SaveTree
    // compares against the whole table.
    std::vector<std::unique_ptr<ProductTreeNode>> pool;
    Signature signature;
    m_defineDao->ForEachNode([&](PdtDefineInfo &row) {
        signature.Add(row);
        auto node = std::make_unique<ProductTreeNode>();
        node->Info = std::move(row);
        pool.push_back(std::move(node));
    });
    // The bindings are collected per product code and handed to attach as code to style list.
    StyleBindings bindings(m_styleDao->StylesOfProduct(QStringLiteral("0")), qsizetype(pool.size()));
    m_styleDao->ForEachBinding([&](const QString &code, int groupId) { bindings.Add(code, groupId); });
    attach(std::move(pool), bindings.Take());
    m_signature = signature;
}

// Same as LoadTree but from rows the caller already has; `rows` is taken by value so its entries
// can be moved into the nodes.
void ProductTree::BuildTree(QList<PdtDefineInfo> rows, const QList<StyleInfo> &groups,
                            const QList<QPair<QString, int>> &bindingRows)
{
    std::vector<std::unique_ptr<ProductTreeNode>> pool;
    pool.reserve(size_t(rows.size()));
    Signature signature;
    for (PdtDefineInfo &row : rows) {
        signature.Add(row);
        auto node = std::make_unique<ProductTreeNode>();
        node->Info = std::move(row);
        pool.push_back(std::move(node));
    }
    rows.clear();
    StyleBindings bindings(groups, qsizetype(pool.size()));
    for (const auto &[code, groupId] : bindingRows)
        bindings.Add(code, groupId);
    attach(std::move(pool), bindings.Take());
    m_signature = signature;
}

void ProductTree::attach(std::vector<std::unique_ptr<ProductTreeNode>> pool,
                         const QHash<QString, QList<StyleInfo>> &styles)
{
    // Clears the stored codes and counters before the new nodes are placed.
    reset();
    // Raw pointers stay valid after a node has moved into the tree, so the
    // sort can still read the rows.
    std::vector<ProductTreeNode *> rows;
    rows.reserve(pool.size());
    // Pool indices grouped by their parent code, so children are found by the parent's code.
    QHash<QString, std::vector<size_t>> byParent;
    byParent.reserve(qsizetype(pool.size()));
    for (size_t i = 0; i < pool.size(); ++i) {
        rows.push_back(pool[i].get());
        byParent[pool[i]->Info.ParentCode].push_back(i);
    }
    for (auto &siblings : byParent) {
        // Siblings by PdtIndex, ties by Id: indices 2, 1, 1 with ids 5, 9, 3 give the order (1,
        // 3), (1, 9), (2, 5).
        std::sort(siblings.begin(), siblings.end(), [&](size_t a, size_t b) {
            const PdtDefineInfo &x = rows[a]->Info;
            const PdtDefineInfo &y = rows[b]->Info;
            return x.PdtIndex != y.PdtIndex ? x.PdtIndex < y.PdtIndex : x.Id < y.Id;
        });
    }

    // Depth first. A code already on the path down to a node is not followed
    // again, so duplicate codes in the table cannot recurse forever.
    QSet<QString> path;
    // Returns the highest PdtCodeInt among the children placed, which becomes the parent's
    // MaxChildCodeInt (m_maxTopCodeInt for the root). Rows whose parent code is never reached stay
    // in the pool and are destroyed when attach returns.
    auto addChildren = [&](ProductTreeNode *parent, const QString &code, auto &self) -> int {
        const auto it = byParent.constFind(code);
        if (it == byParent.constEnd())
            return 0;
        int highest = 0;
        path.insert(code);
        parent->m_children.reserve(it->size());
        for (size_t i : *it) {
            // For example a row of code P01 filed under parent P01 is skipped, since P01 is
            // already on the path.
            if (path.contains(rows[i]->Info.PdtCode))
                continue;
            // A row under a parent code that the table holds twice is placed
            // once, under the first: a copy would be written back as a new row
            // by every save.
            std::unique_ptr<ProductTreeNode> node = std::move(pool[i]);
            // The pool slot is empty when this row was already placed under an earlier node of the
            // same parent code.
            if (!node)
                continue;
            ProductTreeNode *added = node.get();
            added->m_parent = parent;
            // The code as it is in the table; SaveTree compares it with the current code to see
            // renames and deletions.
            added->m_storedCode = added->Info.PdtCode;
            m_storedCodes.insert(added->m_storedCode);
            added->Info.Styles = styles.value(added->Info.PdtCode);
            highest = std::max(highest, added->Info.PdtCodeInt);
            parent->m_children.push_back(std::move(node));
            added->Info.MaxChildCodeInt = self(added, added->Info.PdtCode, self);
        }
        path.remove(code);
        return highest;
    };
    m_maxTopCodeInt = addChildren(m_root.get(), kRootCode, addChildren);
}

void ProductTree::CopyNodesFrom(const ProductTree &other)
{
    reset();
    // Deep copy with parent pointers into this tree; the connection and the DAOs of this tree are
    // kept, and the proposal is cleared by reset.
    auto copyChildren = [](const ProductTreeNode *from, ProductTreeNode *to, auto &self) -> void {
        to->m_children.reserve(from->m_children.size());
        for (const auto &child : from->m_children) {
            auto node = std::make_unique<ProductTreeNode>();
            node->Info = child->Info;
            node->m_storedCode = child->m_storedCode;
            node->m_parent = to;
            self(child.get(), node.get(), self);
            to->m_children.push_back(std::move(node));
        }
    };
    copyChildren(other.m_root.get(), m_root.get(), copyChildren);
    m_maxTopCodeInt = other.m_maxTopCodeInt;
    m_signature = other.m_signature;
    m_storedCodes = other.m_storedCodes;
}

int ProductTree::NodeCount() const
{
    auto count = [](const ProductTreeNode *n, auto &self) -> int {
        // Counts every node below the root, not the root itself.
        int c = n->ChildCount();
        for (const auto &child : n->m_children)
            c += self(child.get(), self);
        return c;
    };
    return count(m_root.get(), count);
}

// Proposes a code under the parent: the parent's code plus the next two-digit serial, skipping
// codes used in the tree or the table. Example: under P01 with highest child serial 3, P0104 is
// tried, then P0105 if P0104 is taken; with no children it starts at P0101. A sibling of the root
// yields "0".
QString ProductTree::NewNodeCode(const ProductTreeNode *node, bool asChild)
{
    const ProductTreeNode *at = node ? node : m_root.get();
    const ProductTreeNode *parent = at;
    if (!asChild) {
        if (at->IsRoot())
            return QStringLiteral("0");
        parent = at->Parent();
    }
    const QString prefix = parent->IsRoot() ? kRootCode : parent->Info.PdtCode;
    const int highest = parent->IsRoot() ? m_maxTopCodeInt : parent->Info.MaxChildCodeInt;
    int serial = parent->m_children.empty() ? 1 : highest + 1;
    QString code = prefix + TwoDigitSerial(serial);
    // A null node means no node is excluded from the check.
    while (CodeInUse(code, nullptr))
        code = prefix + TwoDigitSerial(++serial);
    // Remembered so addNode can reuse the serial when this exact code is added under this parent.
    m_lastProposal = Proposal{parent, code, serial};
    return code;
}

ProductTreeNode *ProductTree::AddSiblingNode(ProductTreeNode *node, const QString &name,
                                             const QString &fullName, const QString &code,
                                             const QString &rem, bool isCategory,
                                             const QList<StyleInfo> &styles)
{
    // A sibling of the root, or of no node, is added under the root.
    ProductTreeNode *parent = (!node || node->IsRoot()) ? m_root.get() : node->Parent();
    return addNode(parent, name, fullName, code, rem, isCategory, styles);
}

ProductTreeNode *ProductTree::AddChildNode(ProductTreeNode *node, const QString &name,
                                           const QString &fullName, const QString &code,
                                           const QString &rem, bool isCategory,
                                           const QList<StyleInfo> &styles)
{
    return addNode(node ? node : m_root.get(), name, fullName, code, rem, isCategory, styles);
}

ProductTreeNode *ProductTree::addNode(ProductTreeNode *parent, const QString &name,
                                      const QString &fullName, const QString &code,
                                      const QString &rem, bool isCategory,
                                      const QList<StyleInfo> &styles)
{
    // A reference, so the parent's (or the root's) highest serial is updated in place; a parent
    // with no children starts again from 0.
    int &highest = parent->IsRoot() ? m_maxTopCodeInt : parent->Info.MaxChildCodeInt;
    if (parent->m_children.empty())
        highest = 0;
    int serial = highest + 1;
    // A proposal that skipped taken codes keeps the serial its code was formed from.
    if (m_lastProposal.parent == parent && m_lastProposal.code == code && m_lastProposal.serial > serial)
        serial = m_lastProposal.serial;
    // A code the caller typed still gets serial highest + 1; only a matching proposal can raise
    // it.
    highest = serial;

    auto node = std::make_unique<ProductTreeNode>();
    PdtDefineInfo &info = node->Info;
    // An id of -1 and an empty m_storedCode mark a node not yet in the table; SaveTree skips stock
    // checks for it.
    info.Id = -1;
    info.Pdt_Name = name;
    info.Pdt_FullName = fullName;
    info.PdtCode = code;
    info.ParentCode = parent->IsRoot() ? kRootCode : parent->Info.PdtCode;
    info.Rem = rem;
    info.SortFlg = isCategory;
    info.WebId = QStringLiteral("-999");
    info.WebUrl = QString();
    // SaveTree renumbers PdtIndex from the node's position anyway.
    info.PdtIndex = serial;
    info.PdtCodeInt = serial;
    info.MaxChildCodeInt = 0;
    info.Styles = styles;
    node->m_parent = parent;
    ProductTreeNode *added = node.get();
    parent->m_children.push_back(std::move(node));
    // A proposal is used at most once.
    m_lastProposal = Proposal();
    return added;
}

void ProductTree::UpdateNode(ProductTreeNode *node, const QString &name, const QString &fullName,
                             const QString &code, const QString &rem, const QList<StyleInfo> &styles)
{
    // m_storedCode is left as it was, so SaveTree can tell that the code was renamed and check the
    // old code for stock.
    if (!node || node->IsRoot())
        return;
    node->Info.Pdt_Name = name;
    node->Info.Pdt_FullName = fullName;
    node->Info.PdtCode = code;
    node->Info.Rem = rem;
    node->Info.Styles = styles;
    // The children are found by their parent's code when the tree is read again.
    for (const auto &child : node->m_children)
        child->Info.ParentCode = code;
}

bool ProductTree::MoveNodeUp(ProductTreeNode *node)
{
    if (!node || node->IsRoot())
        return false;
    // PdtIndex follows the swap by one step each way; SaveTree recomputes it from the positions
    // regardless.
    const int row = node->Row();
    if (row <= 0)
        return false;
    auto &siblings = node->m_parent->m_children;
    std::swap(siblings[size_t(row)], siblings[size_t(row - 1)]);
    node->Info.PdtIndex -= 1;
    siblings[size_t(row)]->Info.PdtIndex += 1;
    return true;
}

bool ProductTree::MoveNodeDown(ProductTreeNode *node)
{
    if (!node || node->IsRoot())
        return false;
    const int row = node->Row();
    auto &siblings = node->m_parent->m_children;
    if (row < 0 || row + 1 >= int(siblings.size()))
        return false;
    std::swap(siblings[size_t(row)], siblings[size_t(row + 1)]);
    node->Info.PdtIndex += 1;
    siblings[size_t(row)]->Info.PdtIndex -= 1;
    return true;
}

void ProductTree::RemoveNode(ProductTreeNode *node)
{
    if (!node || node->IsRoot())
        return;
    auto &siblings = node->m_parent->m_children;
    const int row = node->Row();
    // Erasing the unique pointer destroys the node and its subtree. Their codes stay in
    // m_storedCodes, which is how SaveTree finds them as deleted.
    if (row >= 0)
        siblings.erase(siblings.begin() + row);
    // The proposal's parent may have been inside the removed subtree.
    m_lastProposal = Proposal();
}

bool ProductTree::CodeBreaksFolder(const QString &code)
{
    // A code is one folder name's part: "[" + code + "]" + name.
    return InputChecks::BreaksFolderName(code) || code.contains(QLatin1String(".."));
}

QString ProductTree::FolderNameRefusal() const
{
    QString refusal;
    auto walk = [&](const ProductTreeNode *parent, auto &self) -> void {
        // Stops at the first refusal; the children of a refused node are not walked.
        for (size_t i = 0; i < parent->m_children.size() && refusal.isEmpty(); ++i) {
            const PdtDefineInfo &info = parent->m_children[i]->Info;
            // A name is checked for what would split its folder here; the
            // dialog's stricter rule is not forced on names stored before it.
            if (CodeBreaksFolder(info.PdtCode) || info.Pdt_Name.contains(QLatin1Char('/')))
                refusal = QStringLiteral("\"%1\"(编码 %2)的编码中含有/\\:*?\"<>|、控制字符或\"..\",或名称中含有\"/\","
                                         "因为商品图片目录以编码和名称命名,请修改后再保存!")
                              .arg(info.Pdt_Name, info.PdtCode);
            else
                self(parent->m_children[i].get(), self);
        }
    };
    walk(m_root.get(), walk);
    return refusal;
}

ProductTree::SaveResult ProductTree::SaveTree()
{
    // A code or name that leads out of the picture folders is never stored.
    if (!FolderNameRefusal().isEmpty())
        return SaveResult::BadFolderName;
    QList<PdtDefineInfo> rows;
    QList<QPair<QString, StyleInfo>> bindings;
    std::vector<ProductTreeNode *> order;
    auto collect = [&](ProductTreeNode *parent, auto &self) -> void {
        for (size_t i = 0; i < parent->m_children.size(); ++i) {
            ProductTreeNode *node = parent->m_children[i].get();
            // Parent codes and 1-based indices are rewritten from the current positions, so moves
            // and renames are stored consistently.
            node->Info.ParentCode = parent->IsRoot() ? kRootCode : parent->Info.PdtCode;
            node->Info.PdtIndex = int(i) + 1;
            rows << node->Info;
            for (const StyleInfo &s : node->Info.Styles)
                bindings.append({node->Info.PdtCode, s});
            // `order` and `rows` are in the same depth-first order, which the id matching below
            // relies on.
            order.push_back(node);
            self(node, self);
        }
    };
    collect(m_root.get(), collect);

    // The transaction holds the write lock from its start, so the table read
    // here includes every save that another computer has committed.
    DbTransaction tx(m_db, Operation{QStringLiteral("保存商品目录"), QStringLiteral("ProductDefine")});
    // Read inside the transaction; a mismatch returns before anything is written or committed.
    Signature before;
    m_defineDao->ForEachNode([&](PdtDefineInfo &row) { before.Add(row); });
    if (before != m_signature)
        return SaveResult::ChangedElsewhere;
    // The checks made while editing may be stale: another computer may have
    // booked the product since. Under the write lock they are final.
    QSet<QString> kept;
    for (const ProductTreeNode *node : order) {
        // New nodes have no stored code and cannot have stock yet.
        if (node->m_storedCode.isEmpty())
            continue;
        kept.insert(node->m_storedCode);
        // A renamed product is refused when its old code has stock or movements.
        if (node->m_storedCode != node->Info.PdtCode && m_defineDao->HasStockOrMovements(node->m_storedCode))
            return SaveResult::CodeInUse;
    }
    // Only nodes this tree held can have been deleted here; rows it could not
    // place (an unknown parent) were never shown, so never checked either.
    QStringList deleted;
    for (const QString &code : std::as_const(m_storedCodes))
        if (!kept.contains(code))
            deleted << code;
    // A deleted code is refused only when it is in stock.
    if (!deleted.isEmpty() && m_defineDao->AnyInStock(deleted))
        return SaveResult::CodeInUse;
    m_defineDao->RewriteTree(rows);
    m_styleDao->ReplaceBindingsOfTree(bindings);
    // Read back before the commit, so the kept signature matches what this save stored.
    Signature after;
    std::vector<int> ids;
    ids.reserve(order.size());
    m_defineDao->ForEachNode([&](PdtDefineInfo &row) {
        after.Add(row);
        ids.push_back(row.Id);
    });
    tx.Commit();

    m_signature = after;
    // The rows were inserted in walk order and the table numbers them upwards.
    std::sort(ids.begin(), ids.end());
    const bool sameCount = ids.size() == order.size();
    m_storedCodes.clear();
    for (size_t i = 0; i < order.size(); ++i) {
        if (sameCount)
            order[i]->Info.Id = ids[i];
        // After the save the current codes are the stored ones, so later saves see no rename.
        order[i]->m_storedCode = order[i]->Info.PdtCode;
        m_storedCodes.insert(order[i]->m_storedCode);
    }
    return SaveResult::Saved;
}

// Codes of `node` and every node below it, with the old code added for each renamed node; the root
// adds none.
QStringList ProductTree::codesOf(const ProductTreeNode *node) const
{
    QStringList codes;
    auto collect = [&](const ProductTreeNode *n, auto &self) -> void {
        if (!n->IsRoot()) {
            codes << n->Info.PdtCode;
            if (!n->m_storedCode.isEmpty() && n->m_storedCode != n->Info.PdtCode)
                codes << n->m_storedCode;
        }
        for (const auto &child : n->m_children)
            self(child.get(), self);
    };
    collect(node, collect);
    return codes;
}

bool ProductTree::CodeInUse(const QString &code, const ProductTreeNode *node)
{
    // The root's code is never available as a product code.
    if (code == kRootCode)
        return true;
    bool inTree = false;
    auto find = [&](const ProductTreeNode *n, auto &self) -> void {
        for (const auto &child : n->m_children) {
            if (inTree)
                return;
            // The node itself is skipped by pointer, so its own code does not count against it.
            if (child.get() != node && child->Info.PdtCode == code) {
                inTree = true;
                return;
            }
            self(child.get(), self);
        }
    };
    find(m_root.get(), find);
    // The DAO also gets the node's stored code, which is empty for a null or new node.
    return inTree || m_defineDao->CodeInUse(code, node ? node->m_storedCode : QString());
}

bool ProductTree::NodeInStock(const ProductTreeNode *node)
{
    if (!node)
        return false;
    return m_defineDao->AnyInStock(codesOf(node));
}

bool ProductTree::CodeFixed(const ProductTreeNode *node)
{
    // Only stored products can be fixed; the root, categories (SortFlg set) and new nodes are
    // never fixed.
    if (!node || node->IsRoot() || node->Info.SortFlg || node->m_storedCode.isEmpty())
        return false;
    return m_defineDao->HasStockOrMovements(node->m_storedCode);
}

std::shared_ptr<ProductTree> ProductTree::LoadMaster()
{
    CommonInfo &common = CommonInfo::GetInstance();
    // Loaded once per session; the style group loader is registered before the tree is first
    // loaded.
    if (!common.ProductTreeMaster()) {
        common.SetStyleGroupLoader([] {
            PdtStyleDao dao;
            CommonInfo::StyleGroupList groups;
            for (const StyleInfo &s : dao.StylesOfProduct(QStringLiteral("0")))
                groups << std::make_shared<StyleInfo>(s);
            return groups;
        });
        auto tree = std::make_shared<ProductTree>();
        tree->LoadTree();
        common.SetProductTreeMaster(tree);
    }
    return common.ProductTreeMaster();
}

void ProductTree::ReloadMaster()
{
    // Without a master the tree is loaded fresh, with no version bump.
    std::shared_ptr<ProductTree> master = CommonInfo::GetInstance().ProductTreeMaster();
    if (!master) {
        LoadMaster();
        return;
    }
    // Reloaded in place so every holder of the shared pointer sees the new rows; pointers to the
    // old nodes dangle, and the version bump lets holders notice.
    master->LoadTree();
    ++master->m_treeVersion;
}

void ProductTree::TakeSavedCopy(const ProductTree &saved)
{
    // Replaces this tree's nodes, signature and stored codes with those of `saved`, and bumps the
    // version like a reload.
    CopyNodesFrom(saved);
    ++m_treeVersion;
}
