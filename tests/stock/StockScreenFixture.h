#pragma once

#include "../catalogue/CatalogueFixture.h"

#include "LoginInfo.h"
#include "PdtStockDao.h"
#include "PdtStyleDao.h"
#include "ProductEntryFrm.h"
#include "TPdtTreeFrm.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// A catalogue of one category 服装 (P01) with T恤 (P0101, style groups 颜色:
// 红 蓝 and 尺码: M XL), 袜子 (P0102, no groups) and 围巾 (P0103, bound to a
// group without values); a logged-in user with every permission; helpers
// that find and type into a screen's controls as a user would.
class StockScreenTest : public CatalogueTest
{
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        if (IsSkipped())
            return;
        storeNode("P01", "P", true, 1, 0, "服装");
        storeNode("P0101", "P01", false, 1, 0, "T恤");
        storeNode("P0102", "P01", false, 2, 1, "袜子");
        storeNode("P0103", "P01", false, 3, 2, "围巾");
        PdtStyleDao styles;
        colour = {"", "颜色", styles.AddGroup("颜色")};
        size = {"", "尺码", styles.AddGroup("尺码")};
        const StyleInfo material{"", "材质", styles.AddGroup("材质")};
        red = styles.AddValue(colour.Id, "红");
        blue = styles.AddValue(colour.Id, "蓝");
        m = styles.AddValue(size.Id, "M");
        xl = styles.AddValue(size.Id, "XL");
        styles.ReplaceBindings("P0101", {colour, size});
        styles.ReplaceBindings("P0103", {material});
        login.UserId = scalar("select Id from SysUser order by Id").toInt();
        login.UserName = "Admin";
        login.Flags.fill(true);
        CommonInfo::GetInstance().SetLoginInfo(&login);
        ProductTree::LoadMaster();
    }

    template <typename T = QLineEdit>
    static T *w(QWidget *screen, const char *name)
    {
        T *c = screen->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static QString text(QWidget *screen, const char *name) { return w(screen, name)->text(); }
    // Types into a field through its key filter (non-ASCII text is inserted).
    static void type(QWidget *screen, const char *name, const QString &typed)
    {
        QLineEdit *e = w(screen, name);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        bool ascii = true;
        for (QChar ch : typed)
            ascii = ascii && ch.unicode() < 128;
        if (ascii)
            QTest::keyClicks(e, typed);
        else
            e->insert(typed);
    }
    static void confirm(QWidget *screen) { w<QPushButton>(screen, "btnConfirm")->click(); }

    // Shows an entry screen and chooses the node ("P" for the root) and, for T恤, 红 and XL.
    static void open(ProductEntryFrm &screen, const QString &code = "P0101")
    {
        screen.show();
        const ProductTreeNode *root = screen.TreePanel()->Tree().RootNode();
        screen.TreePanel()->SelectNode(code == "P" ? root : find(root, code));
        if (code == "P0101")
            w<QComboBox>(&screen, "cmbStyle1")->setCurrentIndex(1);
    }

    // The style string of T恤 in colour `c` and size `s`.
    QString style(int c, int s) const { return QString("%1:%2,%3:%4").arg(colour.Id).arg(c).arg(size.Id).arg(s); }
    QString redXl() const { return style(red, xl); }

    // Buys `count` of T恤 in colour `c` and size `s` at `price` today.
    void buy(double count, double price, int c, int s)
    {
        const QString name = QString(c == red ? "红" : "蓝") + (s == m ? " M" : " XL");
        PdtStockDao().SavePurchase("P0101", style(c, s), count, price, 0, count * price, name, 1, login.UserId,
                                   QDate::currentDate(), "", {colour.Id, size.Id}, {c, s});
    }
    QString monthValue()
    {
        const QDate today = QDate::currentDate();
        return scalar(QString("select PdtPrice from PdtCost where CostYear = %1 and CostMonth = %2")
                          .arg(today.year())
                          .arg(today.month()));
    }

    LoginInfo login;
    StyleInfo colour, size;
    int red = -1, blue = -1, m = -1, xl = -1;
};
