/*
 * Checks that adding, changing and deleting clients and suppliers writes OperationLog rows under
 * the actor set beforehand. The Detail of an edit lists each changed field as old → new. The test
 * records the highest log Id, runs the register calls, then reads back only newer rows in Id
 * order. Each row is flattened to user|kind|table|record id|detail, so it can be compared as one
 * string.
 */
#include "OperationLog.h"
#include "PartiesFixture.h"

namespace {

class PartyLogTest : public PartiesTest
{
protected:
    // Puts the static actor back to id -1 with empty texts before the base teardown, so the actor
    // a test sets does not stay set for the next case.
    void TearDown() override
    {
        OperationLog::SetActor(-1, QString(), QString());
        PartiesTest::TearDown();
    }
};

QStringList loggedAfter(qint64 id)
{
    QStringList rows;
    DbRows q = BaseDao().Select(
        QStringLiteral("select UserName, Kind, RecordTable, RecordId, Detail from OperationLog where Id > %1 order by Id")
            .arg(id));
    while (q.next())
        rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toString(), q.value(4).toString()}
                    .join(QLatin1Char('|'));
    return rows;
}

qint64 lastLogId()
{
    DbRows q = BaseDao().Select(QStringLiteral("select max(Id) from OperationLog"));
    // On an empty log max(Id) is NULL, which toLongLong turns into 0, as does a missing row;
    // either way the mark is below any logged Id.
    return q.next() ? q.value(0).toLongLong() : 0;
}

TEST_P(PartyLogTest, RegisterEditsAreLoggedWithTheChangedFieldsBeforeAndAfter)
{
    OperationLog::SetActor(3, QStringLiteral("店长"), QStringLiteral("pc"));
    const qint64 mark = lastLogId();
    ClientInfo c;
    c.ClientName = QStringLiteral("张三");
    c.ClientType = 1;
    c.ClientLevel = 11;
    c.Phone = QStringLiteral("123");
    ClientDao dao;
    c.Id = dao.AddClient(c);
    c.Phone = QStringLiteral("456");
    c.Rem = QStringLiteral("老客户");
    dao.UpdateClient(c);
    const int supplier = addSupplier(QStringLiteral("李四"));
    dao.DeleteClient(c.Id);

    const QStringList rows = loggedAfter(mark);
    ASSERT_EQ(rows.size(), 4) << rows.join('\n').toStdString();
    const QString id = QString::number(c.Id);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("店长|新增客户|ClientInfo|") + id + '|')) << rows[0].toStdString();
    EXPECT_TRUE(rows[0].contains(QStringLiteral("ClientName:  → 张三"))) << rows[0].toStdString();
    // Only the two changed fields appear, in the order shown. An old Rem that was empty leaves
    // nothing before the arrow.
    EXPECT_EQ(rows[1], QStringLiteral("店长|修改客户|ClientInfo|%1|Phone: 123 → 456; Rem:  → 老客户").arg(id));
    EXPECT_TRUE(rows[2].startsWith(QStringLiteral("店长|新增供应商|SupplierInfo|%1|").arg(supplier))) << rows[2].toStdString();
    EXPECT_EQ(rows[3], QStringLiteral("店长|删除客户|ClientInfo|%1|").arg(id));
}

LUMORA_ENGINES(PartyLogTest);

} // namespace
