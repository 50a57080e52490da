#pragma once

#include "PdtDefineInfo.h"

#include <memory>
#include <vector>

// One node of a ProductTree: its record, its parent and its children in the
// order shown. Owned by its parent (the root by its tree); a node pointer
// stays valid until the node is removed or the tree is reloaded or copied over.
class ProductTreeNode
{
public:
    PdtDefineInfo Info;

    ProductTreeNode *Parent() const { return m_parent; }
    bool IsRoot() const { return m_parent == nullptr; }
    int ChildCount() const { return int(m_children.size()); }
    ProductTreeNode *Child(int i) const { return m_children[size_t(i)].get(); }
    // The position among the parent's children (0 for the root).
    int Row() const;
    // The code under which the node is stored in the table: its code when
    // the tree was last loaded or saved; empty for a node never stored.
    const QString &StoredCode() const { return m_storedCode; }

private:
    friend class ProductTree;

    ProductTreeNode *m_parent = nullptr;
    std::vector<std::unique_ptr<ProductTreeNode>> m_children;
    QString m_storedCode;
};
