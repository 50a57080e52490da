/*
 * Exercises ProductTree, which loads the ProductDefine table into a node tree, edits it in memory
 * and writes it back with the style bindings in PdtStyle. It runs once per fixture parameter, and
 * that parameter selects the TestDatabase. Each test stores rows or adds nodes, calls LoadTree,
 * edits with AddChildNode, UpdateNode, RemoveNode or the moves, then calls SaveTree. It then
 * checks the table through the fixture's rows and scalar helpers or through a freshly loaded tree.
 * BaseDao::SetStatementHook is process-wide state used here to inject failures or count
 * statements, so every test that sets it clears it again.
 */
#include "CatalogueFixture.h"
#include "DbError.h"
#include "PdtStyleDao.h"
#include "ProductDefineDao.h"

#include <QRandomGenerator>
#include <functional>

namespace {

class ProductTreeTest : public CatalogueTest
{
protected:
    // Adds under `parent` (null: the root) with the proposed code.
    ProductTreeNode *add(ProductTree &tree, ProductTreeNode *parent, bool category, const QList<StyleInfo> &styles = {})
    {
        // Passing true asks for a code under `parent` rather than beside it. For example, under
        // P0102 after two children the answer is P010203.
        const QString code = tree.NewNodeCode(parent, true);
        // Name and full name both carry the code, so a stored row can be checked against its code.
        // The remark stays empty.
        return tree.AddChildNode(parent, "名" + code, "名" + code, code, QString(), category, styles);
    }

    QStringList storedTree()
    {
        // Each string is one row with its columns joined by '|'. Ordering by PdtCode keeps the
        // list comparable across saves that hand out new Ids.
        return rows("select PdtCode, ParentCode, PdtIndex, PdtCodeInt, SortFlg, Pdt_Name, Pdt_FullName, Rem, WebId"
                    " from ProductDefine order by PdtCode");
    }
};

TEST(ProductTreeCodes, TwoDigitSerial)
{
    // The serial is padded to at least two digits and never cut: 100 and 123 keep all three.
    const std::pair<int, const char *> cases[] = {{1, "01"}, {9, "09"}, {10, "10"}, {99, "99"}, {100, "100"}, {123, "123"}};
    for (const auto &[n, text] : cases)
        EXPECT_EQ(ProductTree::TwoDigitSerial(n), text) << n;
}

TEST_P(ProductTreeTest, ProposedCodesBesideAndUnderNodes)
{
    ProductTree tree;
    tree.LoadTree();
    // The root itself has code "P", so the first top code is "P" plus serial 01. A sibling asked
    // for beside the root comes back as "0".
    EXPECT_EQ(tree.NewNodeCode(nullptr, true), "P01");
    EXPECT_EQ(tree.NewNodeCode(tree.RootNode(), false), "0");

    QStringList tops;
    ProductTreeNode *first = nullptr;
    for (int i = 1; i <= 100; ++i) {
        ProductTreeNode *n = add(tree, nullptr, true);
        tops << n->Info.PdtCode;
        if (i == 1)
            first = n;
    }
    EXPECT_EQ(tops[0], "P01");
    EXPECT_EQ(tops[8], "P09");
    EXPECT_EQ(tops[9], "P10");
    EXPECT_EQ(tops[99], "P100");
    // The count is the highest top serial, not the number of children.
    EXPECT_EQ(tree.MaxTopCodeInt(), 100);
    // A code beside `first` is the next free top serial, 101, not first's serial plus one.
    EXPECT_EQ(tree.NewNodeCode(first, false), "P101");

    QStringList children;
    for (int i = 1; i <= 100; ++i)
        children << add(tree, first, true)->Info.PdtCode;
    EXPECT_EQ(children[0], "P0101");
    EXPECT_EQ(children[9], "P0110");
    // The child serial is appended to the parent's code: P01 plus "100".
    EXPECT_EQ(children[99], "P01100");
    ProductTreeNode *second = find(tree.RootNode(), "P0102");
    add(tree, second, false);
    add(tree, second, false);
    ProductTreeNode *third = add(tree, second, false);
    EXPECT_EQ(third->Info.PdtCode, "P010203");
    EXPECT_EQ(third->Info.ParentCode, "P0102");
    // PdtCodeInt is the serial within the parent, and PdtIndex is the 1-based position among
    // siblings. Both are 3 for the third child.
    EXPECT_EQ(third->Info.PdtCodeInt, 3);
    EXPECT_EQ(third->Info.PdtIndex, 3);
    // New nodes get WebId "-999" until something else sets it.
    EXPECT_EQ(third->Info.WebId, "-999");
    EXPECT_EQ(tree.NewNodeCode(third, false), "P010204");
    // Asked for a child of `third`, the code is its own code plus 01.
    EXPECT_EQ(tree.NewNodeCode(third, true), "P01020301");
}

TEST_P(ProductTreeTest, StoredSerialsDecideTheNextCode)
{
    storeNode("P01", "P", true, 1, 1);
    storeNode("P02", "P", true, 2, 2);
    storeNode("P05", "P", true, 5, 3);
    storeNode("P06", "P", true, 6, 4); // a child-less category beside them
    ProductTree tree;
    tree.LoadTree();
    ProductTreeNode *p06 = find(tree.RootNode(), "P06");
    tree.RemoveNode(p06);
    // Removing P06 in memory does not lower the maximum, so 6 still counts and P07 is proposed.
    EXPECT_EQ(tree.MaxTopCodeInt(), 6);
    EXPECT_EQ(tree.NewNodeCode(nullptr, true), "P07");
    ASSERT_EQ(tree.SaveTree(), ProductTree::SaveResult::Saved);

    // After a reload the highest number of a deleted node is free again; a
    // lower one is not reused.
    tree.LoadTree();
    // After the save and reload, the maximum comes from the stored rows. P06 is gone, so it drops
    // to 5.
    EXPECT_EQ(tree.MaxTopCodeInt(), 5);
    EXPECT_EQ(tree.NewNodeCode(nullptr, true), "P06");
    ProductTreeNode *p05 = find(tree.RootNode(), "P05");
    EXPECT_EQ(tree.NewNodeCode(p05, true), "P0501");
    tree.RemoveNode(find(tree.RootNode(), "P02"));
    // Removing a lower node changes nothing: the proposal still follows the maximum, 5, and P02 is
    // not handed out again.
    EXPECT_EQ(tree.NewNodeCode(nullptr, true), "P06");
}

TEST_P(ProductTreeTest, ProposalsSkipCodesTakenInMemoryOrInTheTable)
{
    ProductTree tree;
    tree.LoadTree();
    // A hand-typed code in the form of the next serial.
    tree.AddChildNode(nullptr, "甲", "甲", "P02", QString(), true, {});
    // The hand-typed P02 raises the in-memory maximum to 2, so the proposal moves on to P03.
    EXPECT_EQ(tree.NewNodeCode(nullptr, true), "P03");
    ProductTreeNode *skipped = tree.AddChildNode(nullptr, "乙", "乙", "P03", QString(), true, {});
    // A hand-typed code in the serial form gets its serial, 3, just as a proposed one would.
    EXPECT_EQ(skipped->Info.PdtCodeInt, 3);
    EXPECT_EQ(tree.NewNodeCode(nullptr, true), "P04");
    ASSERT_EQ(tree.SaveTree(), ProductTree::SaveResult::Saved);

    // Emptied in memory, the table still holds P02 and P03 until the save.
    tree.RemoveNode(find(tree.RootNode(), "P02"));
    tree.RemoveNode(find(tree.RootNode(), "P03"));
    // With nothing left in memory the proposal restarts at P01, which the table does not hold.
    EXPECT_EQ(tree.NewNodeCode(nullptr, true), "P01");
    tree.AddChildNode(nullptr, "丙", "丙", "P01", QString(), true, {});
    // The proposal starts after the in-memory maximum, 1, then steps past P02 and P03, which the
    // table still holds, and lands on P04.
    EXPECT_EQ(tree.NewNodeCode(nullptr, true), "P04");
}

TEST_P(ProductTreeTest, CodeInUseLooksAtTheTreeAndTheTable)
{
    storeNode("P01", "P", true, 1, 1);
    storeNode("P0101", "P01", false, 1, 1);
    ProductTree tree;
    tree.LoadTree();
    ProductTreeNode *product = find(tree.RootNode(), "P0101");
    ProductTreeNode *unsaved = tree.AddChildNode(nullptr, "新", "新", "X7", QString(), false, {});

    // The second argument names the node asking, and its own current code never counts against it.
    EXPECT_FALSE(tree.CodeInUse("P0101", product)); // its own code
    EXPECT_TRUE(tree.CodeInUse("P0101", nullptr));
    EXPECT_TRUE(tree.CodeInUse("P01", product));
    EXPECT_TRUE(tree.CodeInUse("X7", nullptr));      // another unsaved node
    EXPECT_TRUE(tree.CodeInUse("X7", product));
    EXPECT_FALSE(tree.CodeInUse("X7", unsaved));
    EXPECT_TRUE(tree.CodeInUse("P", nullptr));       // the root's code
    EXPECT_FALSE(tree.CodeInUse("P02", nullptr));

    // A stored code stays taken until the tree is saved without it.
    tree.UpdateNode(product, "改", "改", "P0199", QString(), {});
    EXPECT_TRUE(tree.CodeInUse("P0101", unsaved));
    // The node whose stored row holds P0101 may take that code back.
    EXPECT_FALSE(tree.CodeInUse("P0101", product));
}

TEST_P(ProductTreeTest, MovesSwapNeighboursAndTheSaveNumbersPositions)
{
    ProductTree tree;
    tree.LoadTree();
    ProductTreeNode *a = add(tree, nullptr, false);
    ProductTreeNode *b = add(tree, nullptr, false);
    ProductTreeNode *c = add(tree, nullptr, false);
    // Moves at either end return false and change nothing, and the root cannot move at all.
    EXPECT_FALSE(tree.MoveNodeUp(a));
    EXPECT_FALSE(tree.MoveNodeDown(c));
    EXPECT_FALSE(tree.MoveNodeUp(tree.RootNode()));
    EXPECT_EQ(shape(tree.RootNode()), "P01,P02,P03");

    EXPECT_TRUE(tree.MoveNodeUp(c));
    EXPECT_EQ(shape(tree.RootNode()), "P01,P03,P02");
    // A move swaps the two neighbours' PdtIndex values at once: c takes 2 and b takes 3.
    EXPECT_EQ(c->Info.PdtIndex, 2);
    EXPECT_EQ(b->Info.PdtIndex, 3);
    EXPECT_TRUE(tree.MoveNodeDown(a));
    EXPECT_EQ(shape(tree.RootNode()), "P03,P01,P02");

    // After a deletion the indexes no longer match the positions; the save
    // stores the positions shown.
    tree.RemoveNode(c);
    ASSERT_EQ(tree.SaveTree(), ProductTree::SaveResult::Saved);
    // c was removed from position 1, so a and b sit at positions 1 and 2 and are stored with those
    // indexes.
    EXPECT_EQ(rows("select PdtCode, PdtIndex from ProductDefine order by PdtIndex"), QStringList({"P01|1", "P02|2"}));
    ProductTree reloaded;
    reloaded.LoadTree();
    EXPECT_EQ(shape(reloaded.RootNode()), "P01,P02");
}

TEST_P(ProductTreeTest, SaveWritesNodesAndBindingsAndNewIds)
{
    PdtStyleDao styles;
    const StyleInfo colour{"", "颜色", styles.AddGroup("颜色")};
    const StyleInfo size{"", "尺码", styles.AddGroup("尺码")};
    ProductTree tree;
    tree.LoadTree();
    ProductTreeNode *clothes = add(tree, nullptr, true);
    // Styles are bound in the order given. size comes first here, and the binding rows follow that
    // order by Id.
    ProductTreeNode *shirt = add(tree, clothes, false, {size, colour});
    add(tree, clothes, false, {colour});
    ProductTreeNode *gone = add(tree, nullptr, false, {size});
    ASSERT_EQ(tree.SaveTree(), ProductTree::SaveResult::Saved);

    // SortFlg is 1 for a category and 0 for a product, Rem is empty and WebId stays -999. P0102 is
    // stored with index and serial 2.
    EXPECT_EQ(storedTree(), QStringList({"P01|P|1|1|1|名P01|名P01||-999", "P0101|P01|1|1|0|名P0101|名P0101||-999",
                                         "P0102|P01|2|2|0|名P0102|名P0102||-999", "P02|P|2|2|0|名P02|名P02||-999"}));
    EXPECT_EQ(rows("select PdtCode, StyleId from PdtStyle order by Id"),
              QStringList({QStringLiteral("P0101|%1").arg(size.Id), QStringLiteral("P0101|%1").arg(colour.Id),
                           QStringLiteral("P0102|%1").arg(colour.Id), QStringLiteral("P02|%1").arg(size.Id)}));
    const QStringList firstIds = rows("select Id from ProductDefine order by Id");
    // After the save, each node's Info.Id holds the Id of the row just written.
    EXPECT_EQ(QString::number(shirt->Info.Id), scalar("select Id from ProductDefine where PdtCode = 'P0101'"));

    // The next save replaces every Id; the bindings follow the codes.
    tree.UpdateNode(shirt, "衬衫", "衬衫", "P0101", "", {colour});
    tree.RemoveNode(gone);
    ASSERT_EQ(tree.SaveTree(), ProductTree::SaveResult::Saved);
    const QStringList secondIds = rows("select Id from ProductDefine order by Id");
    // Three rows remain once `gone` is removed, and none of them reuses an Id from the first save.
    EXPECT_EQ(secondIds.size(), 3);
    for (const QString &id : secondIds)
        EXPECT_FALSE(firstIds.contains(id)) << id.toStdString();
    // The binding of the removed P02 keeps its older row and so sorts first. The saved nodes'
    // bindings are written anew, with higher Ids.
    EXPECT_EQ(rows("select PdtCode, StyleId from PdtStyle order by Id"),
              QStringList({QStringLiteral("P02|%1").arg(size.Id), QStringLiteral("P0101|%1").arg(colour.Id),
                           QStringLiteral("P0102|%1").arg(colour.Id)}));

    ProductTree reloaded;
    reloaded.LoadTree();
    EXPECT_EQ(shape(reloaded.RootNode()), "P01[P0101,P0102]");
    // Only the binding given in the last update comes back after a reload.
    EXPECT_EQ(find(reloaded.RootNode(), "P0101")->Info.Styles, QList<StyleInfo>({colour}));
    EXPECT_EQ(find(reloaded.RootNode(), "P0101")->Info.Pdt_Name, "衬衫");

    // Deleting every node and saving leaves the table empty.
    reloaded.RemoveNode(find(reloaded.RootNode(), "P01"));
    ASSERT_EQ(reloaded.SaveTree(), ProductTree::SaveResult::Saved);
    // An empty tree saves as an empty table rather than leaving the old rows.
    EXPECT_EQ(scalar("select count(*) from ProductDefine"), "0");
}

TEST_P(ProductTreeTest, AwkwardNamesSurviveASaveUnchanged)
{
    // Quotes, a backslash, full-width punctuation, SQL comment and quote patterns, and Qt %n
    // placeholders must each come back unchanged in name, full name and remark.
    const QString names[] = {QStringLiteral("O'Neil's 衬衫"), QStringLiteral("“新款”，（春季）；100%：\\"),
                             QStringLiteral("a -- b ' or '1'='1"), QStringLiteral("%1 %2")};
    ProductTree tree;
    tree.LoadTree();
    for (const QString &name : names)
        tree.AddChildNode(nullptr, name, name, tree.NewNodeCode(nullptr, true), name + "备注", false, {});
    // A full name of its own (nodes stored by other means may have one).
    tree.AddChildNode(nullptr, "短名", "很长的'全名'", "P05", "", false, {});
    ASSERT_EQ(tree.SaveTree(), ProductTree::SaveResult::Saved);
    ProductTree reloaded;
    reloaded.LoadTree();
    // The five nodes come back in the order they were added.
    ASSERT_EQ(reloaded.RootNode()->ChildCount(), 5);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(reloaded.RootNode()->Child(i)->Info.Pdt_Name, names[i]);
        EXPECT_EQ(reloaded.RootNode()->Child(i)->Info.Pdt_FullName, names[i]);
        EXPECT_EQ(reloaded.RootNode()->Child(i)->Info.Rem, names[i] + "备注");
    }
    EXPECT_EQ(reloaded.RootNode()->Child(4)->Info.Pdt_Name, "短名");
    EXPECT_EQ(reloaded.RootNode()->Child(4)->Info.Pdt_FullName, "很长的'全名'");
}

TEST_P(ProductTreeTest, AFailedSaveLeavesTheTableAsItWas)
{
    PdtStyleDao styles;
    const StyleInfo colour{"", "颜色", styles.AddGroup("颜色")};
    ProductTree tree;
    tree.LoadTree();
    ProductTreeNode *cat = add(tree, nullptr, true);
    add(tree, cat, false, {colour});
    ASSERT_EQ(tree.SaveTree(), ProductTree::SaveResult::Saved);
    const QStringList before = rows("select * from ProductDefine order by Id");
    const QStringList bindingsBefore = rows("select * from PdtStyle order by Id");

    add(tree, cat, false, {colour});
    // The hook throws only once the save reaches the binding inserts. The ProductDefine writes
    // come earlier, so the unchanged rows show that those writes are undone as well.
    BaseDao::SetStatementHook([](const QString &sql) {
        if (sql.startsWith("insert into PdtStyle"))
            throw DbError("disk full", sql);
    });
    // A statement failure escapes SaveTree as a DbError rather than as one of the SaveResult
    // values.
    EXPECT_THROW(tree.SaveTree(), DbError);
    // The hook is cleared before the table is read back and before the retry, so neither is hit by
    // the injected failure.
    BaseDao::SetStatementHook({});
    EXPECT_EQ(rows("select * from ProductDefine order by Id"), before);
    EXPECT_EQ(rows("select * from PdtStyle order by Id"), bindingsBefore);

    // Nothing of the failed attempt sticks: the same tree saves afterwards.
    EXPECT_EQ(tree.SaveTree(), ProductTree::SaveResult::Saved);
    // Three rows: the category and both products, including the one added after the first save.
    EXPECT_EQ(scalar("select count(*) from ProductDefine"), "3");
}

TEST_P(ProductTreeTest, ANewCategoryCodeKeepsItsChildren)
{
    ProductTree tree;
    tree.LoadTree();
    ProductTreeNode *cat = add(tree, nullptr, true);
    ProductTreeNode *sub = add(tree, cat, true);
    add(tree, sub, false);
    add(tree, cat, false);
    ASSERT_EQ(tree.SaveTree(), ProductTree::SaveResult::Saved);

    tree.UpdateNode(cat, "服装", "服装", "C1", "", {});
    tree.UpdateNode(sub, "上衣", "上衣", "C11", "", {});
    ASSERT_EQ(tree.SaveTree(), ProductTree::SaveResult::Saved);
    ProductTree reloaded;
    reloaded.LoadTree();
    // The children keep their own codes, P010101 and P0102, while their parent links follow the
    // renamed categories.
    EXPECT_EQ(shape(reloaded.RootNode()), "C1[C11[P010101],P0102]");
    // New children of a renamed category take its new code.
    EXPECT_EQ(reloaded.NewNodeCode(find(reloaded.RootNode(), "C1"), true), "C103");
}

// Checked when edited, booked from another computer before the save: the
// save refuses, so no stock or movement is left pointing at a lost code.
TEST_P(ProductTreeTest, StockBookedMeanwhileStopsTheSave)
{
    // A booking that starts with "sale:" is written as a PdtDecRecord row for the code after the
    // prefix. Any other booking becomes stock through addStock.
    const struct
    {
        const char *what;
        std::function<void(ProductTree &)> edit;
        const char *booked;
    } cases[] = {
        {"renamed", [](ProductTree &t) { t.UpdateNode(find(t.RootNode(), "P01"), "甲", "甲", "X01", "", {}); }, "P01"},
        {"deleted", [](ProductTree &t) { t.RemoveNode(find(t.RootNode(), "P02")); }, "P02"},
        {"renamed, with a sale only", [](ProductTree &t) { t.UpdateNode(find(t.RootNode(), "P02"), "乙", "乙", "X02", "", {}); },
         "sale:P02"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts on a fresh database, so a booking from one case cannot block the next.
        m_db = std::make_unique<TestDatabase>(GetParam());
        storeNode("P01", "P", false, 1, 1);
        storeNode("P02", "P", false, 2, 2);
        ProductTree tree;
        tree.LoadTree();
        c.edit(tree);
        const QString booked = QString::fromLatin1(c.booked);
        if (booked.startsWith("sale:"))
            BaseDao().InsertRow("PdtDecRecord", {"DecDate", "PdtCode", "PdtStyleString", "PdtCount"},
                                {QDate(2024, 5, 1), booked.mid(5), "", 1.0});
        else
            addStock(booked);
        const QStringList before = storedTree();
        // The save reports CodeInUse and writes nothing, which the unchanged stored tree confirms.
        EXPECT_EQ(tree.SaveTree(), ProductTree::SaveResult::CodeInUse);
        EXPECT_EQ(storedTree(), before);
    }
    // Without such a booking the same edits save.
    m_db = std::make_unique<TestDatabase>(GetParam());
    storeNode("P01", "P", false, 1, 1);
    storeNode("P02", "P", false, 2, 2);
    ProductTree tree;
    tree.LoadTree();
    cases[0].edit(tree);
    cases[1].edit(tree);
    EXPECT_EQ(tree.SaveTree(), ProductTree::SaveResult::Saved);
    // The rename of P01 and the deletion of P02 both go through, leaving the single row X01.
    EXPECT_EQ(storedTree().size(), 1);
}

// A row the tree could not place (its parent is gone) was never shown, so it
// cannot stop the saves of everything else, stock or not.
TEST_P(ProductTreeTest, AStockedRowUnderAMissingParentDoesNotBlockSaves)
{
    storeNode("P01", "P", false, 1, 1);
    // The stocked row points at P09, which does not exist, so the loaded tree shows only P01.
    storeNode("P0901", "P09", false, 1, 1);
    addStock("P0901");
    ProductTree tree;
    tree.LoadTree();
    EXPECT_EQ(shape(tree.RootNode()), "P01");
    EXPECT_EQ(tree.SaveTree(), ProductTree::SaveResult::Saved);
}

TEST_P(ProductTreeTest, StockedOrMovedProductsKeepTheirCode)
{
    for (const char *code : {"P01", "P02", "P03", "P04"})
        storeNode(code, "P", false, QString(code).right(1).toInt(), 1);
    storeNode("P05", "P", true, 5, 1);
    addStock("P01");
    BaseDao().InsertRow("PdtDecRecord", {"DecDate", "PdtCode", "PdtStyleString", "PdtCount"},
                        {QDate(2024, 5, 1), "P02", "", 1.0});
    BaseDao().InsertRow("PdtChange", {"ChangeDate", "PdtCode", "PdtStyleString", "PdtCount"},
                        {QDate(2024, 5, 1), "P03", "", -1.0});
    ProductTree tree;
    tree.LoadTree();
    // Stock (PdtCount), a sale record (PdtDecRecord) and a change record (PdtChange) each fix a
    // product's code. An untouched product, a category and the root stay free.
    EXPECT_TRUE(tree.CodeFixed(find(tree.RootNode(), "P01")));
    EXPECT_TRUE(tree.CodeFixed(find(tree.RootNode(), "P02")));
    EXPECT_TRUE(tree.CodeFixed(find(tree.RootNode(), "P03")));
    EXPECT_FALSE(tree.CodeFixed(find(tree.RootNode(), "P04")));
    EXPECT_FALSE(tree.CodeFixed(find(tree.RootNode(), "P05")));
    EXPECT_FALSE(tree.CodeFixed(tree.RootNode()));
}

TEST_P(ProductTreeTest, StockIsLookedForInTheRealSubtree)
{
    ProductTree tree;
    tree.LoadTree();
    ProductTreeNode *p1 = tree.AddChildNode(nullptr, "一", "一", "P1", "", true, {});
    ProductTreeNode *p10 = tree.AddChildNode(nullptr, "十", "十", "P10", "", true, {});
    ProductTreeNode *sub = tree.AddChildNode(p10, "子", "子", "P1001", "", true, {});
    ProductTreeNode *product = tree.AddChildNode(sub, "品", "品", "P100101", "", false, {});
    ASSERT_EQ(tree.SaveTree(), ProductTree::SaveResult::Saved);
    addStock("P100101", "1:2");

    // P1 is only a prefix of the stocked code, not its ancestor, so the check follows the tree and
    // not the code text.
    EXPECT_FALSE(tree.NodeInStock(p1)); // its code only prefixes the stocked one
    EXPECT_TRUE(tree.NodeInStock(p10));
    EXPECT_TRUE(tree.NodeInStock(sub));
    EXPECT_TRUE(tree.NodeInStock(product));

    ProductDefineDao dao;
    // With true, the code is searched as a category with descendants. With false, only stock on
    // that exact code counts, so P1001 is false.
    EXPECT_FALSE(dao.NodeInStock("P1", true));
    EXPECT_TRUE(dao.NodeInStock("P10", true));
    EXPECT_TRUE(dao.NodeInStock("P100101", false));
    EXPECT_FALSE(dao.NodeInStock("P1001", false));
}

TEST_P(ProductTreeTest, ASaveOverAChangedTableIsRefused)
{
    ProductTree tree;
    tree.LoadTree();
    add(tree, nullptr, true);
    ASSERT_EQ(tree.SaveTree(), ProductTree::SaveResult::Saved);
    add(tree, nullptr, true);
    // The tree's own earlier save does not count as a change elsewhere.
    ASSERT_EQ(tree.SaveTree(), ProductTree::SaveResult::Saved); // its own save does not count

    const QString other = m_db->connectionName() + "-other";
    {
        // A second tree on its own connection plays the other computer. It goes out of scope
        // before the first tree saves again.
        ProductTree elsewhere(m_db->openSecondConnection(other));
        elsewhere.LoadTree();
        elsewhere.AddChildNode(nullptr, "别处", "别处", "P09", "", false, {});
        ASSERT_EQ(elsewhere.SaveTree(), ProductTree::SaveResult::Saved);
    }
    const QStringList afterOther = rows("select * from ProductDefine order by Id");
    add(tree, nullptr, false);
    // The other connection added P09 after this tree loaded, so the save is refused and the table
    // keeps what the other side wrote.
    EXPECT_EQ(tree.SaveTree(), ProductTree::SaveResult::ChangedElsewhere);
    EXPECT_EQ(rows("select * from ProductDefine order by Id"), afterOther);

    // A change of one name in place counts too.
    tree.LoadTree();
    BaseDao(QSqlDatabase::database(other, false)).ExecSql("update ProductDefine set Pdt_Name = '改' where PdtCode = 'P09'");
    add(tree, nullptr, false);
    EXPECT_EQ(tree.SaveTree(), ProductTree::SaveResult::ChangedElsewhere);
    // Three rows: P01 and P02 from this tree and P09 from the other. The refused third top node
    // was never written.
    EXPECT_EQ(scalar("select count(*) from ProductDefine"), "3");
    ReleaseConnection(other);
}

// The tree as the statements of one query per node build it.
void loadPerNode(const QString &code, QStringList &out, int depth, QSet<QString> path)
{
    // This reference loader runs one query per node and recurses. `path` is passed by value, so
    // each branch carries only its own ancestors.
    BaseDao dao;
    PdtStyleDao styles;
    path.insert(code);
    // Children with equal PdtIndex fall back to Id order. Each line is dots for the depth, the
    // code, name#serial, then the bound style names in braces.
    DbRows q = dao.Select("select PdtCode, Pdt_Name, PdtCodeInt from ProductDefine where ParentCode = "
                             + SqlText::Quote(code) + " order by PdtIndex, Id");
    QList<std::pair<QString, QString>> children;
    while (q.next())
        children.append({q.value(0).toString(), q.value(1).toString() + "#" + q.value(2).toString()});
    for (const auto &[child, label] : children) {
        // A child whose code already appears among its ancestors is skipped, which keeps a cycle
        // of codes from recursing forever.
        if (path.contains(child))
            continue;
        QStringList styleNames;
        for (const StyleInfo &s : styles.StylesOfProduct(child))
            styleNames << s.StyleName;
        out << QString(depth, '.') + child + " " + label + " {" + styleNames.join(',') + "}";
        loadPerNode(child, out, depth + 1, path);
    }
}

// Writes the loaded tree in the same line format as loadPerNode, so the two lists can be compared
// directly.
void walk(const ProductTreeNode *node, QStringList &out, int depth)
{
    for (int i = 0; i < node->ChildCount(); ++i) {
        const PdtDefineInfo &info = node->Child(i)->Info;
        QStringList styleNames;
        for (const StyleInfo &s : info.Styles)
            styleNames << s.StyleName;
        out << QString(depth, '.') + info.PdtCode + " " + info.Pdt_Name + "#" + QString::number(info.PdtCodeInt)
                + " {" + styleNames.join(',') + "}";
        walk(node->Child(i), out, depth + 1);
    }
}

TEST_P(ProductTreeTest, LoadingGivesThePerNodeTreeWithAFixedNumberOfStatements)
{
    PdtStyleDao styles;
    QList<int> groups;
    for (const char *name : {"颜色", "尺码", "材质"})
        groups << styles.AddGroup(name);
    // A fixed seed makes the random table the same on every run.
    QRandomGenerator random(7);
    int statementsSmall = 0;
    for (const int size : {12, 150}) {
        BaseDao().ExecSql("delete from ProductDefine");
        BaseDao().ExecSql("delete from PdtStyle");
        // Random parents among earlier categories, equal indexes, orphans,
        // and bindings to a group deleted later.
        QStringList categories = {"P"};
        for (int i = 0; i < size; ++i) {
            const QString parent = categories[random.bounded(int(categories.size()))];
            // The "x" suffix keeps generated codes distinct. Without it, child 2 of P1 would read
            // P12, the same as top node 12.
            const QString code = (parent == "P" ? QString("P") : parent) + QString::number(i) + "x";
            const bool category = random.bounded(3) == 0;
            // Rows 5, 22, 39 and so on point at a missing parent and become orphans. The random
            // index from 0 to 2 produces ties, and each name holds a quote.
            storeNode(code, i % 17 == 5 ? "NOWHERE" : parent, category, random.bounded(20), random.bounded(3),
                      "名'" + QString::number(i));
            if (category)
                categories << code;
            else {
                QList<StyleInfo> bound;
                for (int g = 0; g < random.bounded(4); ++g)
                    bound << StyleInfo{"", "", groups[(i + g) % 3]};
                if (!bound.isEmpty())
                    styles.ReplaceBindings(code, bound);
            }
        }
        // On the larger run the third group is deleted, leaving bindings that point at a missing
        // group.
        if (size == 150)
            styles.DeleteGroupWithValues(groups[2]);

        int statements = 0;
        BaseDao::SetStatementHook([&](const QString &) { ++statements; });
        ProductTree tree;
        tree.LoadTree();
        BaseDao::SetStatementHook({});
        if (size == 12)
            statementsSmall = statements;
        else
            EXPECT_EQ(statements, statementsSmall);
        // The count must match the 12-row run and stay at or below 3, so the number of statements
        // does not grow with the number of nodes.
        EXPECT_LE(statements, 3);

        QStringList expected;
        loadPerNode("P", expected, 0, {});
        QStringList loaded;
        walk(tree.RootNode(), loaded, 0);
        EXPECT_EQ(loaded, expected);
        int highestTop = 0;
        for (int i = 0; i < tree.RootNode()->ChildCount(); ++i)
            highestTop = std::max(highestTop, tree.RootNode()->Child(i)->Info.PdtCodeInt);
        // The maximum equals the highest serial among the top nodes that were actually placed;
        // orphans do not count.
        EXPECT_EQ(tree.MaxTopCodeInt(), highestTop);
    }
}

TEST_P(ProductTreeTest, ACycleOfCodesInTheTableDoesNotHangTheLoad)
{
    storeNode("P01", "P", true, 1, 1);
    storeNode("P0101", "P01", true, 1, 1);
    // This second P01 hangs under its own descendant. The load drops it, leaving a single P01.
    storeNode("P01", "P0101", true, 1, 1); // a second row with an ancestor's code
    ProductTree tree;
    tree.LoadTree();
    EXPECT_EQ(shape(tree.RootNode()), "P01[P0101]");
}

// A table may hold one code twice (written before codes were checked). The
// rows below it are shown once, and saving over and over writes what it read.
TEST_P(ProductTreeTest, ADuplicateCodeInTheTableDoesNotMultiplyOnSave)
{
    storeNode("P01", "P", true, 1, 1, "服装");
    storeNode("P01", "P", true, 1, 2, "服装二");
    storeNode("P0101", "P01", false, 1, 1, "T恤");
    for (int round = 0; round < 3; ++round) {
        ProductTree tree;
        tree.LoadTree();
        // Both P01 rows are shown, but P0101 appears only under the first of them.
        EXPECT_EQ(shape(tree.RootNode()), "P01[P0101],P01");
        ASSERT_EQ(tree.SaveTree(), ProductTree::SaveResult::Saved);
        // Each round's load and save writes back exactly the three rows it read.
        EXPECT_EQ(scalar("select count(*) from ProductDefine"), "3") << round;
    }
}

// A code or name that would lead out of the picture folders is never stored,
// whichever way it reached the tree (a dialog of an older version, a stored
// row); the refusal names the node.
TEST_P(ProductTreeTest, ASaveRefusesCodesAndNamesThatBreakAFolderName)
{
    const struct
    {
        QString code;
        QString name;
        bool refused;
    } cases[] = {
        {"P01", "服装 Tom's", false},
        {"P01/../../逃", "服装", true},
        {"P01\\逃", "服装", true},
        {"..", "服装", true},
        {"P0..1", "服装", true},
        {"P01", "a/b", true},
        {"P01", "../../逃", true},
        // Harmless in one folder name, stored by earlier versions: kept.
        {"P01", "新款..", false},
        {"P01", "a\\b：", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code.toStdString() + " " + c.name.toStdString());
        // Every case code other than P01 breaks a folder name, including ".." and "P0..1". Names
        // are judged more loosely: trailing dots and a backslash pass, but a slash is refused.
        EXPECT_EQ(ProductTree::CodeBreaksFolder(c.code), c.code != "P01");
        ProductTree tree;
        tree.LoadTree();
        tree.AddChildNode(nullptr, c.name, c.name, c.code, QString(), true, {});
        const QString before = scalar("select count(*) from ProductDefine");
        if (c.refused) {
            EXPECT_EQ(tree.SaveTree(), ProductTree::SaveResult::BadFolderName);
            // The refusal text names the node, so it contains the offending code (P01 in the name
            // cases).
            EXPECT_TRUE(tree.FolderNameRefusal().contains(c.code)) << tree.FolderNameRefusal().toStdString();
            EXPECT_EQ(scalar("select count(*) from ProductDefine"), before);
        } else {
            // Before any save the refusal text is empty.
            EXPECT_TRUE(tree.FolderNameRefusal().isEmpty());
            EXPECT_EQ(tree.SaveTree(), ProductTree::SaveResult::Saved);
            // Clearing the table keeps the next case's P01 from meeting this one.
            BaseDao().ExecSql("delete from ProductDefine");
        }
    }
}

LUMORA_CATALOGUE_ENGINES(ProductTreeTest);

} // namespace
