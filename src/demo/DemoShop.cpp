/*
 * Fills a new ledger with a made-up online shop. Generator first builds the catalogue, suppliers,
 * clients and staff in one transaction. It then books Options.Movements dated movements, spread
 * evenly from m_start to m_today, committing every BatchSize movements, and finally four weeks of
 * attendance. While booking it keeps the ledger's state in memory: stock per variant, the list of
 * variants in stock, what each client and supplier owes, and the latest sales and purchases. This
 * way each movement only sells, returns or settles something that exists. Every random choice
 * comes from m_rng, seeded from Options.Seed.
 */
#include "DemoShop.h"

#include "ClientDao.h"
#include "DBMgr.h"
#include "DbConnector.h"
#include "DbError.h"
#include "DbTransaction.h"
#include "EmployeeDao.h"
#include "PdtStockDao.h"
#include "PdtStyleDao.h"
#include "ProductTree.h"
#include "StyleTexts.h"
#include "SupplierDao.h"
#include "SysDao.h"

#include <QFile>
#include <QHash>
#include <QStringList>
#include <optional>
#include <random>
#include <vector>

namespace DemoShop {

namespace {

// Code list ids of the delivered rows.
constexpr int kSources[] = {1, 2, 3, 4, 5};         // ComeFrom
constexpr int kClientLevels[] = {11, 12, 13, 14};
constexpr int kSupplierLevels[] = {15, 16, 17, 18};
constexpr int kExpenseTypes[] = {8, 9};              // office supplies, other expenses
constexpr int kIncomeTypes[] = {19, 20, 21, 22, 23, 24};
constexpr int kRent = 6;
constexpr int kShipping = 7;
constexpr int kEmployeePay = 10;
constexpr int kPaySupplier = 40;
constexpr int kFromClient = 42;
constexpr int kRefundClient = 39;
constexpr int kFromSupplier = 43;
constexpr int kRest = 33;
constexpr int kLeave = 31;
constexpr int kAdminUser = 1;                        // the delivered administrator's SysUser

// Thrown by bookHistory when the progress callback answers false, and caught only in Run.
struct Cancelled
{
};

// Each row holds a top category name followed by its five subcategories; makeCatalogue reads
// row[0] and row[1..5].
const char *const kTops[][6] = {
    {"女装", "连衣裙", "衬衫", "针织衫", "半身裙", "外套"},
    {"男装", "T恤", "衬衫", "夹克", "休闲裤", "卫衣"},
    {"童装", "套装", "连体衣", "外套", "裤子", "睡衣"},
    {"鞋靴", "运动鞋", "皮鞋", "凉鞋", "靴子", "拖鞋"},
    {"箱包", "双肩包", "手提包", "钱包", "旅行箱", "斜挎包"},
    {"配饰", "围巾", "帽子", "手套", "腰带", "袜子"},
    {"家居", "床品", "毛巾", "抱枕", "收纳", "拖鞋"},
    {"数码配件", "手机壳", "数据线", "耳机", "充电器", "支架"},
};
const char *const kColours[] = {"黑色", "白色", "红色", "蓝色", "灰色", "粉色", "绿色", "黄色", "紫色", "卡其色"};
const char *const kSizes[] = {"S", "M", "L", "XL", "XXL", "均码"};
const char *const kWords[] = {"经典", "简约", "韩版", "复古", "百搭", "修身", "宽松", "加厚", "轻薄", "纯棉",
                              "新款", "时尚", "休闲", "通勤", "潮流", "基础"};
const char *const kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴", "徐", "孙", "胡", "朱",
                                 "高", "林", "何", "郭", "马", "罗"};
const char *const kGiven[] = {"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "洋", "艳", "勇", "军", "杰", "娟",
                              "涛", "明", "超", "秀英", "霞", "平", "刚", "桂英", "小红", "晓东"};
const char *const kCities[] = {"杭州", "广州", "义乌", "深圳", "苏州", "泉州", "东莞", "温州", "上海", "宁波"};
const char *const kTrades[] = {"服饰", "鞋业", "箱包", "纺织", "电子", "日用品", "针织", "皮具"};

// One sellable style combination of a product. groups and values are parallel lists of style group
// ids and value ids, passed to every ledger call for this variant. stock mirrors the ledger and
// changes only through addStock.
struct Variant
{
    int product;
    QString style;
    QString styleName;
    QList<int> groups;
    QList<int> values;
    qint64 stock = 0;
    int stockedAt = -1; // place in the list of variants in stock
};

// Prices are in cents. variants holds indexes into m_variants, and supplier stays -1 until
// makeParties assigns one.
struct Product
{
    QString code;
    qint64 costCents;
    qint64 priceCents;
    int supplier;
    std::vector<int> variants;
};

// A remembered sale for later returns. client is an index into m_clients, or -1 for a walk-in
// buyer; priceCents is the unit price; seller is a SysUser id.
struct Sold
{
    int variant;
    qint64 priceCents;
    int client;
    int source;
    int seller;
};

struct Bought
{
    int variant;
    qint64 priceCents;
    int supplier;
};

struct Staff
{
    int employeeId;
    int sysUserId;
    double salary;
};

class Generator
{
public:
    // m_start lies Years years (at least one) before today plus one day, so start and today
    // together span whole years of days.
    Generator(QSqlDatabase db, const Options &options, const Progress &progress)
        : m_db(db), m_options(options), m_progress(progress), m_ledger(db)
    {
        m_rng.seed(options.Seed);
        m_today = options.Today.isValid() ? options.Today : QDate::currentDate();
        m_start = m_today.addYears(-qMax(1, options.Years)).addDays(1);
    }

    // The catalogue, parties and staff must be committed before history starts, because every
    // movement refers to them. makeParties also needs m_products from makeCatalogue in order to
    // assign suppliers.
    Summary Run()
    {
        {
            DbTransaction tx(m_db, Operation{QStringLiteral("生成演示账套"), QStringLiteral("ProductDefine")});
            makeCatalogue();
            makeParties();
            makeStaff();
            tx.Commit();
        }
        // On cancel, the first transaction and the history batches already committed stay in
        // place, and attendance is skipped. Any other exception passes to the caller.
        try {
            bookHistory();
            DbTransaction tx(m_db, Operation{QStringLiteral("生成演示出勤"), QStringLiteral("EmployeeWork")});
            bookAttendance();
            tx.Commit();
        } catch (const Cancelled &) {
            m_summary.Cancelled = true;
        }
        return m_summary;
    }

private:
    // Both bounds are inclusive.
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    bool chance(int percent) { return uniform(0, 99) < percent; }
    template <typename T, size_t N>
    const T &pick(const T (&items)[N])
    {
        return items[uniform(0, int(N) - 1)];
    }
    static double money(qint64 cents) { return double(cents) / 100.0; }
    // A price near `cents`, from `lowPercent` to `highPercent` of it.
    qint64 near(qint64 cents, int lowPercent, int highPercent)
    {
        // For 1000 cents at 95..105 percent, the draw is 950..1050, giving 950 to 1050 cents in
        // steps of one per mille.
        return cents * uniform(lowPercent * 10, highPercent * 10) / 1000;
    }

    void makeCatalogue()
    {
        PdtStyleDao styles(m_db);
        const StyleInfo colour{QString(), QStringLiteral("颜色"), styles.AddGroup(QStringLiteral("颜色"))};
        const StyleInfo size{QString(), QStringLiteral("尺码"), styles.AddGroup(QStringLiteral("尺码"))};
        QList<StyleAttrInfo> colours;
        QList<StyleAttrInfo> sizes;
        for (const char *name : kColours)
            colours << StyleAttrInfo{styles.AddValue(colour.Id, QString::fromUtf8(name)), QString::fromUtf8(name)};
        for (const char *name : kSizes)
            sizes << StyleAttrInfo{styles.AddValue(size.Id, QString::fromUtf8(name)), QString::fromUtf8(name)};

        ProductTree tree(m_db);
        tree.LoadTree();
        // 8 tops × 5 subcategories × 52 gives 2080 products in 48 categories.
        const int perCategory = 52;
        int topSerial = 0;
        for (const auto &top : kTops) {
            // Codes nest: P plus the top serial, then the sub serial, then the product serial.
            const QString topCode = QStringLiteral("P") + ProductTree::TwoDigitSerial(++topSerial);
            ProductTreeNode *topNode = tree.AddChildNode(tree.RootNode(), QString::fromUtf8(top[0]),
                                                         QString::fromUtf8(top[0]), topCode, QString(), true, {});
            ++m_summary.Categories;
            for (int s = 1; s <= 5; ++s) {
                const QString subName = QString::fromUtf8(top[s]);
                const QString subCode = topCode + ProductTree::TwoDigitSerial(s);
                ProductTreeNode *subNode = tree.AddChildNode(topNode, subName, QString::fromUtf8(top[0]) + subName,
                                                             subCode, QString(), true, {});
                ++m_summary.Categories;
                for (int p = 1; p <= perCategory; ++p) {
                    const QString code = subCode + ProductTree::TwoDigitSerial(p);
                    const QString name =
                        QString::fromUtf8(pick(kWords)) + subName + QStringLiteral(" %1").arg(code.mid(1));
                    // Clothes and shoes come in colours and sizes, bags and
                    // gadgets in colours, some things in one kind only.
                    const int shape = topSerial <= 4 ? (chance(85) ? 2 : 0) : (chance(60) ? 1 : 0);
                    QList<StyleInfo> bound;
                    if (shape >= 1)
                        bound << colour;
                    if (shape == 2)
                        bound << size;
                    tree.AddChildNode(subNode, name, name, code, QString(), false, bound);
                    addProduct(code, shape, colour, size, colours, sizes);
                }
            }
        }
        // Throwing here aborts the opening transaction, so no catalogue is left half saved.
        if (tree.SaveTree() != ProductTree::SaveResult::Saved)
            throw DbError(QStringLiteral("演示商品目录未能保存"));
    }

    void addProduct(const QString &code, int shape, const StyleInfo &colour, const StyleInfo &size,
                    const QList<StyleAttrInfo> &colours, const QList<StyleAttrInfo> &sizes)
    {
        Product product;
        product.code = code;
        // Most goods are cheap, a few dear.
        const int tier = uniform(0, 9);
        // 60% cost 5 to 60 yuan, 30% cost 60 to 200 yuan, and 10% cost 200 to 800 yuan.
        product.costCents = tier < 6 ? uniform(500, 6000) : tier < 9 ? uniform(6000, 20000) : uniform(20000, 80000);
        // The markup is 135–220%, rounded up to whole 10 cents. For example, cost 1234 with factor
        // 150 gives 1851, which becomes (1851+9)/10*10 = 1860.
        product.priceCents = (product.costCents * uniform(135, 220) / 100 + 9) / 10 * 10;
        product.supplier = -1;
        const int index = int(m_products.size());

        QList<QList<StyleChoice>> selections;
        if (shape == 0) {
            // A product without styles gets exactly one variant, with an empty selection.
            selections << StyleSelection();
        } else {
            std::vector<int> c(colours.size());
            for (int i = 0; i < int(c.size()); ++i)
                c[i] = i;
            std::shuffle(c.begin(), c.end(), m_rng);
            const int colourCount = uniform(2, 4);
            // The first size index is 0..2 and at most 4 sizes are taken, so the last index
            // reached is 5, the last entry of kSizes.
            const int first = uniform(0, 2);
            const int sizeCount = shape == 2 ? uniform(3, 4) : 1;
            // Variants = colourCount × sizeCount, e.g. 3 colours × 4 sizes = 12. The shuffled
            // order means the colours are all distinct.
            for (int ci = 0; ci < colourCount; ++ci)
                for (int si = 0; si < sizeCount; ++si) {
                    StyleSelection sel{StyleChoice{colour, colours[c[ci]]}};
                    if (shape == 2)
                        sel << StyleChoice{size, sizes[first + si]};
                    selections << sel;
                }
        }
        for (const StyleSelection &sel : selections) {
            Variant v{index, StyleTexts::StyleString(sel), StyleTexts::StyleStringName(sel), {}, {}};
            for (const StyleChoice &choice : sel) {
                v.groups << choice.Group.Id;
                v.values << choice.Value->Id;
            }
            // The variant's index is its position in m_variants, which is pushed on the next line.
            product.variants.push_back(int(m_variants.size()));
            m_variants.push_back(std::move(v));
        }
        m_products.push_back(std::move(product));
        ++m_summary.Products;
    }

    QString personName()
    {
        return QString::fromUtf8(pick(kSurnames)) + QString::fromUtf8(pick(kGiven));
    }

    void makeParties()
    {
        SupplierDao suppliers(m_db);
        const int supplierCount = 40;
        for (int i = 1; i <= supplierCount; ++i) {
            SupplierInfo s;
            const QString city = QString::fromUtf8(pick(kCities));
            s.SupplierName = city + QString::fromUtf8(pick(kTrades)) + QStringLiteral("供应商%1号").arg(i);
            s.Addr = city + QStringLiteral("市工业园%1号").arg(uniform(1, 300));
            s.SupplierType = pick(kSources);
            s.SupplierLevel = pick(kSupplierLevels);
            s.Phone = QStringLiteral("0571-%1").arg(uniform(80000000, 89999999));
            s.MobilePhone = QStringLiteral("13%1").arg(uniform(100000000, 999999999));
            s.Rem = QString();
            m_suppliers.push_back(suppliers.AddSupplier(s));
        }
        m_summary.Suppliers = supplierCount;
        // Each product comes from one supplier, mostly the one of its category.
        for (Product &p : m_products) {
            // The category is the four characters after P. For code P010203, 102 % 40 gives
            // supplier 22 in 80% of cases, so a category mostly shares one supplier.
            const int category = p.code.mid(1, 4).toInt();
            p.supplier = chance(80) ? m_suppliers[size_t(category) % m_suppliers.size()]
                                    : m_suppliers[size_t(uniform(0, supplierCount - 1))];
        }

        ClientDao clients(m_db);
        const int clientCount = 400;
        for (int i = 1; i <= clientCount; ++i) {
            ClientInfo c;
            c.ClientName = personName() + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
            c.ClientType = pick(kSources);
            c.ClientLevel = chance(70) ? kClientLevels[0] : pick(kClientLevels);
            // A 9-digit draw times 10 plus one digit, after the leading 1, makes an 11-digit
            // number.
            c.Phone = QStringLiteral("1%1").arg(uniform(300000000, 899999999) * 10LL + uniform(0, 9));
            c.EMail = QStringLiteral("client%1@example.com").arg(i);
            c.WangWang = QStringLiteral("wang_%1").arg(i);
            c.Addr = QString::fromUtf8(pick(kCities)) + QStringLiteral("市%1路%2号").arg(QString::fromUtf8(pick(kWords)))
                                                           .arg(uniform(1, 999));
            // The client's source is kept so that their sales reuse it.
            m_clients.push_back({clients.AddClient(c), c.ClientType});
        }
        // All balances start at zero. m_supplierIndex maps a supplier id back to its position in
        // m_suppliers and m_supplierOpen.
        m_clientOpen.assign(m_clients.size(), 0);
        m_supplierOpen.resize(m_suppliers.size(), 0);
        for (size_t i = 0; i < m_suppliers.size(); ++i)
            m_supplierIndex.insert(m_suppliers[i], int(i));
        m_summary.Clients = clientCount;
    }

    void makeStaff()
    {
        SysDao sys(m_db);
        sys.AddAuthGroup(QStringLiteral("仓库管理"), QStringLiteral("6,7,8,9,10,11,12,13,14,29"));
        const int storeGroup = sys.GetAuthGroupIdByName(QStringLiteral("仓库管理"));
        const QList<AuthGroupInfo> groups = sys.LoadAssignableAuthGroups();
        EmployeeDao employees(m_db);
        const int count = 8;
        for (int i = 1; i <= count; ++i) {
            EmployeeInfo e;
            e.EmployeeName = personName();
            e.Phone = QStringLiteral("139%1").arg(uniform(10000000, 99999999));
            e.QQ = QString::number(uniform(10000000, 99999999));
            e.Salary = uniform(25, 60) * 100;
            e.EmployeeName += QString::number(i);
            employees.AddEmployee(e);
            EmployeeAuthInfo login;
            login.EmployeeId = e.Id;
            login.EmployeeName = e.EmployeeName;
            login.LoginName = QStringLiteral("staff%1").arg(i);
            // Mostly salespeople, one store keeper.
            login.GroupId = i == count ? storeGroup : groups[i % groups.size()].Id;
            sys.AddEmployeeLogin(login);
            m_staff.push_back({e.Id, login.SysUserId, e.Salary});
        }
        m_summary.Employees = count;
    }

    // The product to trade: best sellers come up far more often.
    int anyVariant()
    {
        const double u = std::uniform_real_distribution<double>(0, 1)(m_rng);
        // Cubing skews the draw toward the first products. With u = 0.5 the index is 0.125 × 2080
        // = 260, and half of all draws fall in the first eighth of the list.
        const int p = std::min(int(m_products.size()) - 1, int(u * u * u * double(m_products.size())));
        const std::vector<int> &vs = m_products[size_t(p)].variants;
        return vs[size_t(uniform(0, int(vs.size()) - 1))];
    }

    // The range stops one short of the end, which leaves out the store keeper.
    int seller() { return m_staff[size_t(uniform(0, int(m_staff.size()) - 2))].sysUserId; }
    int storeKeeper() { return chance(50) ? m_staff.back().sysUserId : kAdminUser; }

    // Returns are drawn from the latest few hundred trades only.
    template <typename T>
    static void remember(std::vector<T> &latest, const T &trade)
    {
        // At 2000 entries the oldest 1000 are dropped in one go, so the list holds between 1000
        // and 2000 trades.
        if (latest.size() >= 2000)
            latest.erase(latest.begin(), latest.begin() + 1000);
        latest.push_back(trade);
    }

    void purchase(int vi, const QDate &date)
    {
        Variant &v = m_variants[size_t(vi)];
        const Product &p = m_products[size_t(v.product)];
        const qint64 count = uniform(4, 16);
        const qint64 price = near(p.costCents, 95, 105);
        const qint64 extra = chance(30) ? uniform(5, 30) * 100 : 0;
        const qint64 total = count * price + extra;
        // 70% of purchases are paid in full; the rest are split evenly between half paid and
        // unpaid. Whatever is unpaid adds to what the shop owes the supplier.
        const qint64 paid = chance(70) ? total : chance(50) ? total / 2 : 0;
        m_ledger.SavePurchase(p.code, v.style, double(count), money(price), money(extra), money(paid), v.styleName,
                              p.supplier, storeKeeper(), date, QString(), v.groups, v.values);
        addStock(vi, count);
        m_supplierOpen[size_t(m_supplierIndex.value(p.supplier))] += total - paid;
        remember(m_bought, Bought{vi, price, p.supplier});
        ++m_summary.Purchases;
    }

    void sale(int vi, const QDate &date)
    {
        Variant &v = m_variants[size_t(vi)];
        const Product &p = m_products[size_t(v.product)];
        // Callers pass only variants with stock of at least 1, so count is 1 to 3 and never more
        // than the stock.
        const qint64 count = std::min<qint64>(v.stock, chance(75) ? 1 : uniform(2, 3));
        const qint64 price = near(p.priceCents, 92, 100);
        const qint64 total = count * price;
        const bool regular = chance(60);
        const int ci = regular ? uniform(0, int(m_clients.size()) - 1) : -1;
        const int clientId = regular ? m_clients[size_t(ci)].first : -1;
        const int source = regular ? m_clients[size_t(ci)].second : pick(kSources);
        // Ordinary buyers pay at once; regular clients sometimes buy on account.
        const qint64 received = !regular || chance(80) ? total : chance(50) ? total / 2 : 0;
        const int who = seller();
        m_ledger.SaveSale(p.code, v.style, double(count), money(price), 0, money(received), v.styleName, who, date,
                          source, clientId, QString(), v.groups, v.values);
        addStock(vi, -count);
        if (regular)
            m_clientOpen[size_t(ci)] += total - received;
        remember(m_sold, Sold{vi, price, ci, source, who});
        ++m_summary.Sales;
    }

    bool clientReturn(const QDate &date)
    {
        if (m_sold.empty())
            return false;
        // Draws from the last 300 remembered sales only. The drawn sale is removed, so it cannot
        // be returned twice.
        const size_t at = size_t(uniform(std::max(0, int(m_sold.size()) - 300), int(m_sold.size()) - 1));
        const Sold s = m_sold[at];
        m_sold.erase(m_sold.begin() + qsizetype(at));
        Variant &v = m_variants[size_t(s.variant)];
        const Product &p = m_products[size_t(v.product)];
        // Walk-in buyers are always refunded. For a regular client, an unrefunded return lowers
        // their balance, which can go negative; settle later pays that back.
        const qint64 paid = s.client < 0 || chance(85) ? s.priceCents : 0;
        const int clientId = s.client < 0 ? -1 : m_clients[size_t(s.client)].first;
        m_ledger.SaveClientReturn(p.code, v.style, 1, money(s.priceCents), 0, money(paid), v.styleName, s.seller,
                                  date, s.source, clientId, QStringLiteral("质量问题退货"), v.groups, v.values);
        addStock(s.variant, 1);
        if (s.client >= 0)
            m_clientOpen[size_t(s.client)] -= s.priceCents - paid;
        ++m_summary.ClientReturns;
        return true;
    }

    bool supplierReturn(const QDate &date)
    {
        if (m_bought.empty())
            return false;
        const size_t at = size_t(uniform(std::max(0, int(m_bought.size()) - 200), int(m_bought.size()) - 1));
        const Bought b = m_bought[at];
        Variant &v = m_variants[size_t(b.variant)];
        // With too little stock, the purchase stays in the list and false sends bookOne on to a
        // sale instead.
        if (v.stock < 2)
            return false;
        m_bought.erase(m_bought.begin() + qsizetype(at));
        const Product &p = m_products[size_t(v.product)];
        // Stock is at least 2 here, so the upper bound min(stock/2, 5) is at least 1.
        const qint64 count = uniform(1, int(std::min<qint64>(v.stock / 2, 5)));
        const qint64 total = count * b.priceCents;
        const qint64 received = chance(70) ? total : 0;
        m_ledger.SaveSupplierReturn(p.code, v.style, double(count), money(b.priceCents), 0, money(received),
                                    v.styleName, b.supplier, storeKeeper(), date, QStringLiteral("次品退回"),
                                    v.groups, v.values);
        addStock(b.variant, -count);
        m_supplierOpen[size_t(m_supplierIndex.value(b.supplier))] -= total - received;
        ++m_summary.SupplierReturns;
        return true;
    }

    // Something on the shelves broken or lost.
    bool loss(const QDate &date)
    {
        if (m_stocked.empty())
            return false;
        const int vi = m_stocked[size_t(uniform(0, int(m_stocked.size()) - 1))];
        Variant &v = m_variants[size_t(vi)];
        const Product &p = m_products[size_t(v.product)];
        m_ledger.SaveLoss(p.code, v.style, 1, date, storeKeeper(), chance(50) ? QStringLiteral("破损") : QStringLiteral("丢失"),
                          v.groups, v.values);
        addStock(vi, -1);
        ++m_summary.Losses;
        return true;
    }

    void stockChange(int vi, const QDate &date)
    {
        Variant &v = m_variants[size_t(vi)];
        const Product &p = m_products[size_t(v.product)];
        // With stock of 4 or more, 40% of changes send out up to half of it; all other changes
        // bring stock in.
        if (v.stock >= 4 && chance(40)) {
            const qint64 count = uniform(1, int(v.stock / 2));
            m_ledger.SaveStockChange(p.code, v.style, v.styleName, -double(count), std::nullopt, date,
                                     storeKeeper(), QStringLiteral("调往实体店"), v.groups, v.values);
            addStock(vi, -count);
            ++m_summary.Exports;
            return;
        }
        const qint64 count = uniform(3, 15);
        m_ledger.SaveStockChange(p.code, v.style, v.styleName, double(count), money(near(p.costCents, 95, 105)),
                                 date, storeKeeper(), QStringLiteral("从实体店调入"), v.groups, v.values);
        addStock(vi, count);
        ++m_summary.Imports;
    }

    // Settles part or all of what one party owes or is owed: a client pays,
    // or is refunded; the shop pays a supplier, or is refunded by it.
    bool settle(const QDate &date)
    {
        const bool clients = chance(60);
        // open refers to the very vector that is changed below. The function returns right after
        // the change, so the alias never goes stale.
        const std::vector<qint64> &open = clients ? m_clientOpen : m_supplierOpen;
        const int n = int(open.size());
        const int from = uniform(0, n - 1);
        for (int k = 0; k < n; ++k) {
            // Scans every party once, starting at a random one. It returns false only when every
            // balance is zero.
            const size_t i = size_t((from + k) % n);
            if (open[i] == 0)
                continue;
            const qint64 whole = open[i] > 0 ? open[i] : -open[i];
            // 40% of the time the whole balance is settled, else half of it, but never less than
            // one cent.
            const qint64 amount = chance(40) ? whole : std::max<qint64>(1, whole / 2);
            if (clients && open[i] > 0) {
                m_ledger.SaveOtherIncome(date, kFromClient, money(amount), m_clients[i].first, -1, -1, kAdminUser,
                                         QStringLiteral("客户付款"));
                m_clientOpen[i] -= amount;
                ++m_summary.Receipts;
            } else if (clients) {
                m_ledger.SaveOtherIncome(date, kRefundClient, -money(amount), m_clients[i].first, -1, -1,
                                         kAdminUser, QStringLiteral("退款给客户"));
                m_clientOpen[i] += amount;
                ++m_summary.Payments;
            } else if (open[i] > 0) {
                m_ledger.SaveOtherIncome(date, kPaySupplier, -money(amount), -1, m_suppliers[i], -1, kAdminUser,
                                         QStringLiteral("支付货款"));
                m_supplierOpen[i] -= amount;
                ++m_summary.Payments;
            } else {
                m_ledger.SaveOtherIncome(date, kFromSupplier, money(amount), -1, m_suppliers[i], -1, kAdminUser,
                                         QStringLiteral("供应商退款"));
                m_supplierOpen[i] += amount;
                ++m_summary.Receipts;
            }
            return true;
        }
        return false;
    }

    void otherEntry(const QDate &date)
    {
        if (chance(50)) {
            m_ledger.SaveOtherIncome(date, pick(kIncomeTypes), money(uniform(1000, 50000)), -1, -1, -1, kAdminUser,
                                     QString());
        } else {
            m_ledger.SaveOtherIncome(date, pick(kExpenseTypes), -money(uniform(500, 30000)), -1, -1, -1,
                                     kAdminUser, QString());
        }
        ++m_summary.OtherEntries;
    }

    // Rent, shipping and last month's pay, booked on the first trading day of a month.
    void monthStart(const QDate &date)
    {
        m_ledger.SaveOtherIncome(date, kRent, -money(uniform(300000, 360000)), -1, -1, -1, kAdminUser,
                                 QStringLiteral("房租水电"));
        m_ledger.SaveOtherIncome(date, kShipping, -money(uniform(80000, 250000)), -1, -1, -1, kAdminUser,
                                 QStringLiteral("上月快递费"));
        m_summary.OtherEntries += 2;
        for (const Staff &s : m_staff) {
            // Salary is in yuan, with a bonus of 0 to 1200 yuan added.
            const double pay = s.salary + money(uniform(0, 120000));
            m_ledger.SaveOtherIncome(date, kEmployeePay, -pay, -1, -1, s.employeeId, kAdminUser,
                                     QStringLiteral("上月工资"));
            ++m_summary.OtherEntries;
        }
    }

    // A sale of something in stock: mostly of a popular product, else of
    // anything on the shelves; with nothing in stock, a restocking instead.
    void sellOrRestock(int vi, const QDate &date)
    {
        for (int tries = 0; tries < 4; ++tries) {
            const int candidate = tries == 0 ? vi : anyVariant();
            // The first try is the variant passed in; up to three more are drawn from anyVariant.
            if (m_variants[size_t(candidate)].stock >= 1)
                return sale(candidate, date);
        }
        // With nothing found, a random stocked variant is sold 70% of the time; otherwise the
        // original variant is restocked.
        if (!m_stocked.empty() && chance(70))
            return sale(m_stocked[size_t(uniform(0, int(m_stocked.size()) - 1))], date);
        purchase(vi, date);
    }

    // Changes a variant's stock, keeping the list of variants in stock.
    void addStock(int vi, qint64 delta)
    {
        Variant &v = m_variants[size_t(vi)];
        const bool had = v.stock > 0;
        v.stock += delta;
        // Keeps m_stocked unordered and compact by swap-and-pop. For [4, 9, 7], when variant 9
        // runs out, 7 moves into slot 1, its stockedAt becomes 1, and the list is [4, 7].
        if (!had && v.stock > 0) {
            v.stockedAt = int(m_stocked.size());
            m_stocked.push_back(vi);
        } else if (had && v.stock <= 0) {
            const int last = m_stocked.back();
            m_stocked[size_t(v.stockedAt)] = last;
            m_variants[size_t(last)].stockedAt = v.stockedAt;
            m_stocked.pop_back();
            v.stockedAt = -1;
        }
    }

    // One movement or settlement; of a kind with nothing to act on yet (no
    // sale to take back, nobody owing), a sale instead.
    void bookOne(const QDate &date)
    {
        // Out of 1000: 650 sell-or-restock, 20 purchases, 40 client returns, 25 supplier returns,
        // 15 losses, 20 stock changes, 100 settlements and 30 other entries. The rest (670–699 and
        // 930–999), and any kind that finds nothing to act on, fall through to sell-or-restock.
        const int r = uniform(0, 999);
        const int vi = anyVariant();
        if (r < 650)
            return sellOrRestock(vi, date);
        if (r < 670)
            return purchase(vi, date);
        if (r >= 700 && r < 740 && clientReturn(date))
            return;
        if (r >= 740 && r < 765 && supplierReturn(date))
            return;
        if (r >= 765 && r < 780 && loss(date))
            return;
        if (r >= 780 && r < 800)
            return stockChange(vi, date);
        if (r >= 800 && r < 900 && settle(date))
            return;
        if (r >= 900 && r < 930)
            return otherEntry(date);
        sellOrRestock(vi, date);
    }

    void bookHistory()
    {
        const qint64 total = qMax(0, m_options.Movements);
        // Counts both ends, so a start and today one day apart give 2 days.
        const qint64 days = m_start.daysTo(m_today) + 1;
        const int batch = qMax(1, m_options.BatchSize);
        std::optional<DbTransaction> tx;
        QDate month;
        for (qint64 i = 0; i < total; ++i) {
            if (!tx)
                tx.emplace(m_db, Operation{QStringLiteral("生成演示记录"), QStringLiteral("PdtDecRecord")});
            // Dates never go backwards. With 1000 movements over 366 days, movement 500 falls 183
            // days after the start.
            const QDate date = m_start.addDays(i * days / total);
            // Month-start costs are booked when the month changes, so the first month gets none.
            if (month.isValid() && (date.year() != month.year() || date.month() != month.month()))
                monthStart(date);
            month = date;
            bookOne(date);
            // The last movement always closes its batch, even when the batch is not full.
            const bool batchEnds = (i + 1) % batch == 0 || i + 1 == total;
            if (batchEnds) {
                tx->Commit();
                tx.reset();
            }
            // Progress is reported every 200 movements and at each batch end. A false answer
            // throws Cancelled, leaving the batch's transaction uncommitted.
            if (m_progress && (batchEnds || (i + 1) % 200 == 0) && !m_progress(i + 1, total))
                throw Cancelled();
        }
    }

    // The last four weeks of clocking in and out.
    void bookAttendance()
    {
        EmployeeDao employees(m_db);
        // 28 days, today included. Sundays are rest days, and 4% of the other days are leave.
        for (QDate d = m_today.addDays(-27); d <= m_today; d = d.addDays(1)) {
            for (const Staff &s : m_staff) {
                ++m_summary.AttendanceDays;
                if (d.dayOfWeek() == 7) {
                    employees.SetWorkState(s.employeeId, d, kRest);
                    continue;
                }
                if (chance(4)) {
                    employees.SetWorkState(s.employeeId, d, kLeave);
                    continue;
                }
                employees.ClockIn(s.employeeId, QDateTime(d, QTime(8, 40).addSecs(uniform(0, 40 * 60))));
                // Past days always get a clock-out; today gets one only half of the time.
                if (d < m_today || chance(50))
                    employees.ClockOut(s.employeeId, QDateTime(d, QTime(17, 50).addSecs(uniform(0, 50 * 60))));
            }
        }
    }

    QSqlDatabase m_db;
    Options m_options;
    Progress m_progress;
    // Every movement and settlement is booked through this one object.
    PdtStockDao m_ledger;
    std::mt19937 m_rng;
    QDate m_today;
    QDate m_start;
    Summary m_summary;
    std::vector<Product> m_products;
    std::vector<Variant> m_variants;
    // Order does not matter. addStock keeps each variant's stockedAt pointing at its slot here.
    std::vector<int> m_stocked;                   // variants in stock
    std::vector<int> m_suppliers;
    QHash<int, int> m_supplierIndex;
    std::vector<std::pair<int, int>> m_clients;   // id, source
    std::vector<qint64> m_clientOpen;             // what each client owes, in cents
    std::vector<qint64> m_supplierOpen;           // what the shop owes each supplier, in cents
    std::vector<Staff> m_staff;
    std::vector<Sold> m_sold;
    std::vector<Bought> m_bought;
};

} // namespace

Summary Generate(QSqlDatabase db, const Options &options, const Progress &progress)
{
    Generator generator(db, options, progress);
    return generator.Run();
}

Summary Generate(const DbLocation &location, const QString &password, const Options &options,
                 const Progress &progress)
{
    const QString name = QStringLiteral("lumora-demo");
    QSqlDatabase db = DbConnector::CreateNew(location, password, name);
    // Drops this function's handle before the connection is released by name. Only an embedded
    // file is removed; a server database stays.
    const auto removeFile = [&] {
        db = QSqlDatabase();
        ReleaseConnection(name);
        if (!location.isServer())
            QFile::remove(location.path);
    };
    Summary summary;
    try {
        summary = Generate(db, options, progress);
    } catch (...) {
        removeFile();
        throw;
    }
    // A cancelled demo is not kept: the file is removed, but the summary is still returned.
    if (summary.Cancelled) {
        removeFile();
        return summary;
    }
    db = QSqlDatabase();
    ReleaseConnection(name);
    return summary;
}

} // namespace DemoShop
