#include "ArchiveTestRecords.h"

#include "Translation/Translator.h"

#include <libApplication/Application.h>
#include <libApplication/LookAndFeelManager.h>

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

// Stands for the application's loaded translations of the context "editorModel".
class ModelTranslations : public QTranslator
{
public:
    std::map<std::string, QString> texts;

    QString translate(char const* context, char const* source, char const* disambiguation, int n) const override
    {
        if (disambiguation || n != -1 || std::string(context) != "editorModel")
            return QString();
        auto const found = texts.find(source);
        return found == texts.end() ? QString() : found->second;
    }
};

class TranslationRecords : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = Vorlix::App::Application::GetLookAndFeel();
        m_lookAndFeel = std::make_shared<Vorlix::App::LookAndFeelManager>("de");
        Vorlix::App::Application::SetLookAndFeel(m_lookAndFeel);
        m_translations.texts = {{"tr.qt", QStringLiteral("Qt text")}, {"tr.all", QStringLiteral("Qt all")},
            {"tr.locale.other", QStringLiteral("Qt other")}};
        QCoreApplication::installTranslator(&m_translations);
    }

    void TearDown() override
    {
        QCoreApplication::removeTranslator(&m_translations);
        Vorlix::App::Application::SetLookAndFeel(m_previous);
    }

    std::shared_ptr<Vorlix::App::LookAndFeelManager> m_lookAndFeel;
    std::shared_ptr<Vorlix::App::ILookAndFeelManager> m_previous;
    ModelTranslations m_translations;
};

} // namespace

TEST_F(TranslationRecords, SourcesAreConsultedInOrder)
{
    Translator::registerTranslation("tr.all", Types::String(QStringLiteral("override")));
    Translator::registerTranslation("tr.all", Types::String(QStringLiteral("de all")), "de");
    Translator::registerTranslation("tr.locale", Types::String(QStringLiteral("deutsch")), "de");
    Translator::registerTranslation("tr.locale", Types::String(QStringLiteral("english")), "en");
    Translator::registerTranslation("tr.locale.other", Types::String(QStringLiteral("français")), "fr");
    Translator::registerTranslation("tr.twice", Types::String(QStringLiteral("first")));
    Translator::registerTranslation("tr.twice", Types::String(QStringLiteral("second")));
    Translator::registerTranslation("", Types::String(QStringLiteral("empty key")), "de");

    struct
    {
        char const* key;
        char const* locale;
        QString expected;
    } const cases[] = {
        {"tr.all", "de", QStringLiteral("override")},
        {"tr.all", "fr", QStringLiteral("override")},
        {"tr.locale", "de", QStringLiteral("deutsch")},
        {"tr.locale", "en", QStringLiteral("english")},
        {"tr.locale.other", "de", QStringLiteral("Qt other")},
        {"tr.locale.other", "fr", QStringLiteral("français")},
        {"tr.qt", "de", QStringLiteral("Qt text")},
        {"tr.nowhere", "de", QStringLiteral("tr.nowhere")},
        {"tr.twice", "de", QStringLiteral("second")},
        {"", "de", QStringLiteral("empty key")},
        {"", "en", QString()},
    };
    for (auto const& c : cases) {
        m_lookAndFeel->SetLocale(c.locale);
        EXPECT_EQ(Translator::translate(c.key), c.expected) << c.key << " in " << c.locale;
    }
}

TEST_F(TranslationRecords, KeysAreUtf8AndWithoutManagerPerLocaleTextsAreSkipped)
{
    Translator::registerTranslation("tr.nomanager", Types::String(QStringLiteral("de only")), "de");
    EXPECT_EQ(Translator::translate("Grüße"), QStringLiteral("Grüße"));

    Vorlix::App::Application::SetLookAndFeel(nullptr);
    EXPECT_EQ(Translator::translate("tr.nomanager"), QStringLiteral("tr.nomanager"));
}
