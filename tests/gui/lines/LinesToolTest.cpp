// norvak-lines run as a user runs it: the language of its tables comes from --lang,
// else from the settings the desktop program keeps.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The tool's standard output for `arguments`, with the settings in `config`.
QString runTool(const QStringList& arguments, const QString& config)
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", config);
    tool.setProcessEnvironment(env);
    tool.start(NORVAK_BIN_DIR "/norvak-lines", arguments);
    EXPECT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

TEST(LinesTool, FollowsTheSettingsLanguageUnlessOneIsAsked)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    ASSERT_TRUE(QDir(config.path()).mkpath("norvak"));
    QFile settings(config.filePath("norvak/norvak.INI"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Main]\r\nIdioma=2\r\n"); // English
    settings.close();
    const QString file = NORVAK_TEST_DATA "/lines/box-two-lines.lin";

    const QString english = runTool({file}, config.path());
    EXPECT_TRUE(english.startsWith("Control cabinet: ")) << english.toStdString();
    EXPECT_TRUE(english.contains("FINAL VOLTAGE DROP: ")) << english.toStdString();

    const QString spanish = runTool({file, "--lang", "es"}, config.path());
    EXPECT_TRUE(spanish.startsWith("Centro de mando: ")) << spanish.toStdString();
}

} // namespace
