// Builds a catalogue of 10,000 nodes with bound style groups and prints how
// long the product tree takes to load next to one plain read of ProductDefine.
//
//   catalogue_bench [--nodes N] [--runs R] [--server postgresql://user@host:port/maintenance-db]
//
// Without --server the catalogue lives in a temporary SQLite file.

#include "BaseDao.h"
#include "CommonInfo.h"
#include "DBMgr.h"
#include "DbConnector.h"
#include "DbError.h"
#include "PdtStyleDao.h"
#include "ProductDefineDao.h"
#include "ProductTree.h"
#include "TPdtTreeFrm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// All report lines go to standard output through this one stream, which is flushed before run
// returns.
QTextStream out(stdout);

// A copy whose texts have storage of their own, as rows fresh from the
// database have.
QString own(const QString &s)
{
    // Builds the text from its characters, so it gets a buffer of its own and shares none with the
    // source string.
    return QString(s.constData(), s.size());
}

QList<PdtDefineInfo> ownCopy(const QList<PdtDefineInfo> &rows)
{
    QList<PdtDefineInfo> copy;
    copy.reserve(rows.size());
    for (const PdtDefineInfo &r : rows) {
        PdtDefineInfo c = r;
        // All seven text fields are re-owned, so the copy shares no text buffer with the rows read
        // once before the runs.
        for (QString *text : {&c.Pdt_Name, &c.Pdt_FullName, &c.ParentCode, &c.PdtCode, &c.WebId, &c.WebUrl, &c.Rem})
            *text = own(*text);
        copy << c;
    }
    return copy;
}

double elapsedMs(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    // nsecsElapsed gives nanoseconds; dividing by 1e6 reports milliseconds with fractions.
    return double(t.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    // Takes the value by copy so sorting leaves the caller's list alone. With an even count it
    // picks the upper middle; with 11 runs it picks the sixth fastest.
    return times[times.size() / 2];
}

double best(const std::vector<double> &times)
{
    // The caller's list must not be empty. run always holds at least one time per list, since runs
    // is at least 1.
    return *std::min_element(times.begin(), times.end());
}

// Categories of three levels: top categories, their sub-categories, and the
// products below those, until `total` nodes exist.
void buildCatalogue(int total, const QList<StyleInfo> &groups)
{
    ProductTree tree;
    tree.LoadTree();
    const int tops = 20;
    const int subsPerTop = 10;
    // For 10,000 nodes: 20 tops and 200 subs leave 9,780 products. Rounding up over 200 subs gives
    // 49 each, but 200 × 49 would make 10,020 nodes. The made < total guards therefore stop the
    // last sub at 29 products.
    const int products = total - tops - tops * subsPerTop;
    const int perSub = (products + tops * subsPerTop - 1) / (tops * subsPerTop);
    int made = 0;
    for (int t = 1; t <= tops && made < total; ++t) {
        const QString topCode = QStringLiteral("P") + ProductTree::TwoDigitSerial(t);
        ProductTreeNode *top = tree.AddChildNode(nullptr, QStringLiteral("类别%1").arg(t), QStringLiteral("类别%1").arg(t),
                                                 topCode, QString(), true, {});
        ++made;
        for (int s = 1; s <= subsPerTop && made < total; ++s) {
            const QString subCode = topCode + ProductTree::TwoDigitSerial(s);
            ProductTreeNode *sub = tree.AddChildNode(top, QStringLiteral("子类%1-%2").arg(t).arg(s),
                                                     QStringLiteral("子类%1-%2").arg(t).arg(s), subCode,
                                                     QString(), true, {});
            ++made;
            for (int p = 1; p <= perSub && made < total; ++p) {
                QList<StyleInfo> bound;
                // Product p binds 1 + p % 3 groups, starting at index (p + 1) % 5. p = 1 binds
                // groups 2 and 3, p = 2 binds 3, 4 and 0, and p = 3 binds group 4 only.
                for (int g = 0; g < 1 + (p % 3) && g < groups.size(); ++g)
                    bound << groups[(p + g) % groups.size()];
                // Every product name carries a single quote.
                const QString name = QStringLiteral("商品'%1-%2-%3").arg(t).arg(s).arg(p);
                tree.AddChildNode(sub, name, name, subCode + ProductTree::TwoDigitSerial(p),
                                  QStringLiteral("说明"), false, bound);
                ++made;
            }
        }
    }
    QElapsedTimer t;
    t.start();
    // Only the save is timed here; building the nodes in memory is not.
    tree.SaveTree();
    out << "catalogue written: " << tree.NodeCount() << " nodes, save " << t.elapsed() << " ms\n";
}

int run(int nodes, int runs)
{
    // Five groups with six values each are added before the catalogue, so products can be bound to
    // them.
    PdtStyleDao styles;
    QList<StyleInfo> groups;
    const char *names[] = {"颜色", "尺码", "材质", "款式", "产地"};
    for (const char *name : names) {
        const int id = styles.AddGroup(QString::fromUtf8(name));
        for (int v = 1; v <= 6; ++v)
            styles.AddValue(id, QString::fromUtf8(name) + QString::number(v));
        groups << StyleInfo{QString(), QString::fromUtf8(name), id};
    }
    buildCatalogue(nodes, groups);

    BaseDao plain;
    ProductDefineDao defineDao;
    // These rows and bindings are read once, outside the timed runs. The build measurement then
    // works from them with no SQL.
    const QList<PdtDefineInfo> rows = defineDao.AllNodes();
    const QList<StyleInfo> allGroups = styles.StylesOfProduct(QStringLiteral("0"));
    QList<QPair<QString, int>> bindingRows;
    styles.ForEachBinding([&](const QString &code, int groupId) { bindingRows.append({code, groupId}); });

    // The measurements take turns, so a busy machine slows them alike.
    std::vector<double> selectTimes, loadTimes, buildTimes, nodeTimes, bindingTimes;
    int plainRows = 0;
    int loaded = 0;
    int statements = 0;
    for (int run = 0; run < runs; ++run) {
        // Each column of each row is fetched, so the plain read does the same fetch work as
        // reading every field.
        selectTimes.push_back(elapsedMs([&] {
            DbRows q = plain.Select(QStringLiteral("select * from ProductDefine"));
            const int columns = q.record().count();
            plainRows = 0;
            while (q.next()) {
                for (int c = 0; c < columns; ++c)
                    q.value(c);
                ++plainRows;
            }
        }));
        statements = 0;
        // The hook counts statements only while LoadTree runs. It is cleared right after, so the
        // other measurements add nothing.
        BaseDao::SetStatementHook([&](const QString &) { ++statements; });
        loadTimes.push_back(elapsedMs([&] {
            ProductTree tree;
            tree.LoadTree();
            loaded = tree.NodeCount();
        }));
        BaseDao::SetStatementHook({});
        // Building takes over rows it then owns and frees, as the load does.
        QList<PdtDefineInfo> fresh = ownCopy(rows);
        buildTimes.push_back(elapsedMs([&] {
            ProductTree tree;
            tree.BuildTree(std::move(fresh), allGroups, bindingRows);
        }));
        // These two time the node read and the binding read of LoadTree on their own, for the
        // breakdown lines.
        nodeTimes.push_back(elapsedMs([&] { defineDao.ForEachNode([](PdtDefineInfo &) {}); }));
        bindingTimes.push_back(elapsedMs([&] { styles.ForEachBinding([](const QString &, int) {}); }));
    }

    // The panel is built from the master loaded once, so each run times only the construction of
    // the widget.
    ProductTree::LoadMaster();
    std::vector<double> panelTimes;
    for (int run = 0; run < runs; ++run)
        panelTimes.push_back(elapsedMs([] { TPdtTreeFrm panel(nullptr, true); }));

    out << "nodes in table:                 " << plainRows << " (" << bindingRows.size() << " style bindings)\n";
    out << "nodes loaded by LoadTree:       " << loaded << "\n";
    out << "statements per LoadTree:        " << statements << "\n";
    out << QStringLiteral("%1 runs, times in ms:              best   median\n").arg(runs);
    const auto line = [&](const char *label, const std::vector<double> &times) {
        out << QStringLiteral("  %1 %2 %3\n")
                   .arg(QString::fromUtf8(label), -30)
                   .arg(best(times), 7, 'f', 1)
                   .arg(median(times), 8, 'f', 1);
    };
    line("plain select of ProductDefine", selectTimes);
    line("building the tree (no SQL)", buildTimes);
    line("LoadTree", loadTimes);
    line("  of which reading the nodes", nodeTimes);
    line("  of which reading bindings", bindingTimes);
    line("tree panel from the master", panelTimes);
    // The run passes only if LoadTree read every row of the table.
    bool within = loaded == plainRows;
    for (const auto &[name, pick] : {std::pair<const char *, double (*)(const std::vector<double> &)>{
                                         "best", [](const std::vector<double> &t) { return best(t); }},
                                     {"median", [](const std::vector<double> &t) { return median(t); }}}) {
        // The limit is twice the plain read plus the in-memory build. For example, a best select
        // of 10 ms and a best build of 5 ms allow 25 ms. It is checked with both best and median,
        // and both must hold.
        const double limit = 2 * pick(selectTimes) + pick(buildTimes);
        const double load = pick(loadTimes);
        out << QStringLiteral("LoadTree %1 ms against 2 x select + building = %2 ms (%3): %4\n")
                   .arg(load, 0, 'f', 1)
                   .arg(limit, 0, 'f', 1)
                   .arg(QString::fromLatin1(name))
                   .arg(load <= limit ? QStringLiteral("within") : QStringLiteral("OVER"));
        within = within && load <= limit;
    }
    out.flush();
    // Exit 0 when within the limit, 1 when over; main returns 2 for a database error.
    return within ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    // Without a display the widgets still construct on the offscreen platform, unless the caller
    // chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int nodes = 10000;
    int runs = 11;
    QString server;
    const QStringList args = app.arguments();
    // Options are read in flag–value pairs. A flag with no value after it is ignored, and an
    // unknown flag is skipped together with its value. --runs below 1 becomes 1.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--nodes"))
            nodes = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--server"))
            server = args[i + 1];
    }

    // The temporary folder exists in both modes and is removed when main returns.
    QTemporaryDir dir;
    DbLocation location;
    QString maintenance;
    try {
        if (server.isEmpty()) {
            location = DbLocation::File(dir.path() + QStringLiteral("/bench.db"));
            out << "engine: SQLite (" << location.path << ")\n";
        } else {
            location = DbLocation::Parse(server);
            // The database named in the URL serves only as the maintenance database. The bench
            // creates and later drops a fresh one with a random 12-character suffix, so repeated
            // runs never meet old rows.
            maintenance = location.database;
            location.database = QStringLiteral("lumora_bench_")
                + QUuid::createUuid().toString(QUuid::Id128).left(12);
            DbConnector::CreateServerDatabase(location, QString(), maintenance);
            out << "engine: PostgreSQL (" << location.ToString() << ")\n";
        }
        DBMgr::GetInstance().SetConnection(DbConnector::CreateNew(location, QString(), QStringLiteral("bench")));
    } catch (const DbError &e) {
        std::fprintf(stderr, "cannot create the database: %s\n", qPrintable(e.Message()));
        return 2;
    }

    int rc = 2;
    try {
        rc = run(nodes, runs);
    } catch (const DbError &e) {
        std::fprintf(stderr, "database error: %s\n%s\n", qPrintable(e.Message()), qPrintable(e.Sql()));
    }
    // The connection is released before the drop, since PostgreSQL refuses to drop a database that
    // still has a session. A failed drop is ignored and does not change the exit code.
    CommonInfo::Destroy();
    DBMgr::GetInstance().Reset();
    if (location.isServer()) {
        try {
            DbConnector::DropServerDatabase(location, QString(), maintenance);
        } catch (const DbError &) {
        }
    }
    return rc;
}
