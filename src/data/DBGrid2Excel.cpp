/*
 * Exports a result grid to an .xlsx workbook through libxlsxwriter. The workbook is written under
 * a random temporary name in the target's folder, then renamed onto the target, so a cancelled or
 * failed export leaves no partial file under the chosen name. CellFormats prepares every cell
 * format once per workbook, and writeCell picks one per cell from the column's format and whether
 * the row is a sum row. ExportGridToExcel only asks for the name and then calls DBGrid2Excel.
 */
#include "DBGrid2Excel.h"

#include "MessageSeam.h"
#include "NumberFormat.h"
#include "ResultGrid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QPointer>
#include <QProgressDialog>
#include <QRandomGenerator>

#include <cmath>
#include <filesystem>
#include <system_error>

#include <xlsxwriter.h>

namespace {
// Results longer than this show a progress dialog.
constexpr int kProgressThreshold = 500;
// Rows between progress updates. Each update lets events run and checks for cancellation.
constexpr int kProgressStep = 50;
constexpr double kHeaderHeight = 20;
constexpr double kDataHeight = 16;
// libxlsxwriter colours are 0xRRGGBB.
constexpr lxw_color_t kHeaderGrey = 0xC0C0C0;
constexpr qsizetype kMaxCellText = 32767;

const QString kNoData = QStringLiteral("没有数据可以导出!");
const QString kDone = QStringLiteral("导出Excel文件成功!");
const QString kFailed = QStringLiteral("导出Excel文件失败!");

// How a cell's number is shown, one format for the whole column, as the grid
// column shows it: ".##" columns in the spreadsheet's general form (the
// figure is already rounded to the cent, so it shows at most two decimals,
// no trailing zeros and zero as 0), "0.00" columns always two decimals.
enum class Style { Plain, Figure, Statement, Count };

// A null code leaves the format general, so only Statement ("0.00" columns) gets a number format.
// Plain and Figure share the general form.
const char *numberFormat(Style style)
{
    switch (style) {
    case Style::Statement:
        return "0.00";
    default:
        return nullptr;
    }
}

// The cell formats of one workbook: the grid's font, a number format per
// style, and the sum-row fill for cells of sum rows.
class CellFormats
{
public:
    // Builds Count × 2 formats up front, a plain and a sum-row variant per style, so no cell adds
    // a format of its own.
    CellFormats(lxw_workbook *book, const QByteArray &fontName, double fontSize)
    {
        for (int s = 0; s < int(Style::Count); ++s) {
            for (int sum = 0; sum < 2; ++sum) {
                lxw_format *format = workbook_add_format(book);
                format_set_font_name(format, fontName.constData());
                format_set_font_size(format, fontSize);
                if (const char *code = numberFormat(Style(s)))
                    format_set_num_format(format, code);
                if (sum) {
                    const QColor colour = SumRowColour();
                    format_set_pattern(format, LXW_PATTERN_SOLID);
                    // QRgb keeps alpha in the top byte; masking to the low 24 bits gives the
                    // 0xRRGGBB value libxlsxwriter expects.
                    format_set_bg_color(format, lxw_color_t(colour.rgb() & 0xFFFFFF));
                    format_set_font_color(format, LXW_COLOR_BLACK);
                }
                m_formats[s][sum] = format;
            }
        }
    }
    lxw_format *Get(Style style, bool sumRow) const { return m_formats[int(style)][sumRow ? 1 : 0]; }

private:
    lxw_format *m_formats[int(Style::Count)][2] = {};
};

lxw_error writeNumber(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t col, double d,
                      lxw_format *format)
{
    // NaN and infinities have no spreadsheet number, so the cell is written blank in the same
    // format.
    if (!std::isfinite(d))
        return worksheet_write_blank(sheet, row, col, format);
    // -0.0 compares equal to 0.0, so a negative zero is written as plain 0 rather than shown as
    // -0.
    return worksheet_write_number(sheet, row, col, d == 0.0 ? 0.0 : d, format);
}

// The number of a value in a formatted column: numeric values, and texts
// that read as a number (SQLite may hand a sum over as text).
bool numberOf(const QVariant &v, double *d)
{
    if (IsNumberValue(v)) {
        *d = v.toDouble();
        return true;
    }
    bool ok = false;
    *d = v.toString().trimmed().toDouble(&ok);
    return ok;
}

lxw_error writeCell(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t col, const QVariant &v,
                    ResultGridModel::Format columnFormat, bool sumRow, const CellFormats &formats)
{
    lxw_format *plain = formats.Get(Style::Plain, sumRow);
    if (v.isNull())
        return worksheet_write_blank(sheet, row, col, plain);
    double d = 0;
    // Plain columns skip this branch, so only ".##" and "0.00" columns are rounded to the cent.
    if (columnFormat != ResultGridModel::Format::Plain && numberOf(v, &d)) {
        // The figure the grid shows: rounded to the cent as the screen rounds it.
        const double shown = RoundCents(d);
        const Style style = columnFormat == ResultGridModel::Format::Figure ? Style::Figure : Style::Statement;
        return writeNumber(sheet, row, col, shown, formats.Get(style, sumRow));
    }
    // A number in a plain column is still a numeric cell, written unrounded.
    if (IsNumberValue(v))
        return writeNumber(sheet, row, col, v.toDouble(), plain);
    QString text = ResultGridModel::PlainText(v);
    if (text.isEmpty())
        return worksheet_write_blank(sheet, row, col, plain);
    // A cell holds at most 32767 characters; longer texts are cut there.
    if (text.size() > kMaxCellText) {
        text.truncate(kMaxCellText);
        // Cutting at 32767 can split a surrogate pair; dropping a trailing high surrogate keeps
        // the text valid, leaving 32766 characters.
        if (text.back().isHighSurrogate())
            text.chop(1);
    }
    // worksheet_write_string never reads the text as a formula, so a text starting with "=" stays
    // text.
    return worksheet_write_string(sheet, row, col, text.toUtf8().constData(), plain);
}

// Used for the header row only; data cells take their formats from CellFormats.
lxw_format *cellFormat(lxw_workbook *book, const QByteArray &fontName, double fontSize)
{
    lxw_format *format = workbook_add_format(book);
    format_set_font_name(format, fontName.constData());
    format_set_font_size(format, fontSize);
    return format;
}

// A fresh name in the target's folder, so the finished workbook can be
// renamed onto the target; it is short so that any target name still fits.
QString temporaryNameFor(const QString &target)
{
    const QDir folder = QFileInfo(target).absoluteDir();
    for (;;) {
        // Eight zero-padded hex digits from a 32-bit random value; the loop draws again until the
        // name is free.
        const QString name = folder.filePath(
            QStringLiteral(".lumora-export-%1.tmp")
                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        if (!QFileInfo::exists(name))
            return name;
    }
}

std::filesystem::path nativePath(const QString &name)
{
    // encodeName gives the file system's local 8-bit form, the same bytes workbook_new was given.
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

class Workbook
{
public:
    explicit Workbook(const QString &fileName)
        : m_book(workbook_new(QFile::encodeName(fileName).constData()))
    {
    }
    // Frees a workbook that was never closed, as on cancel or a write error.
    ~Workbook()
    {
        if (m_book)
            lxw_workbook_free(m_book);
    }
    lxw_workbook *get() const { return m_book; }
    // Writes the file; the workbook is gone afterwards.
    lxw_error Close()
    {
        // m_book is cleared first so the destructor does not free the workbook a second time after
        // workbook_close.
        lxw_workbook *book = m_book;
        m_book = nullptr;
        return workbook_close(book);
    }

private:
    lxw_workbook *m_book;
};
} // namespace

bool DBGrid2Excel(ResultGrid *grid, const QString &fileName)
{
    MessageSeam &seam = MessageSeam::Current();
    QWidget *parent = grid ? grid->window() : nullptr;
    if (!grid || !grid->IsOpen()) {
        seam.Information(parent, kNoData);
        return false;
    }
    // Every failure shows kFailed plus the reason on its own line, and returns false.
    const auto fail = [&](const QString &reason) {
        seam.Error(parent, kFailed + QLatin1Char('\n') + reason);
        return false;
    };

    const QFileInfo target(fileName);
    if (fileName.trimmed().isEmpty())
        return fail(QStringLiteral("没有给出文件名。"));
    if (target.isDir())
        return fail(QStringLiteral("%1 是一个文件夹。").arg(QDir::toNativeSeparators(fileName)));
    if (!target.absoluteDir().exists())
        return fail(QStringLiteral("文件夹 %1 不存在。")
                        .arg(QDir::toNativeSeparators(target.absolutePath())));

    const QString temporary = temporaryNameFor(fileName);
    Workbook book(temporary);
    if (!book.get())
        return fail(QStringLiteral("内存不足。"));
    lxw_worksheet *sheet = workbook_add_worksheet(book.get(), nullptr);

    const QFont font = grid->font();
    const QByteArray fontName = font.family().toUtf8();
    // pointSizeF is -1 for a font set in pixels; QFontInfo then supplies the resolved point size.
    const double fontSize = font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
    lxw_format *headerFormat = cellFormat(book.get(), fontName, fontSize);
    format_set_pattern(headerFormat, LXW_PATTERN_SOLID);
    format_set_bg_color(headerFormat, kHeaderGrey);
    const CellFormats formats(book.get(), fontName, fontSize);
    lxw_format *dataFormat = formats.Get(Style::Plain, false);

    const QList<GridColumn> columns = grid->VisibleColumns();
    const ResultGridModel *model = grid->Model();
    const int rows = model->rowCount();
    // rows + 1 counts the header row, so a result one row short of the sheet limit still fits.
    if (rows + 1 > int(LXW_ROW_MAX) || columns.size() > qsizetype(LXW_COL_MAX))
        return fail(QStringLiteral("结果超出了工作表的行数或列数。"));

    lxw_error error = worksheet_set_row(sheet, 0, kHeaderHeight, nullptr);
    // Stops at the first libxlsxwriter error; the checks after the row loop report it.
    for (int i = 0; i < columns.size() && error == LXW_NO_ERROR; ++i) {
        const lxw_col_t col = lxw_col_t(i);
        // Each column gets the plain data format as its default. A width of 140 pixels gives 20.
        error = worksheet_set_column(sheet, col, col, columns[i].width / 7, dataFormat);
        if (error == LXW_NO_ERROR)
            error = worksheet_write_string(sheet, 0, col, columns[i].title.toUtf8().constData(),
                                           headerFormat);
    }

    // The dialog belongs to the window, which could go away while events are
    // processed; the guard deletes it only while it still exists.
    struct ProgressGuard
    {
        QPointer<QProgressDialog> dialog;
        ~ProgressGuard() { delete dialog.data(); }
    } progress;
    if (rows > kProgressThreshold) {
        progress.dialog = new QProgressDialog(QStringLiteral("正在导出到Excel文件..."),
                                              QStringLiteral("取消"), 0, rows, parent);
        progress.dialog->setObjectName(QStringLiteral("dlgExportProgress"));
        progress.dialog->setWindowTitle(QStringLiteral("数据导出"));
        progress.dialog->setWindowModality(Qt::WindowModal);
        progress.dialog->setMinimumDuration(0);
        progress.dialog->setValue(0);
    }
    const bool showsProgress = !progress.dialog.isNull();
    // Tracks the grid, because events run during setValue can destroy it.
    const QPointer<ResultGrid> alive(grid);
    for (int r = 0; r < rows && error == LXW_NO_ERROR; ++r) {
        if (showsProgress && r % kProgressStep == 0) {
            // A window-modal progress dialog processes events in setValue.
            if (progress.dialog)
                progress.dialog->setValue(r);
            // A closed window, a deleted dialog or a pressed cancel all end the export: the
            // Workbook destructor discards the unsaved book and nothing reaches `fileName`.
            if (!alive || !progress.dialog || progress.dialog->wasCanceled())
                return false;
        }
        // Data starts at sheet row 1 because row 0 holds the titles.
        const lxw_row_t row = lxw_row_t(r + 1);
        error = worksheet_set_row(sheet, row, kDataHeight, nullptr);
        // Sum rows take the sum-row fill for every cell of the row.
        const bool sumRow = model->IsSumRow(r);
        for (int i = 0; i < columns.size() && error == LXW_NO_ERROR; ++i) {
            const GridColumn &c = columns[i];
            error = writeCell(sheet, row, lxw_col_t(i), model->RawValue(r, c.column), c.format,
                              sumRow, formats);
        }
    }
    if (error != LXW_NO_ERROR)
        return fail(QString::fromUtf8(lxw_strerror(error)));
    if (progress.dialog)
        progress.dialog->setLabelText(QStringLiteral("正在保存文件..."));

    error = book.Close();
    if (error != LXW_NO_ERROR) {
        // The temporary file is removed so a failed save leaves nothing behind; the target is
        // untouched.
        QFile::remove(temporary);
        return fail(QStringLiteral("无法写入文件 %1。\n%2")
                        .arg(QDir::toNativeSeparators(fileName), QString::fromUtf8(lxw_strerror(error))));
    }
    std::error_code renameError;
    // std::filesystem::rename replaces an existing target file, so an older file of that name
    // gives way only to the complete workbook.
    std::filesystem::rename(nativePath(temporary), nativePath(fileName), renameError);
    if (renameError) {
        QFile::remove(temporary);
        return fail(QStringLiteral("无法写入文件 %1。\n%2")
                        .arg(QDir::toNativeSeparators(fileName),
                             QString::fromLocal8Bit(renameError.message().c_str())));
    }
    // The progress dialog is closed before the success message shows.
    delete progress.dialog.data();
    seam.Information(parent, kDone);
    return true;
}

bool ExportGridToExcel(ResultGrid *grid)
{
    QWidget *parent = grid ? grid->window() : nullptr;
    QString name = MessageSeam::Current().SaveFileName(parent, QStringLiteral("导出到Excel"),
                                                       QString(),
                                                       QStringLiteral("Excel 工作簿 (*.xlsx)"));
    if (name.isEmpty())
        return false;
    // "report." becomes "report.xlsx", "report" becomes "report.xlsx", and "report.csv" is kept as
    // given.
    if (name.endsWith(QLatin1Char('.')))
        name += QStringLiteral("xlsx");
    else if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".xlsx");
    return DBGrid2Excel(grid, name);
}
