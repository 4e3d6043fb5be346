#include "gui/dialogs/Formptoluz.h"

#include "core/app/Control.h"
#include "core/app/Datos.h"
#include "core/model/Estudio.h"
#include "core/photometry/CatalogueCodeCheck.h"
#include "gui/app/DialogButtons.h"
#include "gui/app/PromptService.h"
#include "gui/app/Texts.h"
#include "gui/app/TranslateControls.h"
#include "gui/photometry/Formbdlum.h"
#include "gui/photometry/Formverimagen.h"
#include "gui/requirements/Formfc.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace norvak::gui {

namespace {

using T = PointText;

const QString kAppTitle = QStringLiteral("NORVAK");

QPointer<TfrmPtoLuz> sharedDialog;

void destroySharedDialog()
{
    delete sharedDialog.data();
}

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

QLabel* caption(QWidget* parent, const char* name, int tag)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    setTag(label, tag);
    return label;
}

QLabel* plain(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QGroupBox* group(QWidget* parent, const char* name, int tag)
{
    auto* box = new QGroupBox(parent);
    box->setObjectName(name);
    setTag(box, tag);
    return box;
}

} // namespace

TfrmPtoLuz::TfrmPtoLuz(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmPtoLuz");
    setTag(this, 200);
    build();
    reload();
}

TfrmPtoLuz& TfrmPtoLuz::shared()
{
    if (sharedDialog.isNull()) {
        sharedDialog = new TfrmPtoLuz;
        qAddPostRoutine(destroySharedDialog);
    }
    return *sharedDialog;
}

void TfrmPtoLuz::build()
{
    const auto edit = [this](QWidget* parent, const char* name, T text) {
        auto* line = new QLineEdit(parent);
        line->setObjectName(name);
        line->setMinimumWidth(70);
        line->setMaximumWidth(110);
        fields_[text] = line;
        connect(line, &QLineEdit::textEdited, this, [this, text](const QString& value) {
            if (!syncing_) {
                state_.edit(text, value.toStdString());
            }
        });
        return line;
    };
    struct Row
    {
        const char* label;
        int tag; // 0: the label is `text`
        const char* text;
        const char* name;
        T field;
        const char* unit;
    };
    const auto rows = [&](QGroupBox* box, std::initializer_list<Row> list) {
        auto* grid = new QGridLayout(box);
        grids_.push_back(grid);
        int r = 0;
        for (const Row& row : list) {
            QLabel* c = row.tag > 0 ? caption(box, row.label, row.tag) : plain(box, row.label, row.text);
            captions_.push_back(c);
            grid->addWidget(c, r, 0);
            grid->addWidget(edit(box, row.name, row.field), r, 1);
            grid->addWidget(plain(box, "lblUnit", QString::fromUtf8(row.unit)), r++, 2);
        }
        grid->setColumnStretch(1, 1);
    };

    auto* insercion = group(this, "gbInsercion", 201);
    rows(insercion, {{"lblX", 0, "X :", "XPto", T::X, "m"},
                     {"lblY", 0, "Y :", "YPto", T::Y, "m"},
                     {"lblAltura", 203, "", "ZPto", T::Height, "m"},
                     {"lblBrazo", 204, "", "Brazo", T::Arm, "m"}});
    auto* enfoque = group(this, "gbEnfoque", 202);
    rows(enfoque, {{"lblAlfa", 883, "", "alfa", T::Orientation, "°"},
                   {"lblGamma", 874, "", "gamma", T::Tilt, "°"}});

    auto* other = new QGridLayout;
    btCC_ = new QPushButton(this);
    btCC_->setObjectName("btCC");
    setTag(btCC_, 209);
    connect(btCC_, &QPushButton::clicked, this, &TfrmPtoLuz::btCCClick);
    other->addWidget(btCC_, 0, 0);
    other->addWidget(edit(this, "CC", T::Maintenance), 0, 1);
    other->addWidget(caption(this, "lblFlujo", 211), 1, 0);
    other->addWidget(edit(this, "Flujo", T::Flux), 1, 1);
    other->addWidget(plain(this, "lblUnit", "kLm"), 1, 2);
    other->setColumnStretch(1, 1);

    // The luminaire: its labels, the picture and the database button.
    auto* luminaria = group(this, "gbLuminaria", 205);
    auto* lg = new QGridLayout(luminaria);
    const auto value = [&](const char* name, T text) {
        auto* label = new QLabel(luminaria);
        label->setObjectName(name);
        label->setMinimumWidth(180);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        labels_[text] = label;
        return label;
    };
    int r = 0;
    for (const auto& [tag, name, text] :
         std::initializer_list<std::tuple<int, const char*, T>>{{206, "Codigo", T::Code},
                                                               {210, "Familia", T::Family},
                                                               {207, "Descripcion", T::Description},
                                                               {208, "Lampara", T::Lamp}}) {
        lg->addWidget(caption(luminaria, (std::string("lbl") + name).c_str(), tag), r, 0);
        lg->addWidget(value(name, text), r++, 1, 1, 2);
    }
    labels_[T::Description]->setWordWrap(true);
    lg->addWidget(value("Potencia", T::PowerText), r++, 1, 1, 2);
    // The total power with its unit right after it, however wide the dialog.
    auto* total = new QHBoxLayout;
    QLabel* pTotal = value("PTotal", T::TotalPower);
    pTotal->setMinimumWidth(0);
    total->addWidget(pTotal);
    total->addWidget(plain(luminaria, "lblUnit", "W"));
    total->addStretch(1);
    lg->addLayout(total, r++, 1, 1, 2);
    lg->setColumnStretch(1, 1);
    imagenPto_ = new QLabel(luminaria);
    imagenPto_->setObjectName("ImagenPto");
    imagenPto_->setFixedSize(188, 191);
    imagenPto_->setAlignment(Qt::AlignCenter);
    imagenPto_->installEventFilter(this);
    lg->addWidget(imagenPto_, r++, 0, 1, 3, Qt::AlignHCenter);
    btBDLumi_ = new QPushButton(luminaria);
    btBDLumi_->setObjectName("btBDLumi");
    setTag(btBDLumi_, 97);
    connect(btBDLumi_, &QPushButton::clicked, this, &TfrmPtoLuz::btBDLumiClick);
    lg->addWidget(btBDLumi_, r++, 0, 1, 3);
    lg->setRowStretch(r, 1);


    auto* left = new QVBoxLayout;
    left->addWidget(insercion);
    left->addWidget(enfoque);
    left->addLayout(other);
    left->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(luminaria, 1);
    auto* buttons = new QHBoxLayout;
    AddOkCancelHelp(this, buttons, [this] { AceptarBtnClick(); }, [this] { CancelarBtnClick(); },
                    QString::fromUtf8(HelpTopic::kLightPoint));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);
}

QLineEdit* TfrmPtoLuz::field(PointText text) const
{
    const auto it = fields_.find(text);
    return it != fields_.end() ? it->second : nullptr;
}

QLabel* TfrmPtoLuz::label(PointText text) const
{
    const auto it = labels_.find(text);
    return it != labels_.end() ? it->second : nullptr;
}

int TfrmPtoLuz::ShowForPoint(TEstudio& study, int index, char mode)
{
    accepted_ = false;
    setResult(QDialog::Rejected);
    if (!state_.activate(study, index, mode, TDatos::Instance().language)) {
        return QDialog::Rejected;
    }
    reload();
    return PromptService::runModal(*this);
}

void TfrmPtoLuz::reload()
{
    TranslateControls(this);
    // The fields of both groups line up whatever the length of the captions.
    int width = 0;
    for (const QLabel* c : captions_) {
        width = std::max(width, c->sizeHint().width());
    }
    for (QGridLayout* grid : grids_) {
        grid->setColumnMinimumWidth(0, width);
    }
    sync();
}

void TfrmPtoLuz::sync()
{
    syncing_ = true;
    setWindowTitle(qs(state_.caption()));
    for (const auto& [text, line] : fields_) {
        const QString shown = qs(state_.field(text).shown);
        if (line->text() != shown) {
            line->setText(shown);
        }
    }
    for (const auto& [text, label] : labels_) {
        label->setText(qs(state_.field(text).shown));
    }
    syncing_ = false;
    loadPicture();
}

void TfrmPtoLuz::loadPicture()
{
    const QString path = qs(state_.picturePath(TDatos::Instance().photosDir));
    QPixmap picture;
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        picture.load(path);
    }
    if (picture.isNull()) {
        imagenPto_->clear();
        imagenPto_->setToolTip(QString());
        return;
    }
    imagenPto_->setPixmap(picture.scaled(imagenPto_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    imagenPto_->setToolTip(path);
}

bool TfrmPtoLuz::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imagenPto_ && event->type() == QEvent::MouseButtonDblClick) {
        ImagenPtoDblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmPtoLuz::ImagenPtoDblClick()
{
    if (imagenPto_->pixmap().isNull()) {
        return;
    }
    TfrmVerImagen::shared().showPicture(imagenPto_->toolTip());
}

void TfrmPtoLuz::btBDLumiClick()
{
    TfrmBDLum::chooseFor(state_);
    sync();
}

void TfrmPtoLuz::btCCClick()
{
    QLineEdit* cc = fields_.at(T::Maintenance);
    cc->setText(TfrmFCons::shared().run(MaintenanceCaller::LightPoint, state_.maintenanceChoices(), cc->text()));
    state_.edit(T::Maintenance, cc->text().toStdString());
}

void TfrmPtoLuz::AceptarBtnClick()
{
    accepted_ = true;
    done(QDialog::Accepted);
}

void TfrmPtoLuz::CancelarBtnClick()
{
    accepted_ = false;
    done(QDialog::Rejected);
}

void TfrmPtoLuz::done(int result)
{
    if (!accepted_ || result != QDialog::Accepted) {
        accepted_ = false;
        QDialog::done(QDialog::Rejected);
        return;
    }
    // A point typed far outside the drawing area is asked about before it is placed.
    if (const std::string question = state_.placementQuestion(); !question.empty() &&
        PromptService::ask(kAppTitle, qs(question), QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning) !=
            QMessageBox::Yes) {
        accepted_ = false;
        field(T::X)->setFocus();
        field(T::X)->selectAll();
        return;
    }
    const TDatos& datos = TDatos::Instance();
    CatalogueCodeCheck catalogue(catalogueConfigOf(datos));
    LightPointChecks checks;
    checks.luminairesDir = datos.luminairesDir;
    checks.owner = datos.company.shortName;
    checks.luminaireExists = [&catalogue](const std::string& code) { return catalogue.contains(code); };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LightPointResult outcome = state_.accept(checks);
    QApplication::restoreOverrideCursor();
    if (outcome.ok) {
        QDialog::done(QDialog::Accepted);
        return;
    }
    accepted_ = false;
    if (catalogue.failed()) {
        outcome.message = TextOf(1013) + "\n" + catalogue.error();
    }
    PromptService::ask(kAppTitle, qs(outcome.message), QMessageBox::Ok,
                       outcome.warning ? QMessageBox::Warning : QMessageBox::Information);
    QWidget* target = outcome.field == T::Code || outcome.field == T::PhotometricFile
                          ? static_cast<QWidget*>(btBDLumi_)
                          : static_cast<QWidget*>(field(outcome.field));
    if (target != nullptr) {
        target->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(target)) {
            line->selectAll();
        }
    }
}

} // namespace norvak::gui
