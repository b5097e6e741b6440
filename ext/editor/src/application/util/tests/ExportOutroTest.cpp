#include <QImage>
#include <QResource>

#include <gtest/gtest.h>

#include <libApplication/ILookAndFeelManager.h>

#include "ExportJobFixture.h"

using namespace ExportTest;

namespace {

class LookAndFeel : public Vorlix::App::ILookAndFeelManager
{
public:
    std::string GetLocale() const override { return "xx"; }
    void SetLocale(const std::string&) override { }
    std::string GetTheme() const override { return {}; }
    void SetTheme(const std::string&) override { }
};

double durationOf(const QJsonObject& probed, const QString& type)
{
    const double own = streamOf(probed, type)["duration"].toString().toDouble();
    return own > 0 ? own : probed["format"].toObject()["duration"].toString().toDouble();
}

} // namespace

// With an outro picture for the look-and-feel's language, the export lasts 5 s longer.
TEST_F(ExportJob, OutroPictureOfTheLanguageEndsTheExport)
{
    const QString folder = filePath("outro");
    QDir().mkpath(folder + "/BrandingOutro/xx");
    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(folder + "/BrandingOutro/xx/outro.png"));
    QFile qrc(folder + "/outro.qrc");
    ASSERT_TRUE(qrc.open(QIODevice::WriteOnly));
    qrc.write("<RCC><qresource prefix=\"/\"><file>BrandingOutro/xx/outro.png</file></qresource></RCC>");
    qrc.close();
    QProcess rcc;
    rcc.setWorkingDirectory(folder);
    rcc.start("rcc", {"-binary", "outro.qrc", "-o", "outro.rcc"});
    if (!rcc.waitForFinished(30000) || rcc.exitCode() != 0)
        GTEST_SKIP() << "rcc is not available";
    ASSERT_TRUE(QResource::registerResource(folder + "/outro.rcc"));
    Vorlix::App::Application::SetLookAndFeel(std::make_shared<LookAndFeel>());

    Export::PresetProvider provider;
    ASSERT_TRUE(choose(provider, "MP4 H.264 / AAC"));
    const QString output = filePath("branded.mp4");
    const Run run = exportFile(provider, source(), output);
    Vorlix::App::Application::SetLookAndFeel(nullptr);
    QResource::unregisterResource(folder + "/outro.rcc");
    ASSERT_EQ(run.events.back(), "stopped");
    const QJsonObject probed = probe(output);
    EXPECT_NEAR(durationOf(probed, "video"), 7.0, 1.0 / 25 + 1e-3);
    EXPECT_NEAR(durationOf(probed, "audio"), 7.0, 1.0 / 25 + 0.05);
    const QByteArray rgb = decode(output, {"-ss", "4.5", "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24"});
    ASSERT_EQ(rgb.size(), 320 * 240 * 3);
    const int centre = (120 * 320 + 160) * 3;
    EXPECT_GT(static_cast<unsigned char>(rgb[centre]), 200);
}
