/*
 * Holds the fixed table of modules, built once on first use. functions() combines parallel lists
 * of labels, offsets, permissions and optional menu captions into Function entries. Modules()
 * lists eleven modules in band order, with help last.
 */
#include "ModuleTable.h"

namespace ModuleTable {

namespace {
QList<Function> functions(std::initializer_list<const char *> labels, std::initializer_list<int> offsets,
                          std::initializer_list<int> permissions, std::initializer_list<const char *> menuTexts = {})
{
    QList<Function> result;
    auto label = labels.begin();
    auto offset = offsets.begin();
    auto permission = permissions.begin();
    auto menu = menuTexts.begin();
    // The lists are walked in step, driven by labels, so offsets and permissions need at least as
    // many entries as labels. Menu captions may be fewer or absent: a label past their end uses
    // its own text. Only the statistics module supplies its own captions.
    for (; label != labels.end(); ++label, ++offset, ++permission) {
        const QString text = QString::fromUtf8(*label);
        QString menuText = text;
        if (menu != menuTexts.end())
            menuText = QString::fromUtf8(*menu++);
        result << Function{text, menuText, *offset, *permission};
    }
    return result;
}
} // namespace

const QList<Module> &Modules()
{
    // The static is built on the first call and lives until the program ends, so the references At
    // hands out stay valid. Offsets rise within each module, and some start below zero (-3, -10),
    // placing the first button above the picture's top. A function listed in two modules keeps one
    // flag: 客户帐务往来 needs 5 in both sales and customer management, and 供应商帐务往来 needs 9 in both
    // purchasing and supplier management.
    static const QList<Module> modules = {
        {"商品管理", "商品管理",
         functions({"商品树管理", "商品规格管理", "商品图片管理"}, {-3, 59, 183}, {0, 0, 1})},
        {"销售管理", "销售管理",
         functions({"商品日常销售", "顾客商品退货", "销售记录查询", "顾客退货查询", "客户帐务往来"},
                   {2, 85, 240, 302, 364}, {2, 2, 4, 3, 5})},
        {"采购管理", "采购管理",
         functions({"商品采购", "采购退货", "采购记录查询", "采购退货查询", "供应商帐务往来"},
                   {2, 85, 240, 302, 364}, {6, 6, 8, 7, 9})},
        {"库存管理", "库存管理",
         functions({"现库存查询", "库存损耗", "库存损耗查询", "库存导入", "库存导入查询", "库存转出", "库存转出查询"},
                   {2, 64, 116, 187, 239, 303, 355}, {10, 12, 12, 13, 13, 14, 14})},
        {"财务管理", "财务管理",
         functions({"非营业支出", "非营业收入", "销售明细查询", "采购明细查询", "应收明细查询", "应付明细查询",
                    "供应商帐务往来", "客户帐务往来", "帐务收入查询", "帐务支出查询", "收支总表"},
                   {-10, 32, 74, 116, 158, 200, 242, 284, 326, 368, 410},
                   {15, 15, 16, 16, 16, 16, 16, 16, 16, 16, 16})},
        {"客户管理", "客户管理",
         functions({"客户信息维护", "客户邮件发送", "客户帐务往来"}, {0, 115, 227}, {18, 19, 5})},
        {"供应商管理", "供应商管理",
         functions({"供应商信息维护", "供应商邮件发送", "供应商帐务往来"}, {-4, 116, 234}, {20, 21, 9})},
        {"客服管理", "客服管理",
         functions({"客服信息维护", "客服考勤登录", "客服考勤查询", "考勤状态修改", "销售业绩查询"},
                   {3, 96, 172, 250, 348}, {22, 24, 24, 26, 25})},
        {"报表统计", "报表统计",
         functions({"商品销量分布图", "商品销售额统计图", "销量来源分布图", "商品利润统计图", "库存量分布统计图",
                    "利润表", "资产负债表"},
                   {0, 64, 128, 194, 258, 330, 398}, {17, 17, 17, 17, 17, 17, 17},
                   {"商品销量分布统计图", "商品销售额统计图", "商品销量来源分布统计图", "商品利润统计图",
                    "库存量分布统计图", "利润表", "资产负债表"})},
        {"系统设置", "系统设置",
         functions({"管理员设置", "客服权限设置", "权限组设置", "邮件发送设置", "客服提成设置", "工作时间设置",
                    "数据库设置", "数据备份与恢复", "操作日志"},
                   {2, 51, 105, 165, 218, 272, 325, 378, 431}, {27, 27, 27, 6, 27, 27, 27, 27, 27})},
        {"帮助", "帮助", functions({"帮助", "关于"}, {0, 0}, {NoPermission, NoPermission})},
    };
    return modules;
}

const Module &At(int module)
{
    // module must lie from 0 to 10; QList::at does not check its index in release builds.
    return Modules().at(module);
}

} // namespace ModuleTable
