// The desktop application: builds the settings (reading the settings file), shows the
// splash window while the data load, then the main window; a study file named on the
// command line is opened as the message loop starts.
#include "core/app/Datos.h"
#include "gui/app/Fonts.h"
#include "gui/app/Forminicio.h"
#include "gui/app/Formprincipal.h"
#include "gui/app/PromptService.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <exception>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("NORVAK");
    norvak::gui::InstallFontSubstitutes();
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        norvak::gui::TformIni splash;
        splash.show();
        QApplication::processEvents();

        norvak::TDatos::Init(QApplication::applicationFilePath().toStdString());
        norvak::gui::TfrmPrincipal window;
        // The whole command line after the program name is the file (a path with
        // blanks may come as several arguments).
        const QStringList arguments = QApplication::arguments().mid(1);
        window.setCommandLineFile(arguments.join(' '));
        window.show();
        splash.close();
        // The command-line file is opened once the message loop runs, like at the first
        // activation of the application (which a desktop without a window manager
        // never reports).
        QTimer::singleShot(0, &window, &norvak::gui::TfrmPrincipal::openCommandLineFile);
        QApplication::restoreOverrideCursor();
        return QApplication::exec();
    } catch (const std::exception& error) {
        QApplication::restoreOverrideCursor();
        norvak::gui::PromptService::ask("NORVAK", QString::fromLocal8Bit(error.what()), QMessageBox::Ok,
                                        QMessageBox::Critical);
        return 1;
    }
}
