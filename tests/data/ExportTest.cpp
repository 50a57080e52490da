/*
 * Exports a ResultGrid to an xlsx workbook with DBGrid2Excel and ExportGridToExcel, then reads the
 * file back through ReadWorkbook. ReadWorkbook gives a JSON object of sheets, cells, row heights,
 * column widths and formula use. Each test runs per engine. SetUp opens a test database, installs
 * a RecordingMessageSeam so messages, dialog folders and file-dialog answers can be scripted and
 * read back, forgets remembered dialog folders, and builds a grid with a fixed font and size
 * inside a host window. TearDown undoes these in reverse order. The tests cover layout, cell
 * types, number formats, sort order, empty results, failed writes, replaced files, the save dialog
 * and the progress dialog.
 */
#include "BaseDao.h"
#include "DBGrid2Excel.h"
#include "MessageSeam.h"
#include "NumberFormat.h"
#include "ResultGrid.h"
#include "TestDatabase.h"
#include "Unprivileged.h"
#include "WorkbookReader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using Engine = SqlDialect::Engine;
using Format = ResultGridModel::Format;

// Messages are recorded as "kind:text", so these are the recorded forms of the success message and
// the no-data message.
const QString kDone = QStringLiteral("info:导出Excel文件成功!");
const QString kNoData = QStringLiteral("info:没有数据可以导出!");

class ExportTest : public ::testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
        m_db = std::make_unique<TestDatabase>(GetParam());
        // The raw pointer is kept before ownership moves into MessageSeam::Install. Install hands
        // back the previous seam, which TearDown puts back.
        auto seam = std::make_unique<RecordingMessageSeam>();
        m_seam = seam.get();
        m_previousSeam = MessageSeam::Install(std::move(seam));
        // Remembered folders are dropped so the first save dialog opens in the start folder, as
        // the dialog test expects.
        DialogFolders::Forget();
        m_window = std::make_unique<QWidget>();
        m_window->setObjectName(QStringLiteral("exportHost"));
        // The grid is owned by the window. m_grid must not be used once TearDown resets m_window.
        m_grid = new ResultGrid(m_window.get());
        m_grid->setFont(QFont(QStringLiteral("宋体"), 11));
        m_grid->resize(600, 300);
        // QTemporaryDir removes its folder with all contents when the fixture is destroyed.
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        // The window goes first, then the seam is restored, then the database: the reverse of
        // SetUp's order.
        m_window.reset();
        if (m_previousSeam)
            MessageSeam::Install(std::move(m_previousSeam));
        m_db.reset();
    }

    // Adds a product under parent "P" and a stock row with an empty style string. The shown amount
    // is count * price.
    void addStock(const QString &code, const QString &name, const QString &rem, double count,
                  double price)
    {
        BaseDao dao;
        dao.InsertRow("ProductDefine", {"PdtCode", "ParentCode", "SortFlg", "Pdt_Name", "Rem"},
                      {code, "P", 0, name, rem});
        dao.InsertRow("PdtCount", {"PdtCode", "PdtStyleString", "PdtCount", "PdtPrice"},
                      {code, "", count, price});
    }

    // Four records (oldest last) and the sum row; code, name, count, amount
    // and remark shown; IsSum and the id hidden.
    void openStockList()
    {
        // The code "007" must stay text with its leading zeros. The remarks "=1+1", "it's", "" and
        // "100%" must arrive as plain text, an empty cell and plain text.
        addStock("007", "红茶", "=1+1", 3, 1.125);
        addStock("P02", "绿茶", "it's", 0.5, 12);
        addStock("P03", "白茶", "", 0, 7.5);
        addStock("P04", "黑茶", "100%", 2.25, 0.1);
        // Records and a sum row are joined with union all. The sum row has IsSum '1' and Id 0, and
        // "order by 7 desc" sorts on Id, so the last stock added comes first and the sum row comes
        // last.
        m_grid->Open(QStringLiteral(
                         "select a.PdtCode, b.Pdt_Name, a.PdtCount, a.PdtCount * a.PdtPrice as Amount, "
                         "b.Rem, '0' as IsSum, a.Id from PdtCount a left join ProductDefine b on "
                         "a.PdtCode = b.PdtCode union all select '合计', '', %1, %2, '', '1' as IsSum, 0 "
                         "from PdtCount a order by 7 desc")
                         .arg(BaseDao::SumOrZero("a.PdtCount"), BaseDao::SumOrZero("a.PdtCount * a.PdtPrice")));
        // Titles, widths in pixels and five shown columns. In the expected widths below, a width
        // of 60 px becomes 8 (60 / 7 = 8.57 with the fraction dropped).
        SetGridColumns(m_grid, {"商品编码", "商品名称", "库存量", "总成本", "备注"}, {70, 140, 50, 60, 100}, 5);
        // Columns 2 and 3 are count and amount, shown with the grid's figure format.
        m_grid->SetColumnFormat({2, 3}, Format::Figure);
        // Column 6 is the id. It is hidden, so the sheet's maxColumn stays 5.
        m_grid->HideColumns({6});
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    std::unique_ptr<TestDatabase> m_db;
    RecordingMessageSeam *m_seam = nullptr;
    std::unique_ptr<MessageSeam> m_previousSeam;
    std::unique_ptr<QWidget> m_window;
    ResultGrid *m_grid = nullptr;
    QTemporaryDir m_dir;
};

TEST_P(ExportTest, WritesHeaderRowsWidthsHeightsAndFont)
{
    openStockList();
    const QString file = path("库存.xlsx");
    // One successful export shows exactly one success message.
    ASSERT_TRUE(DBGrid2Excel(m_grid, file));
    EXPECT_EQ(m_seam->messages, QStringList{kDone});

    const QJsonObject book = ReadWorkbook(file);
    ASSERT_FALSE(book.isEmpty());
    EXPECT_EQ(book["sheets"].toInt(), 1);
    EXPECT_EQ(book["maxRow"].toInt(), 6);    // header + 4 records + sum row
    EXPECT_EQ(book["maxColumn"].toInt(), 5); // IsSum and the id are not shown

    const QStringList titles = {"商品编码", "商品名称", "库存量", "总成本", "备注"};
    const QStringList letters = {"A", "B", "C", "D", "E"};
    const int widths[] = {10, 20, 7, 8, 14}; // pixels / 7
    for (int i = 0; i < 5; ++i) {
        const QJsonObject head = WorkbookCell(book, letters[i] + "1");
        EXPECT_EQ(head["value"].toString(), titles[i]);
        EXPECT_EQ(head["type"].toString(), "s");
        EXPECT_EQ(head["fill"].toString(), "solid");
        EXPECT_EQ(head["fillColour"].toString(), "FFC0C0C0");
        // Each heading is a grey solid-filled text cell, and its column is as wide as the grid's
        // column allows.
        EXPECT_EQ(WorkbookColumnWidth(book, letters[i]), widths[i]) << letters[i].toStdString();
    }

    const QJsonObject heights = book["heights"].toObject();
    // The header row is 20 high and rows 2 to 6 are 16; no height is written past the last row.
    EXPECT_EQ(heights["1"].toDouble(), 20);
    for (int r = 2; r <= 6; ++r)
        EXPECT_EQ(heights[QString::number(r)].toDouble(), 16) << "row " << r;
    EXPECT_FALSE(heights.contains("7"));

    for (const char *name : {"A1", "B3", "C4", "E2", "A6", "D6"}) {
        EXPECT_EQ(WorkbookCell(book, name)["font"].toString(), "宋体") << name;
        EXPECT_EQ(WorkbookCell(book, name)["size"].toDouble(), 11) << name;
    }
    // Records have no fill; every cell of the sum row (row 6), empty ones
    // included, has the grid's sum-row colour.
    for (const char *name : {"A2", "B3", "C4", "D5", "E5"})
        EXPECT_TRUE(WorkbookCell(book, name)["fill"].isNull()) << name;
    // The sum-row fill must reach every shown column, the empty B6 and E6 included.
    for (const QString &letter : letters) {
        const QJsonObject sum = WorkbookCell(book, letter + "6");
        EXPECT_EQ(sum["fill"].toString(), "solid") << letter.toStdString();
        EXPECT_EQ(sum["fillColour"].toString(), "FFA6CAF0") << letter.toStdString();
    }
}

TEST_P(ExportTest, WritesEveryRecordOnceWithNumbersAsNumbersAndTextsAsText)
{
    openStockList();
    const QString file = path("stock.xlsx");
    ASSERT_TRUE(DBGrid2Excel(m_grid, file));
    const QJsonObject book = ReadWorkbook(file);
    ASSERT_FALSE(book.isEmpty());

    // Amounts are exported as the figures the grid shows. For example, 2.25 * 0.1 = 0.225 is shown
    // and stored as 0.23, and 3 * 1.125 = 3.375 as 3.38. The sum row's count is 3 + 0.5 + 0 + 2.25
    // = 5.75, and its amount is 3.375 + 6 + 0 + 0.225 = 9.6.
    const struct
    {
        const char *cell;
        QJsonValue value;
        const char *type;
    } expected[] = {
        {"A2", "P04", "s"},   {"C2", 2.25, "n"},   {"D2", 0.23, "n"},       {"E2", "100%", "s"},
        {"A3", "P03", "s"},   {"C3", 0, "n"},      {"D3", 0, "n"},
        {"A4", "P02", "s"},   {"B4", "绿茶", "s"}, {"C4", 0.5, "n"},        {"E4", "it's", "s"},
        {"A5", "007", "s"},   {"C5", 3, "n"},      {"D5", 3.38, "n"},       {"E5", "=1+1", "s"},
        {"A6", "合计", "s"},  {"C6", 5.75, "n"},   {"D6", 9.6, "n"},
    };
    for (const auto &e : expected) {
        const QJsonObject c = WorkbookCell(book, e.cell);
        EXPECT_EQ(c["type"].toString(), e.type) << e.cell;
        // Texts must match exactly; numbers only to within 1e-12.
        if (e.value.isString())
            EXPECT_EQ(c["value"].toString(), e.value.toString()) << e.cell;
        else
            EXPECT_NEAR(c["value"].toDouble(), e.value.toDouble(), 1e-12) << e.cell;
    }
    // The figure the grid shows, kept as a number.
    EXPECT_EQ(m_grid->Model()->DisplayText(0, 3), "0.23");
    // "=1+1" is stored as text, so the workbook holds no formula.
    EXPECT_FALSE(book["formulas"].toBool());
    // Empty texts leave the cell empty.
    EXPECT_TRUE(WorkbookCell(book, "E3")["value"].isNull());
    // The sum row's empty name leaves B6 without a value.
    EXPECT_TRUE(WorkbookCell(book, "B6")["value"].isNull());
}

TEST_P(ExportTest, FiguresAreTheShownFiguresWithTheColumnsNumberFormat)
{
    // Name, a ".##" figure, a "0.00" statement figure, a plain number; the sum
    // row hands its figure over as text, as SQLite may do with a sum.
    const QString row = QStringLiteral("select '%1' as Name, %2 as Shown, %3 as Stated, "
                                       "cast(%4 as double precision) as Raw, '%5' as IsSum, %6 as Pos");
    // The cast makes every engine hand back a double rather than an integer or decimal.
    const auto number = [](const char *v) { return QStringLiteral("cast(%1 as double precision)").arg(v); };
    // Five rows. Row "a" is 44 / 9 = 4.888…, which shows as 4.89. Row "d" is -1.005, which shows
    // as -1.01. The sum row gives its figure as the text '12.345', which must still be exported as
    // the number 12.35. Pos orders the rows.
    m_grid->Open(QStringList{row.arg("a", number("44.0 / 9"), number("44.0 / 9"), "1.23456", "0", "1"),
                             row.arg("b", number("3"), number("3"), "2", "0", "2"),
                             row.arg("c", number("0"), number("0"), "0", "0", "3"),
                             row.arg("d", number("-1.005"), number("-1.005"), "-7.5", "0", "4"),
                             row.arg("合计", "'12.345'", number("6.8833"), "0", "1", "5")}
                     .join(" union all ") + " order by 6");
    // Four columns are shown, so IsSum (column 4) stays off the sheet; Pos (column 5) is hidden
    // below.
    SetGridColumns(m_grid, {"名称", "金额", "余额", "数量"}, {70, 70, 70, 70}, 4);
    m_grid->SetColumnFormat({1}, Format::Figure);
    m_grid->SetColumnFormat({2}, Format::Statement);
    m_grid->HideColumns({5});
    const QString file = path("figures.xlsx");
    ASSERT_TRUE(DBGrid2Excel(m_grid, file));
    const QJsonObject book = ReadWorkbook(file);
    ASSERT_FALSE(book.isEmpty());
    ASSERT_EQ(book["maxRow"].toInt(), 6);

    // One number format per column: ".##" cells the general form (the figure
    // rounded to the cent shows at most two decimals, no trailing zeros, no
    // bare point, zero as 0, as on the screen); "0.00" cells two decimals.
    const QString statement = "0.00", general = "General";
    // Figure columns get the General format and the statement column gets "0.00". The plain column
    // D keeps its full value, such as 1.23456.
    const struct
    {
        const char *cell;
        double value;
        QString format;
    } expected[] = {
        {"B2", 4.89, general},  {"C2", 4.89, statement},  {"D2", 1.23456, general},
        {"B3", 3, general},     {"C3", 3, statement},     {"D3", 2, general},
        {"B4", 0, general},     {"C4", 0, statement},     {"D4", 0, general},
        {"B5", -1.01, general}, {"C5", -1.01, statement}, {"D5", -7.5, general},
        {"B6", 12.35, general}, {"C6", 6.88, statement},
    };
    for (const auto &e : expected) {
        const QJsonObject c = WorkbookCell(book, e.cell);
        EXPECT_EQ(c["type"].toString(), "n") << e.cell;
        // An exact comparison: the stored double must be the rounded figure itself, not the raw
        // value.
        EXPECT_EQ(c["value"].toDouble(), e.value) << e.cell;
        EXPECT_EQ(c["numberFormat"].toString(), e.format) << e.cell;
    }
    // Each exported figure, formatted as its column is, is the text the grid shows.
    for (int r = 0; r < 5; ++r) {
        const QString at = QString::number(r + 2);
        // The shown text and the exported value must agree: formatting the exported number the way
        // the grid formats its column gives back the grid's text.
        EXPECT_EQ(FormatGridFigure(WorkbookCell(book, "B" + at)["value"].toDouble()), m_grid->Model()->DisplayText(r, 1))
            << r;
        EXPECT_EQ(FormatStatement(WorkbookCell(book, "C" + at)["value"].toDouble()), m_grid->Model()->DisplayText(r, 2))
            << r;
    }
    EXPECT_EQ(m_grid->Model()->DisplayText(0, 1), "4.89");
    EXPECT_EQ(m_grid->Model()->DisplayText(2, 1), "0");

    // The sum row has the grid's fill across all its cells, records none.
    for (const char *name : {"A6", "B6", "C6", "D6"}) {
        EXPECT_EQ(WorkbookCell(book, name)["fill"].toString(), "solid") << name;
        EXPECT_EQ(WorkbookCell(book, name)["fillColour"].toString(), "FFA6CAF0") << name;
    }
    for (const char *name : {"A2", "B2", "C5", "D5"})
        EXPECT_TRUE(WorkbookCell(book, name)["fill"].isNull()) << name;
}

// The sheet holds the rows in the order the grid shows them, sorted or not.
TEST_P(ExportTest, TheSheetFollowsTheGridsSortedOrder)
{
    openStockList();
    // Descending amounts put P02 (6) before 007 (3.375), P04 (0.225) and P03 (0). As the expected
    // codes show, the sum row stays last.
    m_grid->Model()->sort(3, Qt::DescendingOrder); // amounts 3.38 6 0 0.23
    const QString file = path("sorted.xlsx");
    ASSERT_TRUE(DBGrid2Excel(m_grid, file));
    const QJsonObject book = ReadWorkbook(file);
    ASSERT_FALSE(book.isEmpty());
    QStringList codes;
    for (int r = 2; r <= 6; ++r)
        codes << WorkbookCell(book, "A" + QString::number(r))["value"].toString();
    EXPECT_EQ(codes, QStringList({"P02", "007", "P04", "P03", "合计"}));
    EXPECT_EQ(WorkbookCell(book, "D5")["value"].toDouble(), 0);
    EXPECT_EQ(WorkbookCell(book, "D5")["type"].toString(), "n");
    // The sheet's title is the column's title, without the grid's arrow.
    EXPECT_EQ(m_grid->Model()->headerData(3, Qt::Horizontal).toString(), "总成本 ▼");
    EXPECT_EQ(WorkbookCell(book, "D1")["value"].toString(), "总成本");
}

TEST_P(ExportTest, AOneRecordResultFillsOneRow)
{
    addStock("P01", "红茶", "", 4, 2);
    // A query with no IsSum column and one record.
    m_grid->Open("select PdtCode, PdtCount from PdtCount");
    const QString file = path("one.xlsx");
    ASSERT_TRUE(DBGrid2Excel(m_grid, file));
    const QJsonObject book = ReadWorkbook(file);
    // Header plus one record. No third row, and no height for it.
    EXPECT_EQ(book["maxRow"].toInt(), 2);
    EXPECT_EQ(WorkbookCell(book, "A2")["value"].toString(), "P01");
    EXPECT_EQ(WorkbookCell(book, "B2")["value"].toDouble(), 4);
    EXPECT_FALSE(book["cells"].toObject().contains("A3"));
    EXPECT_FALSE(book["heights"].toObject().contains("3"));
}

TEST_P(ExportTest, WithoutAResultSaysSoAndWritesNothing)
{
    const struct
    {
        const char *name;
        bool openThenClose;
    } cases[] = {{"never opened", false}, {"closed again", true}};
    for (const auto &c : cases) {
        m_seam->messages.clear();
        if (c.openThenClose) {
            m_grid->Open("select PdtCode from PdtCount");
            m_grid->Close();
        }
        const QString file = path(QStringLiteral("none-%1.xlsx").arg(c.openThenClose));
        EXPECT_FALSE(DBGrid2Excel(m_grid, file)) << c.name;
        EXPECT_EQ(m_seam->messages, QStringList{kNoData}) << c.name;
        // The no-data case must not create the target file.
        EXPECT_FALSE(QFile::exists(file)) << c.name;
    }
}

TEST_P(ExportTest, AnUnwritableTargetReportsAnErrorAndLeavesNoFile)
{
    openStockList();
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("adir"));
    // The last folder exists but takes no files, not even from root.
    const QString targets[] = {path("missing/out.xlsx"), path("adir"), path("adir/"),
                               QStringLiteral("/proc/lumora-export.xlsx")};
    // Each target must fail with a single error message and leave no file at that path.
    for (const QString &target : targets) {
        m_seam->messages.clear();
        EXPECT_FALSE(DBGrid2Excel(m_grid, target)) << target.toStdString();
        ASSERT_EQ(m_seam->messages.size(), 1) << target.toStdString();
        EXPECT_TRUE(m_seam->messages[0].startsWith("error:导出Excel文件失败!"))
            << m_seam->messages[0].toStdString();
        EXPECT_FALSE(QFileInfo(target).isFile());
    }
    // The temporary folder still holds only adir, so no partial or temporary file was left behind.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"adir"});
    EXPECT_TRUE(QDir(path("adir")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST_P(ExportTest, AFailedSaveKeepsTheExistingFileAndLeavesNoTemporaryFile)
{
    openStockList();
    const QString folder = path("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = folder + "/out.xlsx";
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the previous export");
    }
    // A read-only folder does not stop root: the export runs as an ordinary
    // user who owns the folder and the file but cannot write in the folder.
    Unprivileged::HandOver(m_dir.path());
    // Only read and execute for the owner, so nothing can be created or renamed in the folder
    // while the old file stays readable.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QByteArray outcome = Unprivileged::Run([&] {
        const bool written = DBGrid2Excel(m_grid, target);
        // Fields and messages apart by separators no message holds.
        return QByteArray(written ? "written" : "failed") + '\x1f' + m_seam->messages.join('\x1e').toUtf8();
    });
    // Write permission is restored so the checks below and the removal of the temporary folder are
    // not blocked.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QList<QByteArray> parts = outcome.split('\x1f');
    ASSERT_EQ(parts.size(), 2) << outcome.toStdString();
    EXPECT_EQ(parts[0], "failed");
    const QList<QByteArray> messages = parts[1].split('\x1e');
    ASSERT_EQ(messages.size(), 1) << outcome.toStdString();
    EXPECT_TRUE(messages[0].startsWith("error:")) << messages[0].toStdString();
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The earlier content must be intact, and the folder must hold no extra file beside it.
    EXPECT_EQ(old.readAll(), "the previous export");
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"out.xlsx"});
}

TEST_P(ExportTest, ReplacesAnExistingFileWithTheWholeWorkbook)
{
    openStockList();
    const QString file = path("again.xlsx");
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("not a workbook");
    }
    // A file that is not a workbook is replaced. The folder afterwards holds only that file, so
    // nothing temporary was left behind.
    ASSERT_TRUE(DBGrid2Excel(m_grid, file));
    EXPECT_EQ(ReadWorkbook(file)["maxRow"].toInt(), 6);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"again.xlsx"});
}

TEST_P(ExportTest, TheExportPictureAsksForANameAndAddsTheExtension)
{
    openStockList();
    const struct
    {
        QString answer; // empty: the dialog is cancelled
        QString written;
    } cases[] = {
        {path("report"), path("report.xlsx")},
        {path("报表.xlsx"), path("报表.xlsx")},
        {path("dot."), path("dot.xlsx")},
        {QString(), QString()},
    };
    // A case with an answer queues that file name; with none, the dialog is cancelled. Each call
    // records one "save:" entry for the dialog, and a success message only when a file was
    // written.
    for (const auto &c : cases) {
        m_seam->messages.clear();
        if (!c.answer.isEmpty())
            m_seam->fileAnswers << c.answer;
        const bool written = ExportGridToExcel(m_grid);
        EXPECT_EQ(written, !c.written.isEmpty()) << c.answer.toStdString();
        QStringList expected{QStringLiteral("save:导出到Excel")};
        if (written) {
            expected << kDone;
            EXPECT_EQ(ReadWorkbook(c.written)["maxRow"].toInt(), 6);
        }
        EXPECT_EQ(m_seam->messages, expected);
    }
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"dot.xlsx", "report.xlsx", "报表.xlsx"}));
    // The first dialog opens in the start folder, the next ones where the
    // last workbook went.
    ASSERT_EQ(m_seam->folders.size(), 4);
    // The first dialog opens outside the temporary folder because SetUp forgot the remembered
    // folders. Each later dialog, the cancelled fourth included, opens where the previous workbook
    // was written.
    EXPECT_NE(m_seam->folders[0], m_dir.path());
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(m_seam->folders[i], m_dir.path()) << i;
}

TEST_P(ExportTest, ALongResultShowsProgressAndWritesEveryRow)
{
    // The window is shown so its window-modal progress dialog can become visible.
    m_window->show();
    m_grid->Open("with recursive n(i) as (select 1 union all select i + 1 from n where i < 1200) "
                 "select i, 'row ' || i as Name from n order by i");
    ASSERT_EQ(m_grid->RowCount(), 1200);
    bool progressSeen = false;
    // The timer fires while the export is still running, because progressSeen is expected to be
    // true once DBGrid2Excel returns. It checks that the named dialog is visible and modal to the
    // window.
    QTimer::singleShot(0, m_window.get(), [&] {
        const auto *progress = m_window->findChild<QProgressDialog *>("dlgExportProgress");
        progressSeen = progress && progress->isVisible() && progress->windowModality() == Qt::WindowModal;
    });
    const QString file = path("long.xlsx");
    ASSERT_TRUE(DBGrid2Excel(m_grid, file));
    EXPECT_TRUE(progressSeen);
    // The progress dialog is gone once the export ends.
    EXPECT_EQ(m_window->findChild<QProgressDialog *>(), nullptr);
    EXPECT_EQ(m_seam->messages, QStringList{kDone});

    const QJsonObject book = ReadWorkbook(file);
    // 1201 rows: the header plus 1200 records, with the last record in row 1201.
    EXPECT_EQ(book["maxRow"].toInt(), 1201);
    EXPECT_EQ(WorkbookCell(book, "A2")["value"].toDouble(), 1);
    EXPECT_EQ(WorkbookCell(book, "A1201")["value"].toDouble(), 1200);
    EXPECT_EQ(WorkbookCell(book, "B1201")["value"].toString(), "row 1200");
}

TEST_P(ExportTest, CancellingTheProgressWritesNothing)
{
    m_window->show();
    m_grid->Open("with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000) "
                 "select i from n");
    // This cancels the progress dialog as soon as the event loop runs during the export.
    QTimer::singleShot(0, m_window.get(), [&] {
        if (auto *progress = m_window->findChild<QProgressDialog *>("dlgExportProgress"))
            progress->cancel();
    });
    const QString file = path("cancelled.xlsx");
    // A cancelled export returns false, shows no message, leaves the folder empty and removes its
    // dialog.
    EXPECT_FALSE(DBGrid2Excel(m_grid, file));
    EXPECT_TRUE(m_seam->messages.isEmpty()) << m_seam->messages.join('|').toStdString();
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_EQ(m_window->findChild<QProgressDialog *>(), nullptr);
}

// Every export test runs against both engines, each named by TestDatabase::EngineName.
INSTANTIATE_TEST_SUITE_P(Engines, ExportTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); });

} // namespace
