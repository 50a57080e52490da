/*
 * Maps the stored names of tables, columns and settings to the captions shown on screen, falling
 * back to the stored name when no caption exists. Four static hashes, each built on first use,
 * hold the captions: one for tables, one for columns that mean the same everywhere, one per table
 * for columns whose caption depends on the table, and one for setting keys. Table names are first
 * respelled through Schema::Find, so callers can use any case. Column names and setting keys are
 * looked up exactly as given.
 */
#include "Schema.h"

#include <QHash>

namespace Schema {

namespace {
using Captions = QHash<QString, QString>;

// Keyed by the schema's spelling of each table name. TableCaption respells its argument before the
// lookup, so a key spelled differently here would never match.
const Captions &tableCaptions()
{
    static const Captions captions{
        {QStringLiteral("PdtIncRecord"), QStringLiteral("进货记录")},
        {QStringLiteral("SupplierPdtReturn"), QStringLiteral("供应商退货记录")},
        {QStringLiteral("PdtDecRecord"), QStringLiteral("销售记录")},
        {QStringLiteral("ClientPdtReturn"), QStringLiteral("顾客退货记录")},
        {QStringLiteral("PdtLoss"), QStringLiteral("损耗记录")},
        {QStringLiteral("PdtChange"), QStringLiteral("入库出库记录")},
        {QStringLiteral("PdtCount"), QStringLiteral("库存")},
        {QStringLiteral("PdtCost"), QStringLiteral("月库存金额")},
        {QStringLiteral("OtherIncome"), QStringLiteral("收支记录")},
        {QStringLiteral("ShouldIncomeAmount"), QStringLiteral("往来余额")},
        {QStringLiteral("ShouldIncomeHistory"), QStringLiteral("往来月余额")},
        {QStringLiteral("ClientInfo"), QStringLiteral("客户")},
        {QStringLiteral("SupplierInfo"), QStringLiteral("供应商")},
        {QStringLiteral("EmployeeInfo"), QStringLiteral("客服")},
        {QStringLiteral("EmployeeWork"), QStringLiteral("出勤")},
        {QStringLiteral("WorkDays"), QStringLiteral("工作天数")},
        {QStringLiteral("LoginUser"), QStringLiteral("登录用户")},
        {QStringLiteral("SysUser"), QStringLiteral("系统用户")},
        {QStringLiteral("AdminUser"), QStringLiteral("管理员")},
        {QStringLiteral("AuthGroup"), QStringLiteral("权限组")},
        {QStringLiteral("StyleDefine"), QStringLiteral("款式组")},
        {QStringLiteral("AllStyle"), QStringLiteral("款式")},
        {QStringLiteral("PdtStyle"), QStringLiteral("商品款式")},
        {QStringLiteral("PdtStyleStringMap"), QStringLiteral("规格名称")},
        {QStringLiteral("ProductDefine"), QStringLiteral("商品")},
        {QStringLiteral("SysSetting"), QStringLiteral("设置")},
        {QStringLiteral("Codes"), QStringLiteral("代码")},
        {QStringLiteral("EntryReversal"), QStringLiteral("冲销")},
        {QStringLiteral("OperationLog"), QStringLiteral("操作日志")},
        {QStringLiteral("SchemaVersion"), QStringLiteral("账套版本")},
        {QStringLiteral("MonthInc"), QStringLiteral("月份")},
    };
    return captions;
}

// Columns whose meaning is the same in every table that has them.
const Captions &commonColumns()
{
    // Consulted only after the table's own captions. An entry here serves as the fallback for any
    // table, including a name outside the schema, so a column that tableColumns overrides for one
    // table keeps this caption in every other table. For example, Phone reads 电话 in EmployeeInfo
    // but 手机号 in ClientInfo.
    static const Captions captions{
        {QStringLiteral("Id"), QStringLiteral("编号")},
        {QStringLiteral("PdtCode"), QStringLiteral("商品编码")},
        {QStringLiteral("PdtStyleString"), QStringLiteral("规格代码")},
        {QStringLiteral("PdtStyleStringName"), QStringLiteral("商品规格")},
        {QStringLiteral("ExtraPay"), QStringLiteral("额外成本")},
        {QStringLiteral("ActuallyPay"), QStringLiteral("实际支付")},
        {QStringLiteral("ShouldPay"), QStringLiteral("应付款")},
        {QStringLiteral("ActuallyIncome"), QStringLiteral("实际收款")},
        {QStringLiteral("ShouldIncome"), QStringLiteral("应收款")},
        {QStringLiteral("OperatorId"), QStringLiteral("操作员编号")},
        {QStringLiteral("SaleId"), QStringLiteral("操作员编号")},
        {QStringLiteral("ClientId"), QStringLiteral("客户编号")},
        {QStringLiteral("SupplierId"), QStringLiteral("供应商编号")},
        {QStringLiteral("EmployeeId"), QStringLiteral("客服编号")},
        {QStringLiteral("ClientFromType"), QStringLiteral("客户来源编号")},
        {QStringLiteral("Rem"), QStringLiteral("备注")},
        {QStringLiteral("Addr"), QStringLiteral("地址")},
        {QStringLiteral("EMail"), QStringLiteral("电子邮箱")},
        {QStringLiteral("QQ"), QStringLiteral("QQ号")},
        {QStringLiteral("MSN"), QStringLiteral("MSN号")},
        {QStringLiteral("WangWang"), QStringLiteral("旺旺号")},
        {QStringLiteral("Phone"), QStringLiteral("电话")},
        {QStringLiteral("InUse"), QStringLiteral("使用中")},
        {QStringLiteral("StyleCode"), QStringLiteral("款式组代码")},
        {QStringLiteral("StyleId"), QStringLiteral("款式组编号")},
        {QStringLiteral("UserName"), QStringLiteral("用户名")},
        {QStringLiteral("AuthGroupId"), QStringLiteral("权限组编号")},
        {QStringLiteral("ShouldIncomeAmount"), QStringLiteral("余额")},
        {QStringLiteral("ShouldIncomeType"), QStringLiteral("往来类型编号")},
        {QStringLiteral("ShouldIncomeYear"), QStringLiteral("年份")},
        {QStringLiteral("ShouldIncomeMonth"), QStringLiteral("月份")},
    };
    return captions;
}

// Columns named alike that mean something of their own in one table: the
// record query's and the entry screen's titles of that table.
const QHash<QString, Captions> &tableColumns()
{
    // Keyed first by table in schema spelling, then by column in exact case. Several tables
    // caption the same column name differently: PdtCount is 销售数量 in PdtDecRecord, 退货数量 in
    // ClientPdtReturn and 库存数量 in PdtCount. A table with no entry here yields an empty inner hash,
    // so all its columns fall through to commonColumns.
    static const QHash<QString, Captions> captions{
        {QStringLiteral("PdtIncRecord"),
         {{QStringLiteral("IncDate"), QStringLiteral("日期")},
          {QStringLiteral("IncCount"), QStringLiteral("购进数量")},
          {QStringLiteral("IncPrice"), QStringLiteral("购进价格")}}},
        {QStringLiteral("SupplierPdtReturn"),
         {{QStringLiteral("ReturnDate"), QStringLiteral("日期")},
          {QStringLiteral("ReturnCount"), QStringLiteral("退货数量")},
          {QStringLiteral("ReturnPrice"), QStringLiteral("退货价格")},
          {QStringLiteral("Profit"), QStringLiteral("盈亏")}}},
        {QStringLiteral("PdtDecRecord"),
         {{QStringLiteral("DecDate"), QStringLiteral("日期")},
          {QStringLiteral("PdtCount"), QStringLiteral("销售数量")},
          {QStringLiteral("PdtPrice"), QStringLiteral("销售价格")},
          {QStringLiteral("PdtProfit"), QStringLiteral("利润")}}},
        {QStringLiteral("ClientPdtReturn"),
         {{QStringLiteral("ReturnDate"), QStringLiteral("日期")},
          {QStringLiteral("PdtCount"), QStringLiteral("退货数量")},
          {QStringLiteral("PdtPrice"), QStringLiteral("退货价格")},
          {QStringLiteral("PdtProfit"), QStringLiteral("盈亏")}}},
        {QStringLiteral("PdtLoss"),
         {{QStringLiteral("LossDate"), QStringLiteral("日期")},
          {QStringLiteral("PdtCount"), QStringLiteral("损耗数量")},
          {QStringLiteral("PdtPrice"), QStringLiteral("损耗成本")}}},
        {QStringLiteral("PdtChange"),
         {{QStringLiteral("ChangeDate"), QStringLiteral("日期")},
          {QStringLiteral("PdtCount"), QStringLiteral("导入数量(负数为转出)")},
          {QStringLiteral("PdtPrice"), QStringLiteral("成本")}}},
        {QStringLiteral("PdtCount"),
         {{QStringLiteral("PdtCount"), QStringLiteral("库存数量")},
          {QStringLiteral("PdtPrice"), QStringLiteral("平均成本")}}},
        {QStringLiteral("PdtCost"),
         {{QStringLiteral("PdtPrice"), QStringLiteral("库存金额")},
          {QStringLiteral("CostYear"), QStringLiteral("年份")},
          {QStringLiteral("CostMonth"), QStringLiteral("月份")}}},
        {QStringLiteral("OtherIncome"),
         {{QStringLiteral("IncomeType"), QStringLiteral("收支类型编号")},
          {QStringLiteral("IncomeAmount"), QStringLiteral("金额")},
          {QStringLiteral("IncomeDate"), QStringLiteral("日期")},
          {QStringLiteral("OperatorId"), QStringLiteral("经手人编号")}}},
        {QStringLiteral("ClientInfo"),
         {{QStringLiteral("ClientName"), QStringLiteral("客户名称")},
          {QStringLiteral("ClientType"), QStringLiteral("来源编号")},
          {QStringLiteral("ClientLevel"), QStringLiteral("等级编号")},
          {QStringLiteral("Phone"), QStringLiteral("手机号")}}},
        {QStringLiteral("SupplierInfo"),
         {{QStringLiteral("SupplierName"), QStringLiteral("供应商名称")},
          {QStringLiteral("SupplierType"), QStringLiteral("来源编号")},
          {QStringLiteral("SupplierLevel"), QStringLiteral("等级编号")},
          {QStringLiteral("Phone"), QStringLiteral("固定电话")},
          {QStringLiteral("MobilePhone"), QStringLiteral("手机")}}},
        {QStringLiteral("EmployeeInfo"),
         {{QStringLiteral("EmployeeName"), QStringLiteral("客服名称")},
          {QStringLiteral("EmployeeType"), QStringLiteral("类型编号")},
          {QStringLiteral("Salary"), QStringLiteral("底薪")},
          {QStringLiteral("DeleteFlg"), QStringLiteral("已删除")}}},
        {QStringLiteral("EmployeeWork"),
         {{QStringLiteral("WorkDate"), QStringLiteral("日期")},
          {QStringLiteral("WorkTime"), QStringLiteral("上班时间")},
          {QStringLiteral("OffWorkTime"), QStringLiteral("下班时间")},
          {QStringLiteral("WorkState"), QStringLiteral("出勤状态编号")}}},
        {QStringLiteral("WorkDays"),
         {{QStringLiteral("YY"), QStringLiteral("年份")}, {QStringLiteral("Mon1"), QStringLiteral("1月")},
          {QStringLiteral("Mon2"), QStringLiteral("2月")}, {QStringLiteral("Mon3"), QStringLiteral("3月")},
          {QStringLiteral("Mon4"), QStringLiteral("4月")}, {QStringLiteral("Mon5"), QStringLiteral("5月")},
          {QStringLiteral("Mon6"), QStringLiteral("6月")}, {QStringLiteral("Mon7"), QStringLiteral("7月")},
          {QStringLiteral("Mon8"), QStringLiteral("8月")}, {QStringLiteral("Mon9"), QStringLiteral("9月")},
          {QStringLiteral("Mon10"), QStringLiteral("10月")}, {QStringLiteral("Mon11"), QStringLiteral("11月")},
          {QStringLiteral("Mon12"), QStringLiteral("12月")}}},
        {QStringLiteral("SysUser"),
         {{QStringLiteral("UserIdInGroup"), QStringLiteral("组内编号")}}},
        {QStringLiteral("LoginUser"),
         {{QStringLiteral("LoginName"), QStringLiteral("登录名")},
          {QStringLiteral("LoginPass"), QStringLiteral("密码")},
          {QStringLiteral("UserId"), QStringLiteral("用户编号")}}},
        {QStringLiteral("AdminUser"), {{QStringLiteral("UserName"), QStringLiteral("管理员名称")}}},
        {QStringLiteral("AuthGroup"),
         {{QStringLiteral("AuthGroupName"), QStringLiteral("权限组名称")},
          {QStringLiteral("AuthString"), QStringLiteral("权限")},
          {QStringLiteral("AuthGroupId"), QStringLiteral("组标记")}}},
        {QStringLiteral("StyleDefine"),
         {{QStringLiteral("StyleName"), QStringLiteral("款式组名称")}}},
        {QStringLiteral("AllStyle"), {{QStringLiteral("ItemName"), QStringLiteral("款式名称")}}},
        {QStringLiteral("ProductDefine"),
         {{QStringLiteral("ParentCode"), QStringLiteral("上级编码")},
          {QStringLiteral("PdtCodeInt"), QStringLiteral("编码序号")},
          {QStringLiteral("PdtIndex"), QStringLiteral("排列位置")},
          {QStringLiteral("SortFlg"), QStringLiteral("是类别")},
          {QStringLiteral("Pdt_Name"), QStringLiteral("商品名称")},
          {QStringLiteral("Pdt_FullName"), QStringLiteral("商品全称")},
          {QStringLiteral("WebId"), QStringLiteral("网店商品编号")},
          {QStringLiteral("WebUrl"), QStringLiteral("网店地址")}}},
        {QStringLiteral("SysSetting"),
         {{QStringLiteral("SettingType"), QStringLiteral("设置项")},
          {QStringLiteral("SettingValue"), QStringLiteral("值")}}},
        {QStringLiteral("Codes"),
         {{QStringLiteral("Code"), QStringLiteral("代码表")},
          {QStringLiteral("ShortName"), QStringLiteral("简称")},
          {QStringLiteral("FullName"), QStringLiteral("全称")}}},
        {QStringLiteral("EntryReversal"),
         {{QStringLiteral("Kind"), QStringLiteral("单据类别")},
          {QStringLiteral("OriginalId"), QStringLiteral("原单编号")},
          {QStringLiteral("ReversalId"), QStringLiteral("冲销单编号")},
          {QStringLiteral("ReversedOn"), QStringLiteral("冲销日期")},
          {QStringLiteral("Reason"), QStringLiteral("冲销原因")}}},
        {QStringLiteral("SchemaVersion"), {{QStringLiteral("Version"), QStringLiteral("版本")}}},
        {QStringLiteral("OperationLog"),
         {{QStringLiteral("LoggedAt"), QStringLiteral("时间")},
          {QStringLiteral("UserId"), QStringLiteral("用户编号")},
          {QStringLiteral("Computer"), QStringLiteral("电脑")},
          {QStringLiteral("Kind"), QStringLiteral("操作")},
          {QStringLiteral("RecordTable"), QStringLiteral("记录表")},
          {QStringLiteral("RecordId"), QStringLiteral("记录号")},
          {QStringLiteral("Detail"), QStringLiteral("内容")}}},
    };
    return captions;
}

const Captions &settingCaptions()
{
    // Keys are the SettingType values of SysSetting, matched with exact case. SettingCaption does
    // not respell them the way table names are respelled.
    static const Captions captions{
        {QStringLiteral("PdtRootDir"), QStringLiteral("商品图片根目录")},
        {QStringLiteral("PdtCreateFlg"), QStringLiteral("图片目录已建立")},
        {QStringLiteral("PdtRootDirType"), QStringLiteral("图片根目录类型")},
        {QStringLiteral("SalaryAddType"), QStringLiteral("员工工资提成方式")},
        {QStringLiteral("SalaryAddRate"), QStringLiteral("员工工资按销售额提成比率")},
        {QStringLiteral("SalaryAddAmount"), QStringLiteral("员工工资按件提成金额")},
        {QStringLiteral("WorkTime"), QStringLiteral("工作时间开始")},
        {QStringLiteral("OffWorkTime"), QStringLiteral("工作时间结束")},
        {QStringLiteral("MailAddr"), QStringLiteral("发送邮箱")},
        {QStringLiteral("MailUserName"), QStringLiteral("邮箱登录名")},
        {QStringLiteral("MailPass"), QStringLiteral("邮箱密码")},
        {QStringLiteral("SendServerAddr"), QStringLiteral("发送服务器")},
        {QStringLiteral("SendServerPort"), QStringLiteral("发送端口")},
        {QStringLiteral("BackupKeepCount"), QStringLiteral("保留的备份份数")},
        {QStringLiteral("BooksCheckDate"), QStringLiteral("账套检查日期")},
        {QStringLiteral("ReplacedBy"), QStringLiteral("账套已换为")},
    };
    return captions;
}

// The name as the schema spells it, so that a caller's case does not matter.
QString spelled(const QString &table)
{
    // Find compares without case, so "pdtdecrecord" becomes "PdtDecRecord". A name outside the
    // schema is returned unchanged, so the lookups that follow fall back to the caller's own text.
    const Table *found = Find(table);
    return found ? QString::fromLatin1(found->name) : table;
}
} // namespace

QString TableCaption(const QString &table)
{
    // The fallback is the argument as the caller passed it, not the respelled name. For example,
    // TableCaption("pdtdecrecord") gives 销售记录, while TableCaption("Foo") gives "Foo".
    return tableCaptions().value(spelled(table), table);
}

QString ColumnCaption(const QString &table, const QString &column)
{
    // value() returns the table's inner hash, or an empty one for a table without its own
    // captions. QHash copies share their data implicitly, so taking it by value does not duplicate
    // the entries.
    const Captions own = tableColumns().value(spelled(table));
    // The table-specific caption is tried first, then the common one, then the column name itself.
    // Trace: ("ClientInfo", "Phone") stops at the own map with 手机号; ("SupplierInfo", "Addr")
    // misses there and gets 地址 from commonColumns; ("Codes", "Foo") returns "Foo". The column is
    // matched with exact case, so "phone" finds no caption.
    const auto mine = own.constFind(column);
    if (mine != own.constEnd())
        return *mine;
    return commonColumns().value(column, column);
}

QString SettingCaption(const QString &key)
{
    // A key not found with exactly this spelling and case comes back as is. For example,
    // SettingCaption("MailPass") gives 邮箱密码, while SettingCaption("mailpass") gives "mailpass".
    return settingCaptions().value(key, key);
}

} // namespace Schema
