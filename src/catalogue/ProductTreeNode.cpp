/*
 * Finds a node's position by scanning its parent's children for that node.
 */
#include "ProductTreeNode.h"

int ProductTreeNode::Row() const
{
    if (!m_parent)
        return 0;
    const auto &siblings = m_parent->m_children;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this)
            return int(i);
    }
    return -1;
}
