/*
 * These tests check the exact statement texts that BaseDao's static builders and QueryClauses
 * produce, and they need no database. Every value is written as a quoted literal, embedded
 * apostrophes are doubled and a null value is written as a bare NULL. Numbers and dates are
 * rendered the same way whatever the locale. Field and value lists of different lengths are
 * refused with a DbError, as are numbers that are not finite.
 */
#include "BaseDao.h"
#include "DbError.h"
#include "QueryClauses.h"
#include "SqlValue.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(Builders, ProduceTheDocumentedStatementTexts)
{
    EXPECT_EQ(BaseDao::InsertRowSql("T", {"A", "B"}, {"1", "x"}),
              QStringLiteral("insert into T(A,B) values('1','x');"));
    // The key id is written bare after "Id= ", while the values being set stay quoted like every
    // other value.
    EXPECT_EQ(BaseDao::UpdateByKeyIdSql("T", {"A"}, {"2"}, "Id", 7),
              QStringLiteral("update T set A='2' where Id= 7;"));
    EXPECT_EQ(BaseDao::UpdateByKeyTextSql("SysSetting", {"SettingValue"}, {"5"}, "SettingType",
                                          "SalaryAddType"),
              QStringLiteral("update SysSetting set SettingValue='5' where SettingType= 'SalaryAddType';"));
    EXPECT_EQ(BaseDao::DeleteByKeyIdSql("ClientInfo", "Id", 3),
              QStringLiteral("delete from ClientInfo where Id= 3;"));
    EXPECT_EQ(BaseDao::UpdateByKeyIdSql("T", {"A", "B"}, {"v", "w"}, "Id", 1),
              QStringLiteral("update T set A='v', B='w' where Id= 1;"));
}

// The text key in the where clause is escaped in the same way as the values.
TEST(Builders, DoubleEmbeddedQuotesAndWriteNullUnquoted)
{
    EXPECT_EQ(BaseDao::InsertRowSql("T", {"A", "B"}, {"it's", SqlValue::Null()}),
              QStringLiteral("insert into T(A,B) values('it''s',NULL);"));
    EXPECT_EQ(BaseDao::UpdateByKeyTextSql("T", {"A"}, {"x"}, "K", "o'k"),
              QStringLiteral("update T set A='x' where K= 'o''k';"));
}

TEST(Builders, RefuseFieldAndValueListsOfDifferentLength)
{
    EXPECT_THROW(BaseDao::InsertRowSql("T", {"A", "B"}, {"1"}), DbError);
    EXPECT_THROW(BaseDao::UpdateByKeyIdSql("T", {"A"}, {"1", "2"}, "Id", 1), DbError);
}

// A float widened to double shows its full binary tail to 15 significant digits, not as 0.1. Minus
// zero is written as '0'.
TEST(Builders, RenderValuesIndependentlyOfTheLocale)
{
    struct Case
    {
        SqlValue value;
        const char *literal;
    };
    const Case cases[] = {
        {42, "'42'"},
        {-1, "'-1'"},
        {0.1, "'0.1'"},
        {double(0.1f), "'0.100000001490116'"},
        {1234.56, "'1234.56'"},
        {-0.0, "'0'"},
        {1e-05, "'1e-05'"},
        {QDate(2011, 3, 6), "'2011-03-06'"},
        {QTime(8, 5, 3), "'08:05:03'"},
        {"中文 '%\\--", "'中文 ''%\\--'"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.value.Literal(), QString::fromUtf8(c.literal));
}

TEST(Builders, RefuseNumbersThatAreNotFinite)
{
    // Infinity and NaN have no SQL literal, so building the statement throws instead of writing
    // them out.
    for (double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(BaseDao::InsertRowSql("T", {"A"}, {v}), DbError) << v;
}

TEST(Builders, SumOrZeroIsNullSafe)
{
    // COALESCE makes a sum over no rows come out as 0 instead of NULL.
    EXPECT_EQ(BaseDao::SumOrZero("a.PdtCount"), QStringLiteral("COALESCE(SUM(a.PdtCount),0)"));
}

// The end date 31 March becomes "< '2011-04-01'", the following day, so every time on the last day
// still falls inside. A non-category product adds an equality on PdtCode, and its style string is
// applied with like.
TEST(Builders, DateRangeIsHalfOpenOnTheBareColumn)
{
    ProductNodeFilter product{"P0101", false, "1:3,2:%"};
    EXPECT_EQ(QueryClauses::DateRangeClause(QDate(2011, 3, 1), QDate(2011, 3, 31), "a.DecDate", product),
              QStringLiteral("a.DecDate >= '2011-03-01' and a.DecDate < '2011-04-01' and  a.PdtCode ='P0101'"
                             " and a.PdtStyleString like '1:3,2:%'"));
}

} // namespace
