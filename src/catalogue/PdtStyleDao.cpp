/*
 * Reads and writes the style groups (StyleDefine), their values (AllStyle), the binding of
 * products to groups (PdtStyle) and the map from style strings to display names
 * (PdtStyleStringMap). Single edits open their own DbTransaction, tagged with an Operation record,
 * and commit it. ReplaceBindingsOfTree, MarkInUse and the name savers open no transaction of their
 * own, so they run in whatever the caller has open. Renaming a group or a value rebuilds every
 * stored name that contains it before the rename commits. Text goes into the SQL through
 * SqlText::Quote; numbers go in as they are.
 */
#include "PdtStyleDao.h"

#include "DbTransaction.h"
#include "StyleBindings.h"
#include "StyleTexts.h"

#include <QStringList>

namespace {
// Bound groups are read in PdtStyle.Id order: that order is the binding order
// and fixes the order of the parts of a product's style strings.
const char *const kAllGroups = "select StyleCode, Id, StyleName from StyleDefine order by Id";
// %1 is the quoted product code; the rows come back in binding order.
const char *const kGroupsOfProduct =
    "select d.StyleCode, d.Id, d.StyleName from PdtStyle s join StyleDefine d on s.StyleId = d.Id"
    " where s.PdtCode = %1 order by s.Id";
// Joined in memory with the (few) groups, so reading the bindings of a large
// catalogue is one narrow table read.
const char *const kAllBindings = "select PdtCode, StyleId from PdtStyle order by Id";
const char *const kValuesOfGroup = "select Id, ItemName from AllStyle where StyleId = %1 order by Id";
const char *const kGroupIdByName = "select Id from StyleDefine where StyleName = %1 order by Id";
const char *const kGroupInUse = "select Id from StyleDefine where Id = %1 and InUse = 1";
const char *const kValueExists = "select Id from AllStyle where ItemName = %1 and StyleId = %2";
const char *const kValueInUse = "select Id from AllStyle where Id = %1 and InUse = 1";
const char *const kDeleteBindings = "delete from PdtStyle where PdtCode = %1";
// This clears the bindings of every product listed in ProductDefine in one statement.
const char *const kDeleteBindingsOfTree =
    "delete from PdtStyle where PdtCode in (select PdtCode from ProductDefine)";
const char *const kInsertBindings = "insert into PdtStyle(PdtCode, StyleCode, StyleId) values";
const char *const kMarkGroup = "update StyleDefine set InUse = 1 where Id = %1";
const char *const kMarkValue = "update AllStyle set InUse = 1 where Id = %1";
// A name that stays as it is is not written again (no page of the map is
// touched by a sale of a known style).
const char *const kSaveStyleName =
    "insert into PdtStyleStringMap(PdtStyleString, PdtStyleStringName) values(?, ?)"
    " on conflict (PdtStyleString) do update set PdtStyleStringName = excluded.PdtStyleStringName"
    " where PdtStyleStringMap.PdtStyleStringName is distinct from excluded.PdtStyleStringName";
// Unlike kSaveStyleName, this keeps any name already stored for the string.
const char *const kSaveStyleNameIfMissing =
    "insert into PdtStyleStringMap(PdtStyleString, PdtStyleStringName) values(%1, %2)"
    " on conflict (PdtStyleString) do nothing";
// A part is matched whole: with a comma added at both ends of the style
// string, "%,3:%" finds group 3 and "%,3:12,%" its value 12, never group 13
// or value 120.
const char *const kNamesHolding =
    "select PdtStyleString, PdtStyleStringName from PdtStyleStringMap"
    " where (',' || PdtStyleString || ',') like %1";
// Gives the group of a value, so RenameValue can build the ",group:value," part to search for.
const char *const kGroupOfValue = "select StyleId from AllStyle where Id = %1";
// rebuildStyleNames loads every value name at once rather than one query per part.
const char *const kAllValues = "select Id, ItemName from AllStyle";
const char *const kStyleName =
    "select PdtStyleStringName from PdtStyleStringMap where PdtStyleString = %1";

// Bindings are inserted in chunks of this size: 600 rows make three statements of 250, 250 and
// 100.
constexpr int kRowsPerInsert = 250;

// The statement texts are ASCII; non-ASCII text reaches them only through arg().
QString sql(const char *text)
{
    return QString::fromLatin1(text);
}

// Reads StyleCode, Id and StyleName from three columns starting at first, the column order both
// group queries select.
StyleInfo readGroup(const DbRows &q, int first)
{
    StyleInfo s;
    s.StyleCode = q.value(first).toString();
    s.Id = q.value(first + 1).toInt();
    s.StyleName = q.value(first + 2).toString();
    return s;
}

// True when the query yields at least one row.
bool hasRow(DbRows q)
{
    return q.next();
}

// Empty and "0" style strings are never written to the name map.
bool isStoredStyleString(const QString &styleString)
{
    return !styleString.isEmpty() && styleString != QLatin1String("0");
}
} // namespace

QList<StyleInfo> PdtStyleDao::StylesOfProduct(const QString &code)
{
    // The code "0" returns every group in StyleDefine Id order instead of the groups bound to one
    // product.
    DbRows q = Select(code == QLatin1String("0") ? sql(kAllGroups)
                                                    : sql(kGroupsOfProduct).arg(SqlText::Quote(code)));
    QList<StyleInfo> list;
    while (q.next())
        list << readGroup(q, 0);
    return list;
}

QHash<QString, QList<StyleInfo>> PdtStyleDao::AllBindings(qsizetype expectedProducts)
{
    // Hands StyleBindings every group and the expected product count, feeds it each binding row in
    // PdtStyle.Id order, and returns the per-product lists it builds.
    StyleBindings bindings(StylesOfProduct(QStringLiteral("0")), expectedProducts);
    ForEachBinding([&](const QString &code, int groupId) { bindings.Add(code, groupId); });
    return bindings.Take();
}

void PdtStyleDao::ForEachBinding(const std::function<void(const QString &code, int groupId)> &take)
{
    DbRows q = Select(sql(kAllBindings));
    while (q.next()) {
        // The driver may deliver StyleId as Int or as a 64-bit integer; both are read as int.
        const QVariant groupId = q.value(1);
        take(q.value(0).toString(), groupId.metaType().id() == QMetaType::Int ? groupId.value<int>()
                                                                               : int(groupId.value<qlonglong>()));
    }
}

QList<StyleAttrInfo> PdtStyleDao::ValuesOfStyle(int groupId)
{
    DbRows q = Select(sql(kValuesOfGroup).arg(groupId));
    QList<StyleAttrInfo> list;
    while (q.next())
        list << StyleAttrInfo{q.value(0).toInt(), q.value(1).toString()};
    return list;
}

int PdtStyleDao::AddGroup(const QString &name)
{
    // The id -1 in the Operation stands for a row that does not exist yet.
    DbTransaction tx(m_db, Operation{QStringLiteral("新增款式组"), QStringLiteral("StyleDefine"), -1, name});
    // The new group gets an empty StyleCode and InUse 0, so GroupInUse is false until MarkInUse
    // marks it.
    const int id = int(InsertRowReturningId(QStringLiteral("StyleDefine"),
                                            {QStringLiteral("StyleCode"), QStringLiteral("StyleName"),
                                             QStringLiteral("InUse")},
                                            {QString(), name, 0}));
    tx.Commit();
    return id;
}

void PdtStyleDao::RenameGroup(int id, const QString &name)
{
    DbTransaction tx(m_db, Operation{QStringLiteral("修改款式组"), QStringLiteral("StyleDefine"), id,
                                     QStringLiteral("名称 → %1").arg(name)});
    // Renaming also clears StyleCode to an empty string.
    UpdateByKeyId(QStringLiteral("StyleDefine"), {QStringLiteral("StyleCode"), QStringLiteral("StyleName")},
                  {QString(), name}, QStringLiteral("Id"), id);
    // Runs before Commit, so the rebuilt names belong to the same transaction as the rename; ",5:"
    // matches every string holding group 5.
    rebuildStyleNames(QStringLiteral(",%1:").arg(id));
    tx.Commit();
}

int PdtStyleDao::GroupIdByName(const QString &name)
{
    DbRows q = Select(sql(kGroupIdByName).arg(SqlText::Quote(name)));
    // Gives -1 when no group has the name, and the lowest Id when several do.
    return q.next() ? q.value(0).toInt() : -1;
}

bool PdtStyleDao::GroupInUse(int id)
{
    return hasRow(Select(sql(kGroupInUse).arg(id)));
}

void PdtStyleDao::DeleteGroupWithValues(int id)
{
    DbTransaction tx(m_db, Operation{QStringLiteral("删除款式组"), QStringLiteral("StyleDefine"), id});
    // The group's values are deleted before the group itself; PdtStyle bindings are not touched
    // here.
    DeleteByKeyId(QStringLiteral("AllStyle"), QStringLiteral("StyleId"), id);
    DeleteByKeyId(QStringLiteral("StyleDefine"), QStringLiteral("Id"), id);
    tx.Commit();
}

int PdtStyleDao::AddValue(int groupId, const QString &name)
{
    DbTransaction tx(m_db, Operation{QStringLiteral("新增款式"), QStringLiteral("AllStyle"), -1, name});
    const int id = int(InsertRowReturningId(QStringLiteral("AllStyle"),
                                            {QStringLiteral("ItemName"), QStringLiteral("StyleId"),
                                             QStringLiteral("InUse")},
                                            {name, groupId, 0}));
    tx.Commit();
    return id;
}

void PdtStyleDao::RenameValue(int id, const QString &name)
{
    DbTransaction tx(m_db, Operation{QStringLiteral("修改款式"), QStringLiteral("AllStyle"), id,
                                     QStringLiteral("名称 → %1").arg(name)});
    UpdateByKeyId(QStringLiteral("AllStyle"), {QStringLiteral("ItemName")}, {name}, QStringLiteral("Id"), id);
    // Read after the update; when the value row no longer exists, no name is rebuilt.
    DbRows group = Select(sql(kGroupOfValue).arg(id));
    if (group.next())
        rebuildStyleNames(QStringLiteral(",%1:%2,").arg(group.value(0).toInt()).arg(id));
    tx.Commit();
}

void PdtStyleDao::rebuildStyleNames(const QString &heldPart)
{
    QList<QPair<QString, QString>> held;
    // The part is wrapped in % for LIKE: group 3, value 12 becomes "%,3:12,%".
    DbRows q = Select(sql(kNamesHolding).arg(SqlText::Quote(QLatin1Char('%') + heldPart + QLatin1Char('%'))));
    while (q.next())
        held.append({q.value(0).toString(), q.value(1).toString()});
    // No stored name contains the part, so the value names are not loaded.
    if (held.isEmpty())
        return;

    QHash<int, QString> valueNames;
    DbRows values = Select(sql(kAllValues));
    while (values.next())
        valueNames.insert(values.value(0).toInt(), values.value(1).toString());

    for (const auto &[styleString, storedName] : held) {
        const std::optional<QList<StyleTexts::StylePart>> parts = StyleTexts::StyleParts(styleString);
        // Style strings that StyleParts cannot read are left as stored.
        if (!parts)
            continue;
        // The same selection a movement screen books under this style string.
        StyleSelection selection;
        bool known = true;
        for (const StyleTexts::StylePart &part : *parts) {
            StyleChoice choice;
            choice.Group.Id = part.GroupId;
            if (part.ValueId != -1) {
                // One value missing from AllStyle makes the whole string unknown.
                known = known && valueNames.contains(part.ValueId);
                // Only the group id and the value's id and current name are filled in; that is all
                // StyleStringName is given to build from.
                choice.Value = StyleAttrInfo{part.ValueId, valueNames.value(part.ValueId)};
            }
            selection << choice;
        }
        // A value deleted since (never the case for a stocked one) leaves no name to rebuild from.
        const QString name = StyleTexts::StyleStringName(selection);
        // Writes only when every value was found and the name actually changed.
        if (known && name != storedName)
            SaveStyleName(styleString, name);
    }
}

bool PdtStyleDao::ValueExists(int groupId, const QString &name)
{
    // The quoted name fills %1 and the group id %2.
    return hasRow(Select(sql(kValueExists).arg(SqlText::Quote(name), QString::number(groupId))));
}

bool PdtStyleDao::ValueInUse(int id)
{
    return hasRow(Select(sql(kValueInUse).arg(id)));
}

void PdtStyleDao::DeleteValue(int id)
{
    DbTransaction tx(m_db, Operation{QStringLiteral("删除款式"), QStringLiteral("AllStyle"), id});
    DeleteByKeyId(QStringLiteral("AllStyle"), QStringLiteral("Id"), id);
    tx.Commit();
}

void PdtStyleDao::ReplaceBindings(const QString &code, const QList<StyleInfo> &styles)
{
    DbTransaction tx(m_db, Operation{QStringLiteral("保存商品款式"), QStringLiteral("PdtStyle"), -1,
                                     QStringLiteral("商品 %1").arg(code)});
    // Delete first, then insert: an empty styles list leaves the product with no bindings.
    ExecSql(sql(kDeleteBindings).arg(SqlText::Quote(code)));
    QList<QPair<QString, StyleInfo>> rows;
    for (const StyleInfo &s : styles)
        rows.append({code, s});
    insertBindings(rows);
    tx.Commit();
}

void PdtStyleDao::ReplaceBindingsOfTree(const QList<QPair<QString, StyleInfo>> &bindings)
{
    // Every product's bindings are replaced in the caller's transaction, since none is opened
    // here.
    ExecSql(sql(kDeleteBindingsOfTree));
    insertBindings(bindings);
}

void PdtStyleDao::insertBindings(const QList<QPair<QString, StyleInfo>> &bindings)
{
    // Steps through the list kRowsPerInsert at a time; an empty list runs no statement at all.
    for (qsizetype first = 0; first < bindings.size(); first += kRowsPerInsert) {
        QStringList values;
        for (qsizetype i = first; i < qMin(bindings.size(), first + kRowsPerInsert); ++i)
            values << QStringLiteral("(%1,%2,%3)")
                          .arg(SqlText::Quote(bindings[i].first), SqlText::Quote(bindings[i].second.StyleCode),
                               QString::number(bindings[i].second.Id));
        // One multi-row insert per chunk, with the product code, StyleCode and group Id of each
        // binding.
        ExecSql(sql(kInsertBindings) + values.join(QLatin1Char(',')));
    }
}

void PdtStyleDao::MarkInUse(const QList<int> &groupIds, const QList<int> &valueIds)
{
    // One UPDATE per id; ids already marked are set to 1 again.
    for (int id : groupIds)
        ExecSql(sql(kMarkGroup).arg(id));
    for (int id : valueIds)
        ExecSql(sql(kMarkValue).arg(id));
}

void PdtStyleDao::SaveStyleName(const QString &styleString, const QString &styleName)
{
    // Uses bound parameters; the upsert rewrites an existing row only when its name differs.
    if (isStoredStyleString(styleString))
        ExecBound(sql(kSaveStyleName), {styleString, styleName});
}

void PdtStyleDao::SaveStyleNameIfMissing(const QString &styleString, const QString &styleName)
{
    if (isStoredStyleString(styleString))
        ExecSql(sql(kSaveStyleNameIfMissing).arg(SqlText::Quote(styleString), SqlText::Quote(styleName)));
}

QString PdtStyleDao::StyleName(const QString &styleString)
{
    DbRows q = Select(sql(kStyleName).arg(SqlText::Quote(styleString)));
    // An empty QString when the map holds no entry for the string.
    return q.next() ? q.value(0).toString() : QString();
}
