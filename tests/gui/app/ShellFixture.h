// What the shell tests share: a prompt service that answers from a script and records
// every question, settings in a temporary folder, and a main window.
#pragma once

#include "core/app/Control.h"
#include "core/app/Datos.h"
#include "core/model/Estudio.h"
#include "core/project/Inout.h"
#include "gui/app/Formprincipal.h"
#include "gui/app/PromptService.h"
#include "gui/view/Formvista.h"

#include <QDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

namespace norvak::gui::test {

class ScriptedPrompts : public PromptService
{
public:
    struct Asked
    {
        QString caption;
        QString text;
        QMessageBox::StandardButtons buttons;
    };

    std::deque<QMessageBox::StandardButton> answers; // next message-box answers
    std::deque<QString> files;                       // next file or folder answers
    std::deque<QColor> colours;                      // next colour dialog answers
    std::function<int(QDialog&)> modal;              // runs a modal window (default: Rejected)
    std::function<bool(QPrinter&)> printer;          // the print dialog (default: cancelled)
    std::vector<Asked> asked;
    std::vector<FileQuestion> fileQuestions;

protected:
    QMessageBox::StandardButton answer(const QString& caption, const QString& text,
                                       QMessageBox::StandardButtons buttons, QMessageBox::Icon) override
    {
        asked.push_back({caption, text, buttons});
        if (!answers.empty()) {
            const QMessageBox::StandardButton next = answers.front();
            answers.pop_front();
            return next;
        }
        return buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Cancel;
    }
    QString answerOpenFile(const FileQuestion& question) override { return nextFile(question); }
    // Several files come as one answer with the names separated by line breaks.
    QStringList answerOpenFiles(const FileQuestion& question) override
    {
        const QString next = nextFile(question);
        return next.isEmpty() ? QStringList() : next.split('\n');
    }
    QString answerSaveFile(const FileQuestion& question) override { return nextFile(question); }
    QString answerDirectory(const FileQuestion& question) override { return nextFile(question); }
    bool answerColour(QColor& colour) override
    {
        if (colours.empty()) {
            return false;
        }
        colour = colours.front();
        colours.pop_front();
        return true;
    }
    bool answerPrinter(QPrinter& target) override { return printer ? printer(target) : false; }
    int answerModal(QDialog& dialog) override
    {
        if (!modal) {
            return QDialog::Rejected;
        }
        return modal(dialog);
    }

private:
    QString nextFile(const FileQuestion& question)
    {
        fileQuestions.push_back(question);
        if (files.empty()) {
            return {};
        }
        QString next = files.front();
        files.pop_front();
        return next;
    }
};

class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        TDatos::Init(path("norvak").toStdString(), path("config/").toStdString());
        // The road-surface tables and the luminaire catalogue laid beside the test
        // programs, which reading study files needs.
        datos().pavementsDir = NORVAK_BIN_DIR "/TABLAS/";
        datos().luminairesDir = NORVAK_BIN_DIR "/FOTOM/Matrices/";
        PromptService::install(&prompts_);
        window_ = std::make_unique<TfrmPrincipal>();
    }

    void TearDown() override
    {
        window_.reset();
        PromptService::install(nullptr);
        TDatos::Init(path("norvak").toStdString(), path("config/").toStdString());
    }

    QString path(const QString& name) const { return dir_.filePath(name); }
    TDatos& datos() const { return TDatos::Instance(); }
    TfrmPrincipal& window() const { return *window_; }

    // A study with one zone in use and, when asked, one light point.
    static std::unique_ptr<TEstudio> makeStudy(bool zoneInUse = true, bool withPoint = true)
    {
        auto study = std::make_unique<TEstudio>();
        resetZones(study->zonas, -1, TDatos::Instance().colours);
        TZona& zone = study->zonas.zonas[0];
        zone.outline = {{0, 0, 0}, {20, 0, 0}, {20, 8, 0}, {0, 8, 0}};
        zone.active = zoneInUse;
        zone.name = "Calzada";
        buildGrid(zone);
        if (withPoint) {
            TPunto point;
            point.base = {10, -1, 0};
            study->puntos.points.push_back(point);
        }
        return study;
    }

    // Opens a project with `count` study windows, not modified.
    void openProject(int count, const std::string& code = "Calle Mayor")
    {
        datos().project.code = code;
        for (int i = 0; i < count; ++i) {
            window().addStudyWindow(makeStudy());
        }
        datos().modified = false;
        window().RefreshCommandState();
    }

    // Writes a study file of one empty study for project `code`.
    void writeProjectFile(const QString& file, const std::string& code)
    {
        TDatPry project;
        project.code = code;
        TEstudio study;
        resetZones(study.zonas, -1, TDatos::Instance().colours);
        std::string error;
        ASSERT_TRUE(writeStudyFile(file.toStdString(), project, {&study}, &error)) << error;
    }

    ScriptedPrompts prompts_;

private:
    QTemporaryDir dir_;
    std::unique_ptr<TfrmPrincipal> window_;
};

} // namespace norvak::gui::test
