#include "AuthStrings.h"

#include <gtest/gtest.h>

namespace {

AuthFlags flagsOf(std::initializer_list<int> numbers)
{
    AuthFlags f{};
    for (int n : numbers)
        f[static_cast<size_t>(n)] = true;
    return f;
}

TEST(AuthStringTest, BuildsAscendingWithoutBlanksOrTrailingComma)
{
    EXPECT_EQ(BuildAuthString(flagsOf({17, 2, 0})), QStringLiteral("0,2,17"));
    EXPECT_EQ(BuildAuthString(flagsOf({})), QString());
    EXPECT_EQ(BuildAuthString(flagsOf({30})), QStringLiteral("30"));
}

} // namespace
