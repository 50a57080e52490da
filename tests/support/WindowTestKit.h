#pragma once

#include "BaseDao.h"
#include "CommonInfo.h"
#include "MessageSeam.h"
#include "ResultGrid.h"
#include "TestDatabase.h"
#include "WorkbookReader.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlRecord>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Rows of a statement on the shared connection, each row's columns joined
// by "|".
inline QStringList statementRows(const QString &sql)
{
    DbRows q = BaseDao().Select(sql);
    QStringList out;
    while (q.next()) {
        QStringList cols;
        for (int i = 0; i < q.record().count(); ++i)
            cols << q.value(i).toString();
        out << cols.join(QLatin1Char('|'));
    }
    return out;
}

// A test on a fresh database of each engine with the recording message seam
// installed, and the helpers of tests that drive windows through their
// widgets.
class EngineSeamTest : public ::testing::TestWithParam<SqlDialect::Engine>
{
protected:
    void SetUp() override
    {
        LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
        m_db = std::make_unique<TestDatabase>(GetParam());
        auto seam = std::make_unique<RecordingMessageSeam>();
        m_seam = seam.get();
        m_previousSeam = MessageSeam::Install(std::move(seam));
    }
    void TearDown() override
    {
        CommonInfo::Destroy();
        if (m_previousSeam)
            MessageSeam::Install(std::move(m_previousSeam));
        m_db.reset();
    }

    // Rows of a statement, each row's columns joined by "|".
    static QStringList rows(const QString &sql) { return statementRows(sql); }

    // The messages recorded so far, forgotten.
    QStringList takeMessages()
    {
        QStringList m = m_seam->messages;
        m_seam->messages.clear();
        return m;
    }

    // Runs `drive` on the modal window of type T once it is open, then
    // closes it if it is still open.
    template <typename T>
    static void whenOpen(std::function<void(T &)> drive)
    {
        QTimer::singleShot(0, [drive] {
            auto *w = qobject_cast<T *>(QApplication::activeModalWidget());
            if (!w) {
                ADD_FAILURE() << "the expected window is not open";
                return;
            }
            drive(*w);
            if (w->isVisible())
                w->reject();
        });
    }

    std::unique_ptr<TestDatabase> m_db;
    RecordingMessageSeam *m_seam = nullptr;
    std::unique_ptr<MessageSeam> m_previousSeam;
};

// The child of `window` with that object name (a failure when there is none).
template <typename T = QAbstractButton>
T *child(QWidget *window, const QString &name)
{
    T *w = window->findChild<T *>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}
template <typename T = QAbstractButton>
T *child(QWidget *window, const char *name)
{
    return child<T>(window, QString::fromLatin1(name));
}

// Sets the text of the text box or memo named `name`.
inline void setText(QWidget *dialog, const char *name, const QString &text)
{
    if (auto *edit = dialog->findChild<QLineEdit *>(name))
        edit->setText(text);
    else if (auto *memo = dialog->findChild<QPlainTextEdit *>(name))
        memo->setPlainText(text);
    else
        ADD_FAILURE() << "no text control " << name;
}

// The text of the text box or memo named `name` ("<none>" without one).
inline QString text(QWidget *dialog, const char *name)
{
    if (auto *edit = dialog->findChild<QLineEdit *>(name))
        return edit->text();
    if (auto *memo = dialog->findChild<QPlainTextEdit *>(name))
        return memo->toPlainText();
    return QStringLiteral("<none>");
}

// The shown cells of the grid, one row a line, columns joined by "|".
inline QStringList gridRows(ResultGrid *grid)
{
    QStringList out;
    for (int r = 0; r < grid->RowCount(); ++r) {
        QStringList cells;
        for (const GridColumn &c : grid->VisibleColumns())
            cells << grid->Model()->DisplayText(r, c.column);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// The titles of the grid's shown columns, left to right.
inline QStringList gridTitles(ResultGrid *grid)
{
    QStringList out;
    for (const GridColumn &c : grid->VisibleColumns())
        out << c.title;
    return out;
}

// Runs a suite derived from EngineSeamTest on both engines.
#define LUMORA_ENGINES(suite)                                                                                \
    INSTANTIATE_TEST_SUITE_P(Engines, suite,                                                                 \
                             ::testing::Values(SqlDialect::Engine::SQLite, SqlDialect::Engine::PostgreSQL), \
                             [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); })

// Exports the grid through the window's 导出 picture (the file name answered
// through the seam) and checks that the workbook holds what the grid shows:
// the shown columns' titles in row 1, then every row, texts as shown and
// figures as the numbers shown.
inline void expectExportShowsGrid(QWidget *window, ResultGrid *grid, RecordingMessageSeam *seam,
                                  const QString &file)
{
    seam->fileAnswers << file;
    seam->messages.clear();
    window->findChild<QAbstractButton *>(QStringLiteral("tbExport"))->click();
    EXPECT_EQ(seam->messages, QStringList({"save:导出到Excel", "info:导出Excel文件成功!"}));
    seam->messages.clear();
    const QJsonObject book = ReadWorkbook(file);
    const QList<GridColumn> columns = grid->VisibleColumns();
    ASSERT_EQ(book["maxColumn"].toInt(), columns.size());
    ASSERT_EQ(book["maxRow"].toInt(), grid->RowCount() + 1);
    for (int c = 0; c < columns.size(); ++c) {
        const QString letter(QChar(u'A' + c));
        EXPECT_EQ(WorkbookCell(book, letter + "1")["value"].toString(), columns[c].title);
        for (int r = 0; r < grid->RowCount(); ++r) {
            const QString name = letter + QString::number(r + 2);
            const QJsonValue value = WorkbookCell(book, name)["value"];
            const QString shown = grid->Model()->DisplayText(r, columns[c].column);
            if (value.isDouble())
                EXPECT_NEAR(value.toDouble(), shown.toDouble(), 0.001) << name.toStdString();
            else
                EXPECT_EQ(value.toString(), shown) << name.toStdString();
        }
    }
}
