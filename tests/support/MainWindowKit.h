#pragma once

#include "LoginInfo.h"
#include "MessageSeam.h"
#include "TMainFrm.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

// One function of the main window's modules and what it opens: with only
// `flag` granted, the window described as "objectName:caption" (followed by
// what the test's `describe` adds), with an empty `opened` the module's
// refusal.
struct FunctionCase
{
    int module, function, flag;
    QString opened;
};

// Opens each case's function of `main` (its windows registered) with
// `login` holding only the case's flag, and checks that the window shown
// (shown, then hidden) or the refusal recorded by `seam` is the case's. The
// messages are taken from the seam.
inline void ExpectFunctionsOpen(TMainFrm &main, LoginInfo &login, RecordingMessageSeam *seam,
                                std::initializer_list<FunctionCase> cases,
                                const std::function<QString(QDialog *)> &describe = nullptr)
{
    QStringList opened;
    main.SetModalRunner([&](QDialog *d) {
        d->show();
        opened << d->objectName() + ":" + d->windowTitle() + (describe ? describe(d) : QString());
        d->hide();
    });
    const QString refused = QStringLiteral("warning:您所在的用户组没有权限访问该模块!");
    for (const FunctionCase &c : cases) {
        SCOPED_TRACE(std::to_string(c.module) + "," + std::to_string(c.function) + " flag " +
                     std::to_string(c.flag));
        login.Flags = {};
        login.Flags[size_t(c.flag)] = true;
        opened.clear();
        seam->messages.clear();
        main.OpenModuleFunction(c.module, c.function);
        EXPECT_EQ(opened, c.opened.isEmpty() ? QStringList() : QStringList({c.opened}));
        EXPECT_EQ(seam->messages, c.opened.isEmpty() ? QStringList({refused}) : QStringList());
    }
    seam->messages.clear();
    // Nothing of this call stays with the main window.
    main.SetModalRunner([](QDialog *) {});
}
