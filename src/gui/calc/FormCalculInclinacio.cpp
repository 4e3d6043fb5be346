#include "gui/calc/FormCalculInclinacio.h"

#include "core/app/Control.h"
#include "core/app/Datos.h"
#include "core/app/Numbers.h"
#include "core/dialogs/RoadArrangementState.h"
#include "core/model/Estudio.h"
#include "gui/app/CalculationRun.h"
#include "gui/app/PromptService.h"
#include "gui/app/Texts.h"
#include "gui/app/TranslateControls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace norvak::gui {

namespace {

const QString kAppTitle = QStringLiteral("NORVAK");

size_t indexOf(TiltObjective objective)
{
    return static_cast<size_t>(objective);
}

QLabel* tagged(QWidget* parent, int tag)
{
    auto* label = new QLabel(parent);
    setTag(label, tag);
    return label;
}

QLabel* figureLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setMinimumWidth(70);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

TaoFormCalculInclinacio::TaoFormCalculInclinacio(QWidget* parent)
    : QDialog(parent), inclinacio_(new QLineEdit("0", this)), maxTiltBox_(new QCheckBox(this)),
      maxTilt_(new QLineEdit("90", this))
{
    setObjectName("aoFormCalculInclinacio");
    setTag(this, 5420);
    inclinacio_->setObjectName("aoEditInclinacio");
    inclinacio_->setMaximumWidth(60);
    maxTiltBox_->setObjectName("aoCheckBoxInclinacioMaxima");
    setTag(maxTiltBox_, 5423);
    maxTilt_->setObjectName("aoEditInclinacioMaxima");
    maxTilt_->setMaximumWidth(60);

    auto* calcul = TaggedButton(this, "aoBitBtnCalcul", 5422);
    connect(calcul, &QPushButton::clicked, this, &TaoFormCalculInclinacio::evaluateClick);
    buttons_.push_back(calcul);
    auto* top = new QHBoxLayout;
    top->addWidget(tagged(this, 5421));
    top->addWidget(inclinacio_);
    top->addWidget(calcul);
    top->addSpacing(20);
    top->addWidget(maxTiltBox_);
    top->addWidget(maxTilt_);
    top->addStretch(1);

    // One row per sweep: the figure it maximises, its button and its bounds.
    struct Sweep
    {
        TiltObjective objective;
        int figure;
        const char* figureName;
        int caption;
        int bounds[2];
    };
    const Sweep sweeps[] = {
        {TiltObjective::IlluminanceAverage, 0, "aoStaticTextIMZona", 5424, {5428, 0}},
        {TiltObjective::IlluminanceUniformity, 1, "aoStaticTextUMZona", 5425, {5429, 5430}},
        {TiltObjective::LuminanceAverage, 4, "aoStaticTextLMZona", 5431, {5428, 0}},
        {TiltObjective::LuminanceUniformity, 5, "aoStaticTextLUMZona", 5425, {5432, 5433}},
    };
    auto* illuminance = new QGroupBox(this);
    setTag(illuminance, 5434);
    auto* luminance = new QGroupBox(this);
    setTag(luminance, 5435);
    auto* ig = new QGridLayout(illuminance);
    auto* lg = new QGridLayout(luminance);
    int row = 0;
    for (const Sweep& s : sweeps) {
        const bool lum = s.objective == TiltObjective::LuminanceAverage ||
                         s.objective == TiltObjective::LuminanceUniformity;
        QWidget* box = lum ? luminance : illuminance;
        QGridLayout* grid = lum ? lg : ig;
        const int r = row++ % 2;
        figures_[static_cast<size_t>(s.figure)] = figureLabel(box, s.figureName);
        auto* button = new QPushButton(box);
        button->setObjectName(QString("aoBitBtnMaxim%1").arg(static_cast<int>(s.objective)));
        setTag(button, 5427);
        connect(button, &QPushButton::clicked, this, [this, objective = s.objective] { sweep(objective); });
        buttons_.push_back(button);
        grid->addWidget(tagged(box, s.caption), r, 0);
        grid->addWidget(figures_[static_cast<size_t>(s.figure)], r, 1);
        grid->addWidget(button, r, 2);
        for (int b = 0; b < 2; ++b) {
            if (s.bounds[b] == 0) {
                continue;
            }
            auto* check = new QCheckBox(box);
            setTag(check, s.bounds[b]);
            auto* edit = new QLineEdit(box);
            edit->setMaximumWidth(60);
            boundBoxes_[indexOf(s.objective)][static_cast<size_t>(b)] = check;
            boundEdits_[indexOf(s.objective)][static_cast<size_t>(b)] = edit;
            grid->addWidget(check, r, 3 + 2 * b);
            grid->addWidget(edit, r, 4 + 2 * b);
        }
    }
    ig->setColumnStretch(7, 1);
    lg->setColumnStretch(7, 1);

    auto* global = new QGroupBox(this);
    setTag(global, 5426);
    auto* gg = new QGridLayout(global);
    figures_[2] = figureLabel(global, "aoStaticTextIM");
    figures_[3] = figureLabel(global, "aoStaticTextUM");
    gg->addWidget(tagged(global, 5424), 0, 0);
    gg->addWidget(figures_[2], 0, 1);
    gg->addWidget(tagged(global, 5425), 1, 0);
    gg->addWidget(figures_[3], 1, 1);
    gg->setColumnStretch(2, 1);

    auto* ok = TaggedButton(this, "OKBtn", 95);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* close = TaggedButton(this, "CancelBtn", 96);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(ok);
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(illuminance);
    layout->addWidget(global);
    layout->addWidget(luminance);
    layout->addLayout(bottom);
    applyTexts();
}

void TaoFormCalculInclinacio::applyTexts()
{
    TranslateControls(this);
}

QCheckBox* TaoFormCalculInclinacio::boundBox(TiltObjective objective, int bound) const
{
    return boundBoxes_[indexOf(objective)][static_cast<size_t>(bound)];
}

QLineEdit* TaoFormCalculInclinacio::boundEdit(TiltObjective objective, int bound) const
{
    return boundEdits_[indexOf(objective)][static_cast<size_t>(bound)];
}

void TaoFormCalculInclinacio::runFor(TEstudio& study, RoadArrangementState& state,
                                     const ArrangementSettings& settings, Host host)
{
    study_ = &study;
    state_ = &state;
    settings_ = settings;
    host_ = std::move(host);
    applyTexts();
    inclinacio_->setText(QString::fromStdString(state.field(ArrangementText::Tilt).shown));
    PromptService::runModal(*this);
}

std::optional<float> TaoFormCalculInclinacio::boundValue(TiltObjective objective, int bound) const
{
    const QCheckBox* box = boundBox(objective, bound);
    if (box == nullptr || !box->isChecked()) {
        return std::nullopt;
    }
    // A bound that is not a number counts as 0, as the maximum tilt does.
    float v = 0;
    if (!TryParseNumber(boundEdit(objective, bound)->text().toStdString(), v)) {
        v = 0;
    }
    return v;
}

void TaoFormCalculInclinacio::evaluateClick()
{
    TiltSweepOptions options;
    run(options, true);
}

void TaoFormCalculInclinacio::sweep(TiltObjective objective)
{
    TiltSweepOptions options;
    options.objective = objective;
    options.maxTilt = 90;
    if (maxTiltBox_->isChecked()) {
        float t = 0;
        if (!TryParseNumber(maxTilt_->text().toStdString(), t)) {
            t = 0;
        }
        options.maxTilt = static_cast<int>(std::clamp(std::trunc(t), 0.0f, 90.0f));
    }
    const bool average =
        objective == TiltObjective::IlluminanceAverage || objective == TiltObjective::LuminanceAverage;
    if (average) {
        options.minUniformity = boundValue(objective, 0);
    } else {
        options.minAverage = boundValue(objective, 0);
        options.maxAverage = boundValue(objective, 1);
    }
    run(options, false);
}

void TaoFormCalculInclinacio::run(TiltSweepOptions options, bool single)
{
    if (study_ == nullptr || state_ == nullptr || host_.progress == nullptr) {
        return;
    }
    ArrangementRecords records;
    float length = 0;
    int nx = 0;
    if (const ArrangementResult r = state_->currentRecords(records, length, nx); !r.ok) {
        PromptService::ask(kAppTitle, QString::fromStdString(r.message));
        return;
    }
    const std::string tilt = inclinacio_->text().toStdString();
    float singleTilt = 0;
    if (single && !TryParseNumber(tilt, singleTilt)) {
        PromptService::ask(kAppTitle, Text(1008));
        inclinacio_->setFocus();
        return;
    }

    for (QPushButton* b : buttons_) {
        b->setEnabled(false);
    }
    // The search works on a copy: the study stays as it is until the search has ended.
    TEstudio copy = study_->clone();
    const TDatos& datos = TDatos::Instance();
    TiltJob job{copy, records, state_->shownSlot(), length, nx, settings_, host_.studyKind, {}};
    job.calc.dataDir = datos.ProgramDir();
    const auto report = progressReporter(*host_.progress);
    const QString item = Text(874);
    TiltSweepResult result;
    RunWithProgress(*host_.progress, [&](const std::atomic<bool>& cancel) {
        std::atomic<int> done{0};
        const int total = single ? 1 : options.maxTilt + 2;
        job.calc.cancel = &cancel;
        std::atomic<int> current{0};
        job.calc.progress = [&](const CalcProgress& p) {
            const double fraction = (done.load() + p.fraction) / total;
            report(static_cast<int>(std::lround(fraction * 100)),
                   item + QString(" %1°").arg(current.load()));
        };
        if (single) {
            current = static_cast<int>(std::lround(singleTilt));
            result.final = evaluateTilt(job, tilt);
            result.ok = result.final.ok;
            result.cancelled = result.final.cancelled;
            result.message = result.final.message;
            result.bestTilt = current;
            return;
        }
        options.cancel = [&cancel] { return cancel.load(); };
        options.progress = [&](const TiltEvaluation& e, int finished, int) {
            done = finished;
            current = static_cast<int>(e.tilt) + 1;
        };
        result = sweepTilt(job, options);
    });
    last_ = result;
    for (QPushButton* b : buttons_) {
        b->setEnabled(true);
    }
    if (result.cancelled) {
        return;
    }
    if (!result.ok) {
        PromptService::ask(kAppTitle, QString::fromStdString(result.message));
        return;
    }
    // The copy was built and calculated at the chosen tilt: it becomes the study.
    const std::string chosen = single ? tilt : std::to_string(result.bestTilt);
    inclinacio_->setText(QString::fromStdString(chosen));
    state_->setTilt(chosen);
    *study_ = std::move(copy);
    show(result.final);
    if (host_.studyRebuilt) {
        host_.studyRebuilt(true);
    }
}

void TaoFormCalculInclinacio::show(const TiltEvaluation& e)
{
    const int language = TDatos::Instance().language;
    const auto text = [language](float v, int decimals) {
        return QString::fromStdString(FormatNumber(v, decimals, language));
    };
    figures_[0]->setText(text(e.zoneIlluminance.average, 1));
    figures_[1]->setText(text(e.zoneIlluminance.uniformity, 2));
    figures_[2]->setText(text(e.studyIlluminance.average, 1));
    figures_[3]->setText(text(e.studyIlluminance.uniformity, 2));
    figures_[4]->setText(text(e.zoneLuminance.average, 2));
    figures_[5]->setText(text(e.zoneLuminance.uniformity, 2));
}

} // namespace norvak::gui
