// The program started in a locale that writes a decimal comma ("0,5"): the application object keeps the C
// library's numbers with a point, which the media library's filter chains and options are read with, and
// leaves the rest of the locale to the user. It needs an executable of its own: the locale is taken as the
// application object is made, before any test runs.
#include <libApplication/Application.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

bool g_commaLocale = false;

TEST(NumberLocale, NumbersKeepTheirPointWhereTheUsersLocaleWritesAComma)
{
    if (!g_commaLocale)
        GTEST_SKIP() << "no locale with a decimal comma can be made here";
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char half[8];
    std::snprintf(half, sizeof half, "%.1f", 0.5);
    EXPECT_STREQ(half, "0.5");
    EXPECT_EQ(std::strtod("3.375", nullptr), 3.375);
    EXPECT_STREQ(std::setlocale(LC_TIME, nullptr), "de_DE.UTF-8") << "dates and the rest follow the user";
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strncmp(argv[i], "--gtest_list_tests", 18) == 0;
    if (listing)
        return RUN_ALL_TESTS();

    // Made at test time: Debian ships the locale's sources, not the locale.
    QTemporaryDir locales;
    std::string const made = QFile::encodeName(locales.filePath(QStringLiteral("de_DE.UTF-8"))).toStdString();
    if (locales.isValid() && std::system(("localedef -i de_DE -f UTF-8 '" + made + "' >/dev/null 2>&1").c_str()) == 0) {
        qputenv("LOCPATH", QFile::encodeName(locales.path()));
        qputenv("LC_ALL", "de_DE.UTF-8");
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    auto application = std::make_unique<Vorlix::App::Application>(argc, argv);
    g_commaLocale = qgetenv("LC_ALL") == "de_DE.UTF-8" && std::strcmp(std::setlocale(LC_TIME, nullptr), "de_DE.UTF-8") == 0;
    int const result = RUN_ALL_TESTS();
    application.reset();
    return result;
}
