// One name for each module wherever the program shows it (the side panel,
// the menu bar, the help topics), and the about window: its licence notice
// and a button that closes it.

#include "HelpContent.h"
#include "ModuleTable.h"
#include "Screenshots.h"
#include "TAboutFrm.h"

#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <gtest/gtest.h>

namespace {

TEST(ModuleNames, ThePanelTheMenuAndTheHelpTopicsNameEachModuleAlike)
{
    QSet<QString> topics;
    for (const HelpContent::Topic &t : HelpContent::Topics())
        if (t.depth == 0)
            topics.insert(t.caption);
    for (int m = 0; m < ModuleTable::ModuleCount; ++m) {
        const ModuleTable::Module &module = ModuleTable::At(m);
        EXPECT_EQ(module.name, module.menuTitle) << m;
        // Each module of the panel has a help topic of its name.
        EXPECT_TRUE(topics.contains(module.name)) << module.name.toStdString();
    }
    EXPECT_EQ(ModuleTable::At(8).name, QStringLiteral("报表统计"));
    for (const HelpContent::Topic &t : HelpContent::Topics())
        EXPECT_FALSE(t.caption.contains(QStringLiteral("统计报表")) || t.text.contains(QStringLiteral("统计报表")))
            << t.caption.toStdString();
}

TEST(AboutWindow, ShowsTheLicenceAndClosesWithItsButton)
{
    TAboutFrm about;
    about.show();
    auto *close = about.findChild<QPushButton *>(QStringLiteral("btnClose"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), QStringLiteral("关闭"));
    EXPECT_EQ(close->accessibleName(), QStringLiteral("关闭"));
    auto *licence = about.findChild<QLabel *>(QStringLiteral("lblLicence"));
    ASSERT_NE(licence, nullptr);
    EXPECT_TRUE(licence->text().contains(QStringLiteral("GPL-3.0-or-later")));
    EXPECT_TRUE(licence->text().contains(QStringLiteral("GNU 通用公共许可证第 3 版")));
    // Every text inside the window, nothing cut at its edges.
    for (QWidget *w : about.findChildren<QWidget *>()) {
        EXPECT_TRUE(about.rect().contains(w->geometry())) << w->objectName().toStdString();
        if (auto *label = qobject_cast<QLabel *>(w); label && label->wordWrap()) {
            EXPECT_LE(label->heightForWidth(label->width()), label->height()) << w->objectName().toStdString();
        }
    }
    EXPECT_FALSE(licence->geometry().intersects(close->geometry()));
    SaveScreenshot(&about, "about-window");
    close->click();
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), int(QDialog::Accepted));
}

} // namespace
