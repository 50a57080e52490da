/*
 * Tests the style texts and the style DAO. StyleTexts builds and parses style strings of
 * comma-separated group:value parts, with "%" marking a group whose value is not chosen.
 * PdtStyleDao keeps groups, values, product bindings and the display names that the
 * PdtStyleStringMap table stores per style string. The pure text tests run without a database. The
 * StyleDaoTest cases run per engine and check that renames rebuild stored names, that failed
 * renames change nothing, and that value patterns match only whole ids.
 */
#include "CatalogueFixture.h"
#include "DbError.h"
#include "PdtStyleDao.h"
#include "QueryClauses.h"
#include "StyleTexts.h"

#include <QSet>
#include <functional>
#include <optional>

namespace {

// A valueId of -1 leaves Value unset, standing for a group whose value is not chosen. The group
// name is the id behind a fixed prefix.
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

TEST(StyleTexts, PartsOfAStoredStyleString)
{
    using P = QList<StyleTexts::StylePart>;
    const struct
    {
        QString styleString;
        std::optional<P> parts;
    } cases[] = {
        {"", P{}},
        {"3:12", P{{3, 12}}},
        {"3:12,5:20", P{{3, 12}, {5, 20}}},
        {"3:%,5:20", P{{3, -1}, {5, 20}}},
        {"3:12,5:%", P{{3, 12}, {5, -1}}},
        {"0", std::nullopt},
        {"3:12,", std::nullopt},
        {"3:x,5:20", std::nullopt},
        {"3:12:4", std::nullopt},
        {":12", std::nullopt},
    };
    // Strict reading maps "%" to -1 and rejects the whole string for any malformed part: a
    // trailing comma, a value that is no number, three fields, or an empty group.
    for (const auto &c : cases)
        EXPECT_EQ(StyleTexts::StyleParts(c.styleString), c.parts) << c.styleString.toStdString();
}

// Read leniently, as an edit screen presets a stored choice: a part whose
// group is no number is passed over, a value that is no number reads as none.
TEST(StyleTexts, PartsOfAStoredStyleStringReadLeniently)
{
    using P = QList<StyleTexts::StylePart>;
    const struct
    {
        QString styleString;
        P parts;
    } cases[] = {
        {"", P{}},
        {"3:12,5:20", P{{3, 12}, {5, 20}}},
        {"3:%,5:20", P{{3, -1}, {5, 20}}},
        {"3:abc,x:20", P{{3, -1}}},
        {"3:12,", P{{3, 12}}},
        {",3:12,,5:20", P{{3, 12}, {5, 20}}},
        {"3", P{{3, -1}}},
        {"3:12:4,5:20", P{{3, -1}, {5, 20}}},
        {":12,5:20", P{{5, 20}}},
        {" 3 : 12 ", P{{3, 12}}},
        {"3:0", P{{3, 0}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StyleTexts::StyleParts(c.styleString, StyleTexts::PartReading::Lenient), c.parts)
            << c.styleString.toStdString();
}

// Groups 颜色 (红, 蓝) and 尺码 (M, XL), and stored names of style strings
// over them as the ledger writes them.
class StyleDaoTest : public CatalogueTest
{
protected:
    // The DAO is destroyed first, so it is already gone when the fixture's own teardown runs.
    void TearDown() override
    {
        m_dao.reset();
        CatalogueTest::TearDown();
    }
    void addStyles()
    {
        colour = dao().AddGroup("颜色");
        size = dao().AddGroup("尺码");
        red = dao().AddValue(colour, "红");
        blue = dao().AddValue(colour, "蓝");
        m = dao().AddValue(size, "M");
        xl = dao().AddValue(size, "XL");
    }
    // Builds one "group:value" part from two ids.
    QString part(int group, int value) const { return QStringLiteral("%1:%2").arg(group).arg(value); }
    QString names()
    {
        return rows("select PdtStyleString, PdtStyleStringName from PdtStyleStringMap order by PdtStyleString")
            .join(';');
    }

    // Made on first use: the connection opens in SetUp.
    PdtStyleDao &dao()
    {
        if (!m_dao)
            m_dao.emplace();
        return *m_dao;
    }

    // Kept empty until dao() is first called.
    std::optional<PdtStyleDao> m_dao;
    // All ids stay -1 until addStyles creates the two groups and four values.
    int colour = -1, size = -1, red = -1, blue = -1, m = -1, xl = -1;
};

TEST_P(StyleDaoTest, RenamingAValueRenamesEveryStyleStringHoldingIt)
{
    addStyles();
    const QString redXl = part(colour, red) + "," + part(size, xl);
    const QString xlRed = part(size, xl) + "," + part(colour, red); // another product, groups bound the other way
    const QString redOnly = part(colour, red);
    const QString redNoSize = part(colour, red) + "," + QString::number(size) + ":%";
    const QString blueXl = part(colour, blue) + "," + part(size, xl);
    // A value whose id begins with the renamed one's (11 after 1), and a
    // group id that begins with its group's: never touched.
    int longer = -1;
    // Values are added until one gets the id red*10+1. For example, with red at 1 that is 11,
    // whose part "colour:11" begins with "colour:1".
    for (int i = 0; longer < red * 10 + 1; ++i)
        longer = dao().AddValue(colour, QStringLiteral("色%1").arg(i));
    ASSERT_EQ(longer, red * 10 + 1);
    const QString longerValue = part(colour, longer) + "," + part(size, xl);
    // The group id colour*10+1 is only written into a style string. No such group needs to exist
    // for the check.
    const QString longerGroup = part(colour * 10 + 1, red) + "," + part(size, xl);
    for (const auto &[styleString, name] : QList<QPair<QString, QString>>{{redXl, "红 XL"},
                                                                          {xlRed, "XL 红"},
                                                                          {redOnly, "红"},
                                                                          {redNoSize, "红  "},
                                                                          {blueXl, "蓝 XL"},
                                                                          {longerValue, "别的 XL"},
                                                                          {longerGroup, "别组 XL"}})
        dao().SaveStyleName(styleString, name);

    dao().RenameValue(red, "大红");
    EXPECT_EQ(dao().StyleName(redXl), "大红 XL");
    // A style string keeps its part order when rebuilt, so the size-first string reads "XL 大红".
    EXPECT_EQ(dao().StyleName(xlRed), "XL 大红");
    EXPECT_EQ(dao().StyleName(redOnly), "大红");
    // The unchosen size still shows as a space after the new value name.
    EXPECT_EQ(dao().StyleName(redNoSize), "大红  ");
    EXPECT_EQ(dao().StyleName(blueXl), "蓝 XL");
    EXPECT_EQ(dao().StyleName(longerValue), "别的 XL");
    EXPECT_EQ(dao().StyleName(longerGroup), "别组 XL");

    // A name with a quote is stored as typed.
    dao().RenameValue(xl, "X'L");
    EXPECT_EQ(dao().StyleName(redXl), "大红 X'L");
    EXPECT_EQ(dao().StyleName(xlRed), "X'L 大红");
    EXPECT_EQ(dao().StyleName(blueXl), "蓝 X'L");
    EXPECT_EQ(dao().StyleName(redOnly), "大红");
}

TEST_P(StyleDaoTest, RenamingAGroupRebuildsTheNamesOfItsStyleStrings)
{
    addStyles();
    // Names written before a value was renamed, as older versions left them.
    const QString redXl = part(colour, red) + "," + part(size, xl);
    const QString blueOnly = part(colour, blue);
    const QString sizeOnly = part(size, m);
    int longerGroupId = -1;
    for (int i = 0; longerGroupId < colour * 10 + 1; ++i)
        longerGroupId = dao().AddGroup(QStringLiteral("组%1").arg(i));
    ASSERT_EQ(longerGroupId, colour * 10 + 1);
    const QString longerGroup = part(longerGroupId, dao().AddValue(longerGroupId, "别组值"));
    dao().SaveStyleName(redXl, "旧红 XL");
    dao().SaveStyleName(blueOnly, "旧蓝");
    dao().SaveStyleName(sizeOnly, "旧M");
    dao().SaveStyleName(longerGroup, "旧别组");

    // The display name is built from the values alone, so the group's own
    // name never shows in it; its style strings are rebuilt all the same.
    dao().RenameGroup(colour, "色彩");
    // The whole name is rebuilt from the current value names, so the stale text for the size value
    // is replaced too.
    EXPECT_EQ(dao().StyleName(redXl), "红 XL");
    EXPECT_EQ(dao().StyleName(blueOnly), "蓝");
    // Only strings containing the renamed group are rebuilt. A size-only string keeps its stale
    // name until its own group is renamed.
    EXPECT_EQ(dao().StyleName(sizeOnly), "旧M");
    EXPECT_EQ(dao().StyleName(longerGroup), "旧别组");
    EXPECT_EQ(dao().GroupIdByName("色彩"), colour);

    dao().RenameGroup(size, "尺寸");
    EXPECT_EQ(dao().StyleName(sizeOnly), "M");
}

TEST_P(StyleDaoTest, ARenameThatFailsLeavesBothNamesOld)
{
    addStyles();
    const QString redXl = part(colour, red) + "," + part(size, xl);
    dao().SaveStyleName(redXl, "旧红 XL");
    const QString before = names();
    const struct
    {
        const char *failing;
        std::function<void()> rename;
    } cases[] = {
        {"insert into PdtStyleStringMap", [&] { dao().RenameValue(red, "大红"); }},
        {"select PdtStyleString", [&] { dao().RenameValue(red, "大红"); }},
        {"insert into PdtStyleStringMap", [&] { dao().RenameGroup(colour, "色彩"); }},
    };
    for (const auto &c : cases) {
        const QString failing = QString::fromUtf8(c.failing);
        // Each case throws at one statement of the rename. The name map, the values and the group
        // name must all stay as before, so the rename is undone as a whole.
        BaseDao::SetStatementHook([&](const QString &sql) {
            if (sql.startsWith(failing))
                throw DbError("disk I/O error", sql);
        });
        EXPECT_THROW(c.rename(), DbError) << c.failing;
        BaseDao::SetStatementHook({});
        EXPECT_EQ(names(), before) << c.failing;
        EXPECT_EQ(dao().ValuesOfStyle(colour), (QList<StyleAttrInfo>{{red, "红"}, {blue, "蓝"}})) << c.failing;
        EXPECT_EQ(dao().GroupIdByName("颜色"), colour) << c.failing;
    }
    // With the hook cleared, the same rename succeeds.
    dao().RenameValue(red, "大红");
    EXPECT_EQ(dao().StyleName(redXl), "大红 XL");
}

TEST_P(StyleDaoTest, GroupsAndValuesKeepTheirOrderAndNames)
{
    PdtStyleDao dao;
    // With the code "0", StylesOfProduct lists every group in creation order, with an empty first
    // field.
    EXPECT_TRUE(dao.StylesOfProduct("0").isEmpty());
    const int colour = dao.AddGroup("颜色");
    const int size = dao.AddGroup("尺码's");
    EXPECT_EQ(dao.GroupIdByName("尺码's"), size);
    // Group lookup needs the exact name: a prefix of a stored name gives -1.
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
    // Values keep their order and ids through a rename, and blue's id is one above red's.
    EXPECT_EQ(dao.ValuesOfStyle(colour), (QList<StyleAttrInfo>{{red, "大红"}, {red + 1, "蓝色"}}));
    EXPECT_EQ(dao.ValuesOfStyle(size).size(), 1);

    dao.RenameGroup(colour, "色彩");
    EXPECT_EQ(dao.GroupIdByName("色彩"), colour);
    // StyleCode is still empty after the group is renamed.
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
    // The product's two binding rows stay in PdtStyle, but the readers skip the one whose group no
    // longer exists.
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
    // With the stock gone, only the marks made by MarkInUse keep the group and value in use.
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
    // SaveStyleNameIfMissing leaves an existing name alone and only fills in a string that has
    // none.
    dao.SaveStyleNameIfMissing("3:12,5:20", "别的名字");
    EXPECT_EQ(dao.StyleName("3:12,5:20"), "大红 XL");
    dao.SaveStyleNameIfMissing("3:13,5:20", "粉红 XL");
    EXPECT_EQ(dao.StyleName("3:13,5:20"), "粉红 XL");
    dao.SaveStyleName("", "空");
    dao.SaveStyleName("0", "零");
    dao.SaveStyleNameIfMissing("", "空");
    // The saves under the empty string and "0" add nothing: the table holds just the two real
    // style strings.
    EXPECT_EQ(scalar("select count(*) from PdtStyleStringMap"), "2");
}

TEST_P(StyleDaoTest, PatternOfAValueNeverMatchesALongerId)
{
    // Each stored style shares a prefix or suffix of digits with 3:12 or 5:20, testing that
    // matches end at a whole id.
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
    // With size unchosen, every style whose colour part is exactly 3:12 matches. 3:120 and 3:1 do
    // not.
    EXPECT_EQ(matching({choice(3, 12), choice(5)}), QSet<QString>({"3:12,5:20", "3:12,5:201", "3:12,5:2", "3:12,5:21"}));
    EXPECT_EQ(matching({choice(3), choice(5, 20)}), QSet<QString>({"3:12,5:20", "3:120,5:20", "3:1,5:20"}));
    // With neither value chosen, the pattern is empty and all six rows match.
    EXPECT_EQ(matching({choice(3), choice(5)}).size(), 6);
}

LUMORA_CATALOGUE_ENGINES(StyleDaoTest);

} // namespace
