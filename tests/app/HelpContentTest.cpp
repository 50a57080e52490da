/*
 * Checks the help topic list from HelpContent::Topics against the fixed table expectedTree: the
 * topic count, each caption and depth in order, the form of every text, that no text repeats, and
 * phrases the closing topics must contain. expectedTree and Topics() are indexed side by side, so
 * a topic inserted anywhere shifts every later index, including the hard-coded indices 51 to 56 in
 * ClosingTopicsCarryTheirEssentials. Each test reads Topics() on its own and needs no setup.
 */
#include "HelpContent.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// One expected topic: its caption as a UTF-8 literal and its depth, 0 for a top-level topic and 1
// for a sub-topic under the nearest earlier depth-0 row.
struct Node
{
    const char *caption;
    int depth;
};

// The help window's topic tree, top-level topics with their sub-topics,
// walked from the top with parents before their children.
const Node expectedTree[] = {
    {"软件特点", 0},
    {"商品管理", 0},
    {"商品树和规格管理", 1},
    {"商品图片管理", 1},
    {"采购管理", 0},
    {"采购收据录入", 1},
    {"供应商退货", 1},
    {"采购明细查询", 1},
    {"采购退货明细查询", 1},
    {"供应商帐务往来", 1},
    {"销售管理", 0},
    {"销售数据录入", 1},
    {"顾客退货数据录入", 1},
    {"销售明细查询", 1},
    {"顾客退货明细查询", 1},
    {"客户帐务往来", 1},
    {"库存管理", 0},
    {"现库存查询", 1},
    {"库存损耗", 1},
    {"库存损耗查询", 1},
    {"库存导入", 1},
    {"库存导入查询", 1},
    {"库存转出", 1},
    {"库存转出查询", 1},
    {"财务管理", 0},
    {"非采购支出数据录入", 1},
    {"非销售收入数据录入", 1},
    {"财务查询", 1},
    {"客户管理", 0},
    {"客户信息维护", 1},
    {"客户邮件群发", 1},
    {"客户帐务往来", 1},
    {"供应商管理", 0},
    {"供应商信息维护", 1},
    {"供应商邮件群发", 1},
    {"供应商帐务往来", 1},
    {"客服管理", 0},
    {"客服信息维护", 1},
    {"客服考勤管理", 1},
    {"客服业绩查询", 1},
    {"报表统计", 0},
    {"统计分布图表", 1},
    {"财务报表", 1},
    {"系统设置", 0},
    {"系统管理员设置", 1},
    {"客服权限设置", 1},
    {"权限组设置", 1},
    {"邮件发送设置", 1},
    {"客服提成设置", 1},
    {"工作时间设置", 1},
    {"数据库设置", 1},
    {"数据备份与恢复", 1},
    {"操作日志", 1},
    {"冲销录错的单据", 1},
    {"网络用户设置", 0},
    {"快速开始使用本系统", 0},
    {"常见问题", 0},
};
// Derived from the array so the loops follow the table; with the rows above it is 57.
constexpr int expectedCount = int(sizeof(expectedTree) / sizeof(expectedTree[0]));

// The tables hold UTF-8 literals; converting with fromUtf8 makes them compare equal to the
// captions and texts, which are QStrings.
QString u(const char *s)
{
    return QString::fromUtf8(s);
}

TEST(HelpContentTest, HoldsOneTopicPerTreeNode)
{
    // Pinning the table at 57 as well as Topics() means a row added to only one of them fails
    // here.
    ASSERT_EQ(expectedCount, 57);
    EXPECT_EQ(HelpContent::Topics().size(), 57);
}

TEST(HelpContentTest, CaptionsAndDepthsFollowTheTopicTree)
{
    const QList<HelpContent::Topic> &topics = HelpContent::Topics();
    // ASSERT rather than EXPECT stops the test before the loop indexes past the end of topics when
    // the counts differ.
    ASSERT_EQ(topics.size(), expectedCount);
    for (int i = 0; i < expectedCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(topics[i].caption, u(expectedTree[i].caption));
        EXPECT_EQ(topics[i].depth, expectedTree[i].depth);
    }
}

TEST(HelpContentTest, EveryTextIsPlainProseOfSensibleLength)
{
    // Matches an opening or closing tag that starts with a letter, such as "<b>", "</p>" or
    // "<br/>"; a lone "<" before a digit or space, as in "a < 3", does not match.
    const QRegularExpression htmlTag(QStringLiteral("</?[A-Za-z][A-Za-z0-9]*[^>]*>"));
    for (const HelpContent::Topic &topic : HelpContent::Topics()) {
        SCOPED_TRACE(topic.caption.toStdString());
        // The bounds count UTF-16 code units, not bytes; each of these Chinese characters is one
        // unit, so 30 to 1100 is roughly characters.
        EXPECT_GE(topic.text.size(), 30);
        EXPECT_LE(topic.text.size(), 1100);
        // Equal to its trimmed form means no leading or trailing spaces or line breaks.
        EXPECT_EQ(topic.text, topic.text.trimmed());
        EXPECT_FALSE(topic.text.contains(QLatin1Char('\r')));
        EXPECT_FALSE(topic.text.contains(htmlTag));
        // The program runs on Linux with its own database files; these words
        // would send the reader to the wrong platform.
        EXPECT_FALSE(topic.text.contains(QStringLiteral("Windows")));
        EXPECT_FALSE(topic.text.contains(QStringLiteral(".mdb")));
    }
}

TEST(HelpContentTest, NoTwoTopicsShareATextOrAVacantCaption)
{
    QSet<QString> seen;
    for (const HelpContent::Topic &topic : HelpContent::Topics()) {
        SCOPED_TRACE(topic.caption.toStdString());
        EXPECT_FALSE(topic.caption.isEmpty());
        // Only texts must be unique; captions may repeat, as "客户帐务往来" does under both 销售管理 and
        // 客户管理, and "供应商帐务往来" under 采购管理 and 供应商管理.
        EXPECT_FALSE(seen.contains(topic.text)) << "text repeated";
        seen.insert(topic.text);
    }
    // Counts the distinct texts once more, so a repeat also shows as a size short of the topic
    // count.
    EXPECT_EQ(seen.size(), HelpContent::Topics().size());
}

// What the shop owner must be able to look up in the last three topics.
TEST(HelpContentTest, ClosingTopicsCarryTheirEssentials)
{
    struct Case
    {
        int index;
        const char *needle;
    };
    // Indices 51 to 56 are the rows from 数据备份与恢复 to 常见问题; a needle with escaped quotes must appear
    // in the text with those quotes around it.
    const Case cases[] = {
        {51, "\"立即备份\""},
        {51, "恢复前备份_"},
        {51, ".sha256"},
        {52, "账期锁定至"},
        {52, "已修改"},
        {52, "查看记录"},
        {52, "(已确认)"},
        {53, "\"冲销\""},
        {53, "冲销原因"},
        {53, "已冲销"},
        {53, "只能冲销一次"},
        {54, "Data/Lumora.db"},
        {54, "Lumora.ini"},
        {54, "DataPath=postgresql://"},
        {54, "--create-database"},
        {54, "Role=client"},
        {54, "数据库服务器"},
        {54, "测试连接"},
        {54, "在服务器上新建账套"},
        {54, "另一台电脑正在保存，请稍后再试"},
        {55, "\"Admin\""},
        {55, "商品树管理"},
        {55, "商品采购"},
        {55, "商品日常销售"},
        {56, "\"您所在的用户组没有权限访问该模块!\""},
        {56, "数据库备份_运行后.data"},
        {56, "设置数据库路径"},
        {56, "密码"},
    };
    const QList<HelpContent::Topic> &topics = HelpContent::Topics();
    ASSERT_EQ(topics.size(), expectedCount);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.needle);
        // Checking the caption first makes a shifted list fail as a caption mismatch, not only as
        // a missing phrase.
        EXPECT_EQ(topics[c.index].caption, u(expectedTree[c.index].caption));
        EXPECT_TRUE(topics[c.index].text.contains(u(c.needle)));
    }
}

} // namespace
