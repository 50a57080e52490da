/*
 * Checks the client and supplier entry rules of PartyChecks case by case, then the ClientDao and
 * SupplierDao round trips, query filters, delete guards and e-mail lists against the database
 * PartiesTest provides. A check returns the message of the first rule that fails, or an empty
 * string when all pass. Cases are therefore built to fail at one rule even when later fields are
 * also bad. Query results are read through rows() and names() as '|'-joined text, so the source
 * and level columns appear as their display names.
 */
#include "PartiesFixture.h"
#include "PartyChecks.h"

namespace {

// Rules are checked in the order name, phone, e-mail, MSN.
TEST(PartyChecksTest, ClientEntryRulesInOrder)
{
    const QString name = "客户名称不能为空,请重新输入!";
    const QString phone = "手机号码格式有误,请重新输入!";
    const QString email = "电子邮件格式有误,请重新输入!";
    const QString msn = "MSN格式有误,请重新输入!";
    struct Case
    {
        QString name, phone, email, msn;
        QString message;
    } cases[] = {
        {"张三", "", "", "", ""},
        {"0", "", "", "", name},
        {"   ", "bad", "bad", "bad", name},
        {"", "", "", "", name},
        {" 0 ", "", "", "", ""}, // only the exact text "0" means empty
        {"张三", "13800138000", "", "", ""},
        {"张三", "15912345678", "", "", ""},
        {"张三", "18912345678", "", "", ""},
        {"张三", "14712345678", "", "", ""},
        {"张三", "19912345678", "", "", ""},
        {"张三", "12800138000", "", "", phone},
        {"张三", "10800138000", "", "", phone},
        {"张三", "23800138000", "", "", phone},
        {"张三", "1380013800", "", "", phone},
        {"张三", "138001380000", "", "", phone},
        {"张三", "13800138000", "a@b@c.com", "bad", email},
        {"张三", "", "zhang@example.com", "", ""},
        {"张三", "", "zhang@example", "", email},
        {"张三", "", "zhang.san@example", "", email},
        {"张三", "", ".zhang@example.com", "", email},
        {"张三", "", "zhang@example.com.", "", email},
        {"张三", "", "@example.com", "", email},
        {"张三", "", "zhang@example.com@", "", email},
        {"张三", "", "   ", "   ", ""},
        {"张三", "", "", "zhang@hotmail.com", ""},
        {"张三", "", "", "zhang@hotmail", msn},
        {"张三", "", "", "zhang@@hotmail.com", msn},
    };
    // Name "0" and blank names count as empty, but " 0 " does not. A phone needs 11 digits
    // starting 13, 14, 15, 18 or 19. An e-mail or MSN needs one '@', a dotted domain and no
    // leading or trailing dot. Blank e-mail and MSN fields are accepted. For example, "   " with
    // all other fields bad fails on the name alone.
    for (const Case &c : cases) {
        ClientInfo info;
        info.ClientName = c.name;
        info.Phone = c.phone;
        info.EMail = c.email;
        info.MSN = c.msn;
        // An empty result means the entry passes every rule.
        EXPECT_EQ(PartyChecks::CheckClient(info), c.message)
            << qPrintable(c.name + "/" + c.phone + "/" + c.email + "/" + c.msn);
    }
}

// Rules run in the order name, landline, mobile, e-mail. A landline may contain hyphens between
// digits but may not start or end with one, so "-" alone fails. "12912345678" with a bad e-mail
// reports the mobile rule first.
TEST(PartyChecksTest, SupplierEntryRulesInOrder)
{
    const QString name = "供应商名称不能为空,请重新输入!";
    const QString phone = "固定电话格式有误,请重新输入!";
    const QString mobile = "手机号格式有误,请重新输入!";
    const QString email = "电子邮件格式有误,请重新输入!";
    struct Case
    {
        QString name, phone, mobile, email;
        QString message;
    } cases[] = {
        {"华南服装厂", "", "", "", ""},
        {"0", "-1", "1", "x", name},
        {"  ", "", "", "", name},
        {"华南服装厂", "020-87654321", "", "", ""},
        {"华南服装厂", "0755-1234-5678", "", "", ""},
        {"华南服装厂", "-87654321", "", "", phone},
        {"华南服装厂", "87654321-", "", "", phone},
        {"华南服装厂", "-", "", "", phone},
        {"华南服装厂", "", "13912345678", "", ""},
        {"华南服装厂", "", "12912345678", "x", mobile},
        {"华南服装厂", "", "1391234567", "", mobile},
        {"华南服装厂", "", "", "sales@factory.cn", ""},
        {"华南服装厂", "", "", "sales@factory", email},
    };
    for (const Case &c : cases) {
        SupplierInfo info;
        info.SupplierName = c.name;
        info.Phone = c.phone;
        info.MobilePhone = c.mobile;
        info.EMail = c.email;
        EXPECT_EQ(PartyChecks::CheckSupplier(info), c.message)
            << qPrintable(c.name + "/" + c.phone + "/" + c.mobile + "/" + c.email);
    }
}

// An empty subclass gives this parameterized suite its own name for instantiation.
class PartiesCoreTest : public PartiesTest
{
};

TEST_P(PartiesCoreTest, ClientFieldsAreStoredAndShownUnchanged)
{
    ClientInfo c;
    // Quote, percent, backslash and SQL comment dashes in the name check that the text is stored
    // as data and not as query syntax.
    c.ClientName = "O'Brien 100% \\ -- 张";
    c.ClientType = 3;
    c.Phone = "13800138000";
    c.EMail = "o'brien@example.com";
    c.QQ = "12345";
    c.MSN = "ob@hotmail.com";
    c.WangWang = "旺'旺";
    c.ClientLevel = 13;
    c.Addr = "广州市'天河区' %_";
    c.Rem = "第一行\n第二行 '); drop table ClientInfo; --";
    ClientDao dao;
    c.Id = dao.AddClient(c);
    // Source 3 and level 13 appear as their names from the code table, and the row ends with the
    // Id.
    const QString shown = "O'Brien 100% \\ -- 张|实体店|13800138000|o'brien@example.com|12345|ob@hotmail.com|旺'旺|"
                          "金牌客户|广州市'天河区' %_|第一行\n第二行 '); drop table ClientInfo; --|"
                          + QString::number(c.Id);
    // Name "0" and -1 for source and level select every client.
    EXPECT_EQ(rows(ClientDao::GetClientQuerySql("0", -1, -1)), QStringList({shown}));

    c.ClientName = "O'Neil";
    c.ClientType = 1;
    c.ClientLevel = 11;
    // An emptied remark shows as nothing between two separators in the expected row.
    c.Rem = "";
    dao.UpdateClient(c);
    // A second client checks that the delete removes only one row.
    const int other = addClient("别人");
    // The partial name "O'N" with its quote matches the renamed client, and not the other.
    EXPECT_EQ(rows(ClientDao::GetClientQuerySql("O'N", -1, -1)),
              QStringList({"O'Neil|淘宝网|13800138000|o'brien@example.com|12345|ob@hotmail.com|旺'旺|普通客户|"
                           "广州市'天河区' %_||" + QString::number(c.Id)}));

    dao.DeleteClient(c.Id);
    EXPECT_EQ(names(ClientDao::GetClientQuerySql("0", -1, -1)), QStringList({"别人"}));
    const QList<ClientInfo> list = dao.GetClientList();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.first().Id, other);
    EXPECT_EQ(list.first().ClientName, "别人");
    // A client added without an e-mail reads back an empty string.
    EXPECT_EQ(list.first().EMail, "");
}

TEST_P(PartiesCoreTest, SupplierFieldsAreStoredAndShownUnchanged)
{
    SupplierInfo s;
    s.SupplierName = "华南'服装厂' 50%";
    s.Addr = "深圳 \\ 宝安";
    s.SupplierType = 2;
    s.SupplierLevel = 17;
    s.Phone = "0755-12345678";
    s.MobilePhone = "13912345678";
    s.EMail = "sales@factory.cn";
    s.QQ = "888";
    s.WangWang = "ww";
    s.Rem = "备注'";
    SupplierDao dao;
    s.Id = dao.AddSupplier(s);
    EXPECT_EQ(rows(SupplierDao::GetSupplierQuerySql("0", -1, -1)),
              QStringList({"华南'服装厂' 50%|深圳 \\ 宝安|拍拍网|优质供应商|0755-12345678|13912345678|sales@factory.cn|"
                           "888|ww|备注'|" + QString::number(s.Id)}));
    s.SupplierLevel = 18;
    s.Addr = "东莞";
    dao.UpdateSupplier(s);
    // Section 1 to 3 holds the address, source and level columns; level 18 now shows its own name.
    EXPECT_EQ(rows(SupplierDao::GetSupplierQuerySql("0", -1, -1)).first().section('|', 1, 3), "东莞|拍拍网|战略供应商");
    dao.DeleteSupplier(s.Id);
    EXPECT_TRUE(dao.GetSupplierList().isEmpty());
}

TEST_P(PartiesCoreTest, ClientFiltersCombine)
{
    addClient("张三", 1, 11);
    addClient("张三丰", 2, 12);
    addClient("李四", 1, 12);
    addClient("O'Brien", 3, 13);
    addClient("acme 100%", 3, 11);
    addClient("acme 1000", 3, 11);
    addClient("a_b", 4, 14);
    addClient("axb", 4, 14);
    addClient("back\\slash", 5, 11);
    // A client whose source has no code row is expected to be missing from every query below.
    addClient("失联来源", 99, 11); // its source is not in the code table
    struct Case
    {
        QString name;
        int source, level;
        QStringList expected;
    } cases[] = {
        {"0", -1, -1, {"张三", "张三丰", "李四", "O'Brien", "acme 100%", "acme 1000", "a_b", "axb", "back\\slash"}},
        {"   ", -1, 12, {"张三丰", "李四"}},
        {"  张三 ", -1, -1, {"张三", "张三丰"}},
        {"张", 1, -1, {"张三"}},
        {"张", -1, 12, {"张三丰"}},
        {"张", 2, 11, {}},
        {"o'b", -1, -1, {"O'Brien"}},
        {"ACME", 3, 11, {"acme 100%", "acme 1000"}},
        {"100%", -1, -1, {"acme 100%"}},
        {"_", -1, -1, {"a_b"}},
        {"\\", -1, -1, {"back\\slash"}},
        {"失联", -1, -1, {}},
        {"-1", -1, -1, {}},
    };
    // A blank name means no filter, and the name is trimmed. Matching ignores ASCII case, and '%',
    // '_' and '\' match only themselves. For example, "100%" finds only "acme 100%" and "_" finds
    // only "a_b". "-1" is an ordinary name, and nothing is called that.
    for (const Case &c : cases)
        EXPECT_EQ(names(ClientDao::GetClientQuerySql(c.name, c.source, c.level)), c.expected)
            << qPrintable(c.name) << " " << c.source << " " << c.level;
}

TEST_P(PartiesCoreTest, SupplierFiltersCombine)
{
    addSupplier("华南服装厂", 1, 15);
    addSupplier("华北服装厂", 2, 16);
    addSupplier("Delta's Fabrics", 2, 17);
    addSupplier("北方鞋业", 1, 16);
    struct Case
    {
        QString name;
        int source, level;
        QStringList expected;
    } cases[] = {
        {"", -1, 16, {"华北服装厂", "北方鞋业"}},
        {"服装", -1, -1, {"华南服装厂", "华北服装厂"}},
        {"服装", 2, -1, {"华北服装厂"}},
        {"delta'S", 2, 17, {"Delta's Fabrics"}},
        {"北", 1, 16, {"北方鞋业"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(names(SupplierDao::GetSupplierQuerySql(c.name, c.source, c.level)), c.expected)
            << qPrintable(c.name);
}

TEST_P(PartiesCoreTest, APartyNamedByAnyRecordCannotBeDeleted)
{
    struct Case
    {
        QString table;
        QString column;
        bool client;
    } cases[] = {
        {"PdtDecRecord", "ClientId", true},      {"ClientPdtReturn", "ClientId", true},
        {"OtherIncome", "ClientId", true},       {"PdtIncRecord", "SupplierId", false},
        {"SupplierPdtReturn", "SupplierId", false}, {"OtherIncome", "SupplierId", false},
    };
    // For each table, one party gets a linking row and a second party gets none. The first must be
    // refused deletion and the second allowed.
    for (const Case &c : cases) {
        const int named = c.client ? addClient("named") : addSupplier("named");
        const int free = c.client ? addClient("free") : addSupplier("free");
        BaseDao dao;
        // Only the party column is filled; the guard needs nothing else from the row.
        dao.InsertRow(c.table, {c.column}, {named});
        ClientDao clients;
        SupplierDao suppliers;
        auto canDelete = [&](int id) {
            return c.client ? clients.ClientCanBeDeleted(id) : suppliers.SupplierCanBeDeleted(id);
        };
        EXPECT_FALSE(canDelete(named)) << qPrintable(c.table);
        EXPECT_TRUE(canDelete(free)) << qPrintable(c.table);
        // Empties the table so the next case starts with no linking rows; the parties added
        // earlier stay, but later cases use new Ids.
        dao.ExecSql("delete from " + c.table);
    }
}

// The lists are in Id order, one entry per party, including empty and NULL addresses. They also
// include clients the window hides because their source has no code row.
TEST_P(PartiesCoreTest, AllAddressesInIdOrderEmptyOnesIncluded)
{
    addClient("a", 1, 11, "a@example.com");
    addClient("b", 1, 11, "");
    addClient("c", 99, 11, "c@example.com"); // listed in the mail although not in the window
    BaseDao dao;
    // InsertRow skips AddClient, so EMail stays NULL; it must read back as "".
    dao.InsertRow("ClientInfo", {"ClientName", "ClientType", "ClientLevel"}, {"d", 1, 11}); // EMail null
    ClientDao clients;
    EXPECT_EQ(clients.GetClientEmails(), QStringList({"a@example.com", "", "c@example.com", ""}));

    addSupplier("s1", 1, 15, "s1@example.com");
    addSupplier("s2", 1, 15, "");
    SupplierDao suppliers;
    EXPECT_EQ(suppliers.GetSupplierEmails(), QStringList({"s1@example.com", ""}));
}

LUMORA_ENGINES(PartiesCoreTest);

} // namespace
