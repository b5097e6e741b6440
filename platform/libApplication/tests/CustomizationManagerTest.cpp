#include <libApplication/CustomizationManager.h>
#include <testsupport/TempDir.h>

#include <QFile>

#include <gtest/gtest.h>

namespace {

class AppCustomizationTest : public Klipwerk::Test::TempDir
{
};

TEST_F(AppCustomizationTest, FileValuesOverrideBuiltInsPerLocale)
{
    const QString file = filePath("KlipwerkCustom.ini");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("[Customization]\nProductName=Klipwerk Plus\nProjectFileExtension=\"klwp,old\"\n"
              "ApplicationTitle=Klipwerk\nApplicationTitle_de=Klipwerk DE\nBuildIsSE=true\n");
    out.close();

    Vorlix::App::CustomizationManager customization(file.toStdString());
    EXPECT_EQ(customization.GetProductName(), "Klipwerk Plus");
    EXPECT_EQ(customization.GetProjectFileExtension(), "klwp,old");
    EXPECT_TRUE(customization.BuildIsSE());
    EXPECT_EQ(customization.GetApplicationTitle(), "Klipwerk");
    customization.SetCurrentLocale("de");
    EXPECT_EQ(customization.GetApplicationTitle(), "Klipwerk DE");
    // Keys missing from the file keep the built-in values.
    EXPECT_EQ(customization.GetApplicationSettingsId(), "vorlix/klipwerk");
    EXPECT_FALSE(customization.GetSupportEmailAddress().empty());
}

TEST_F(AppCustomizationTest, MissingFileGivesTheBuiltIns)
{
    Vorlix::App::CustomizationManager customization(filePath("absent.ini").toStdString());
    EXPECT_EQ(customization.GetProjectFileExtension(), "klwp");
    EXPECT_EQ(customization.GetProductNameWithOrganization(), "Vorlix Klipwerk");
}

} // namespace
