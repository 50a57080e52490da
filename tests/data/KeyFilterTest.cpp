/*
 * Checks InstallKeyFilter on real QLineEdit widgets: typed keys, pasted text and replaced
 * selections go through the installed InputChecks filter, while text set by code is kept as it is
 * and then edited under the filter.
 */
#include "KeyFilter.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(KeyFilterWidget, TypedKeysFollowTheFilter)
{
    QLineEdit edit;
    InstallKeyFilter(&edit, InputChecks::DecimalKeyFilter);
    // The fifth key would be a third decimal, so it is refused.
    QTest::keyClicks(&edit, "12.345");
    EXPECT_EQ(edit.text(), QStringLiteral("12.34"));
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, "-");
    EXPECT_EQ(edit.text(), QStringLiteral("-12.34"));
    edit.setCursorPosition(3);
    // With the caret after "-12", only '9' passes: the minus is not at the start, the letter
    // fails, and the text already has a point. Backspace then removes the 9 before the caret.
    QTest::keyClicks(&edit, "-9a.");
    EXPECT_EQ(edit.text(), QStringLiteral("-129.34"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("-12.34"));
}

TEST(KeyFilterWidget, PastedTextIsFilteredLikeTypedText)
{
    QLineEdit edit;
    InstallKeyFilter(&edit, InputChecks::DecimalKeyFilter);
    // The comma, the third decimal and the non-ASCII character are dropped.
    edit.insert(QStringLiteral("1,234.567元"));
    EXPECT_EQ(edit.text(), QStringLiteral("1234.56"));
    edit.selectAll();
    // Inserting over a selection is judged as if the selected text were already gone, so a minus
    // at the start is accepted.
    edit.insert(QStringLiteral("-"));
    EXPECT_EQ(edit.text(), QStringLiteral("-"));

    QLineEdit mail;
    InstallKeyFilter(&mail, InputChecks::EmailKeyFilter);
    mail.insert(QStringLiteral(" 店主 shop+vip@example.com\n"));
    EXPECT_EQ(mail.text(), QStringLiteral("shop+vip@example.com"));

    QLineEdit phone;
    InstallKeyFilter(&phone, InputChecks::PhoneKeyFilter);
    QTest::keyClicks(&phone, "010-8888");
    phone.setCursorPosition(3);
    // Pasted at the caret after "010", only the digit survives the phone filter.
    phone.insert(QStringLiteral("(x)1"));
    EXPECT_EQ(phone.text(), QStringLiteral("0101-8888"));
}

TEST(KeyFilterWidget, ProgrammaticTextIsKeptAndEditedFromThere)
{
    QLineEdit edit;
    InstallKeyFilter(&edit, InputChecks::DigitKeyFilter);
    edit.setText(QStringLiteral("12"));
    // Moves the caret to the end without selecting, so typed keys are added after the text set by
    // code.
    edit.end(false);
    QTest::keyClicks(&edit, "3x4");
    EXPECT_EQ(edit.text(), QStringLiteral("1234"));
}

} // namespace
