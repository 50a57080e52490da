#include "CatalogueFixture.h"
#include "PdtStyleDao.h"
#include "QueryClauses.h"
#include "StyleTexts.h"

#include <QSet>

namespace {

StyleChoice choice(int groupId, int valueId = -1, const QString &valueName = QString())
{
    StyleChoice c;
    c.Group.Id = groupId;
    c.Group.StyleName = QStringLiteral("组%1").arg(groupId);
    if (valueId != -1)
        c.Value = StyleAttrInfo{valueId, valueName};
    return c;
}

TEST(StyleTexts, TextsFromASelection)
{
    const struct
    {
        StyleSelection selection;
        QString string, name, pattern, suffix;
        bool allChosen;
    } cases[] = {
        {{}, "", "", "", "", true},
        {{choice(3, 12, "红色"), choice(5, 20, "XL")}, "3:12,5:20", "红色 XL", "3:12,5:20", "-红色-XL", true},
        {{choice(3, 12, "红色"), choice(5)}, "3:12,5:%", "红色  ", "3:12,5:%", "-红色", false},
        {{choice(3), choice(5, 20, "XL")}, "3:%,5:20", "  XL", "3:%,5:20", "-XL", false},
        {{choice(3), choice(5)}, "3:%,5:%", "   ", "", "", false},
        {{choice(7, 1, "it's 100%")}, "7:1", "it's 100%", "7:1", "-it's 100%", true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(StyleTexts::StyleString(c.selection), c.string);
        EXPECT_EQ(StyleTexts::StyleStringName(c.selection), c.name);
        EXPECT_EQ(StyleTexts::StylePattern(c.selection), c.pattern);
        EXPECT_EQ(StyleTexts::StyleSuffix(c.selection), c.suffix);
        EXPECT_EQ(StyleTexts::AllChosen(c.selection), c.allChosen);
    }
}

class StyleDaoTest : public CatalogueTest
{
};

TEST_P(StyleDaoTest, GroupsAndValuesKeepTheirOrderAndNames)
{
    PdtStyleDao dao;
    EXPECT_TRUE(dao.StylesOfProduct("0").isEmpty());
    const int colour = dao.AddGroup("颜色");
    const int size = dao.AddGroup("尺码's");
    EXPECT_EQ(dao.GroupIdByName("尺码's"), size);
    EXPECT_EQ(dao.GroupIdByName("尺码"), -1);
    const QList<StyleInfo> groups = dao.StylesOfProduct("0");
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0], (StyleInfo{"", "颜色", colour}));
    EXPECT_EQ(groups[1], (StyleInfo{"", "尺码's", size}));

    const int red = dao.AddValue(colour, "红色");
    dao.AddValue(colour, "蓝色");
    dao.AddValue(size, "红色"); // the same name in another group
    EXPECT_TRUE(dao.ValueExists(colour, "红色"));
    EXPECT_FALSE(dao.ValueExists(colour, "绿色"));
    dao.RenameValue(red, "大红");
    EXPECT_EQ(dao.ValuesOfStyle(colour), (QList<StyleAttrInfo>{{red, "大红"}, {red + 1, "蓝色"}}));
    EXPECT_EQ(dao.ValuesOfStyle(size).size(), 1);

    dao.RenameGroup(colour, "色彩");
    EXPECT_EQ(dao.GroupIdByName("色彩"), colour);
    EXPECT_EQ(scalar(QStringLiteral("select StyleCode from StyleDefine where Id = %1").arg(colour)), "");
}

TEST_P(StyleDaoTest, DeletingAGroupTakesItsValuesAndLeavesItsBindings)
{
    PdtStyleDao dao;
    const int colour = dao.AddGroup("颜色");
    const int size = dao.AddGroup("尺码");
    dao.AddValue(colour, "红色");
    dao.AddValue(size, "XL");
    dao.ReplaceBindings("P0101", {{"", "尺码", size}, {"", "颜色", colour}});
    EXPECT_EQ(dao.StylesOfProduct("P0101"), (QList<StyleInfo>{{"", "尺码", size}, {"", "颜色", colour}}));

    dao.DeleteGroupWithValues(colour);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from AllStyle where StyleId = %1").arg(colour)), "0");
    EXPECT_EQ(scalar("select count(*) from AllStyle"), "1");
    EXPECT_EQ(scalar("select count(*) from PdtStyle where PdtCode = 'P0101'"), "2");
    EXPECT_EQ(dao.StylesOfProduct("P0101"), (QList<StyleInfo>{{"", "尺码", size}}));
    EXPECT_EQ(dao.AllBindings().value("P0101"), (QList<StyleInfo>{{"", "尺码", size}}));
}

TEST_P(StyleDaoTest, MarkedGroupsAndValuesStayInUse)
{
    PdtStyleDao dao;
    const int colour = dao.AddGroup("颜色");
    const int red = dao.AddValue(colour, "红色");
    const int blue = dao.AddValue(colour, "蓝色");
    EXPECT_FALSE(dao.GroupInUse(colour));
    EXPECT_FALSE(dao.ValueInUse(red));
    dao.MarkInUse({colour}, {red});
    addStock("P0101", QStringLiteral("%1:%2").arg(colour).arg(red));
    BaseDao().ExecSql("delete from PdtCount");
    EXPECT_TRUE(dao.GroupInUse(colour));
    EXPECT_TRUE(dao.ValueInUse(red));
    EXPECT_FALSE(dao.ValueInUse(blue));
}

TEST_P(StyleDaoTest, StyleNamesAreReplacedOrKept)
{
    PdtStyleDao dao;
    dao.SaveStyleName("3:12,5:20", "红色 XL");
    dao.SaveStyleName("3:12,5:20", "大红 XL");
    EXPECT_EQ(dao.StyleName("3:12,5:20"), "大红 XL");
    dao.SaveStyleNameIfMissing("3:12,5:20", "别的名字");
    EXPECT_EQ(dao.StyleName("3:12,5:20"), "大红 XL");
    dao.SaveStyleNameIfMissing("3:13,5:20", "粉红 XL");
    EXPECT_EQ(dao.StyleName("3:13,5:20"), "粉红 XL");
    dao.SaveStyleName("", "空");
    dao.SaveStyleName("0", "零");
    dao.SaveStyleNameIfMissing("", "空");
    EXPECT_EQ(scalar("select count(*) from PdtStyleStringMap"), "2");
}

TEST_P(StyleDaoTest, PatternOfAValueNeverMatchesALongerId)
{
    for (const char *style : {"3:12,5:20", "3:120,5:20", "3:12,5:201", "3:12,5:2", "3:1,5:20", "3:12,5:21"})
        addStock("P0101", style);
    auto matching = [&](const StyleSelection &selection) {
        PdtDefineInfo product;
        product.PdtCode = "P0101";
        product.SortFlg = false;
        QSet<QString> found;
        for (const QString &row : rows("select a.PdtStyleString from PdtCount a where "
                                       + QueryClauses::ProductFilter(product.Filter(StyleTexts::StylePattern(selection)))))
            found << row;
        return found;
    };
    EXPECT_EQ(matching({choice(3, 12), choice(5, 20)}), QSet<QString>({"3:12,5:20"}));
    EXPECT_EQ(matching({choice(3, 12), choice(5)}), QSet<QString>({"3:12,5:20", "3:12,5:201", "3:12,5:2", "3:12,5:21"}));
    EXPECT_EQ(matching({choice(3), choice(5, 20)}), QSet<QString>({"3:12,5:20", "3:120,5:20", "3:1,5:20"}));
    EXPECT_EQ(matching({choice(3), choice(5)}).size(), 6);
}

LUMORA_CATALOGUE_ENGINES(StyleDaoTest);

} // namespace
