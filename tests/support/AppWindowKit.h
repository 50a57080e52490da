#pragma once

// Shared by the start-up and database window tests: pressing a button as a
// user does, and books of this program made in the home folder.

#include "AppPaths.h"
#include "DBMgr.h"
#include "DbConnector.h"

#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace AppWindowKit {

// Presses the button `name` of `window`, which must be there and showing.
inline void ClickVisible(QWidget *window, const char *name)
{
    auto *button = window->findChild<QPushButton *>(name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isVisible()) << name;
    button->click();
}

// New books of this program in the home folder under `name`; their path.
inline QString MakeBooksInHome(const QString &name)
{
    const QString path = AppPaths::Home() + QLatin1Char('/') + name;
    DbConnector::CreateNew(DbLocation::File(path), QString(), "maker");
    ReleaseConnection("maker");
    return path;
}

} // namespace AppWindowKit
