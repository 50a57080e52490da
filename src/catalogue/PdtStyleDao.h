#pragma once

#include "BaseDao.h"
#include "StyleAttrInfo.h"
#include "StyleInfo.h"

#include <QHash>
#include <QList>
#include <functional>

// Style groups (StyleDefine), their values (AllStyle), the groups bound to
// products (PdtStyle) and the display names of style strings
// (PdtStyleStringMap). Lists come back in the order the rows were added;
// a product's groups in binding order. Every operation throws DbError.
class PdtStyleDao : public BaseDao
{
public:
    using BaseDao::BaseDao;

    // "0": every group of the catalogue; otherwise the groups bound to the
    // product with that code (bindings to deleted groups are left out).
    QList<StyleInfo> StylesOfProduct(const QString &code);
    // The bound groups of every product, by product code, in binding order.
    // `expectedProducts` only sizes the result in advance.
    QHash<QString, QList<StyleInfo>> AllBindings(qsizetype expectedProducts = 0);
    // Every binding row (product code, group id) in binding order.
    void ForEachBinding(const std::function<void(const QString &code, int groupId)> &take);
    QList<StyleAttrInfo> ValuesOfStyle(int groupId);

    // Returns the new group's Id.
    int AddGroup(const QString &name);
    // Renames the group and, in the same transaction, rebuilds the display
    // name of every stored style string holding the group.
    void RenameGroup(int id, const QString &name);
    // The Id of the first group with exactly that name, or -1.
    int GroupIdByName(const QString &name);
    bool GroupInUse(int id);
    // Deletes the group and all its values together. Bindings of products to
    // it stay (they no longer join to a group).
    void DeleteGroupWithValues(int id);

    // Returns the new value's Id.
    int AddValue(int groupId, const QString &name);
    // Renames the value and, in the same transaction, rebuilds the display
    // name of every stored style string holding the value, so stock and
    // movement lists show the new name at once.
    void RenameValue(int id, const QString &name);
    bool ValueExists(int groupId, const QString &name);
    bool ValueInUse(int id);
    void DeleteValue(int id);

    // Replaces the bindings of one product, in a transaction of its own.
    void ReplaceBindings(const QString &code, const QList<StyleInfo> &styles);
    // Replaces the bindings of every product of the stored tree (the codes now
    // in ProductDefine) by `bindings`; the caller holds the transaction.
    void ReplaceBindingsOfTree(const QList<QPair<QString, StyleInfo>> &bindings);

    // Marks groups and values as used by stock; marked ones cannot be deleted.
    void MarkInUse(const QList<int> &groupIds, const QList<int> &valueIds);

    // Stores the display name of a style string, replacing an earlier one.
    // Nothing happens for "0" or an empty style string.
    void SaveStyleName(const QString &styleString, const QString &styleName);
    // Stores the display name only when the style string has none yet.
    void SaveStyleNameIfMissing(const QString &styleString, const QString &styleName);
    // The stored display name, or an empty text.
    QString StyleName(const QString &styleString);

private:
    // Rebuilds the stored display names whose "," + style string + "," holds `heldPart`.
    void rebuildStyleNames(const QString &heldPart);
    void insertBindings(const QList<QPair<QString, StyleInfo>> &bindings);
};
