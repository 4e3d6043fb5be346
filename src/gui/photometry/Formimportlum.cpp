#include "gui/photometry/Formimportlum.h"

#include "core/app/Control.h"
#include "core/app/Datos.h"
#include "core/app/Numbers.h"
#include "core/photometry/LuminaireSheet.h"
#include "gui/app/PromptService.h"
#include "gui/app/Texts.h"
#include "gui/app/TranslateControls.h"
#include "gui/photometry/CataloguePictures.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <set>

namespace norvak::gui {

namespace {

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

// A field with its unit beside it.
QWidget* withUnit(QWidget* field, const char* unit)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(field, 1);
    row->addWidget(new QLabel(QString::fromLatin1(unit)));
    return box;
}

// The light of a luminaire on the ground around its support, seen from above: the
// road (street side) above the support, the houses below, the support as a dot, and
// each square of the plan the brighter the more light it gets.
class FootprintView : public QWidget
{
public:
    FootprintView()
    {
        setObjectName("huella");
        setFixedSize(280, 200);
    }
    void show(std::vector<double> values, int cells)
    {
        values_ = std::move(values);
        cells_ = cells;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const double middle = height() / 2.0;
        p.fillRect(QRectF(0, 0, width(), middle), QColor(120, 120, 120));      // the road
        p.fillRect(QRectF(0, middle, width(), middle), QColor(206, 222, 196)); // the houses' side
        if (cells_ > 0 && values_.size() == static_cast<size_t>(cells_) * static_cast<size_t>(cells_)) {
            const double w = static_cast<double>(width()) / cells_;
            const double h = static_cast<double>(height()) / cells_;
            for (int iy = 0; iy < cells_; ++iy) {
                for (int ix = 0; ix < cells_; ++ix) {
                    const double v = values_[static_cast<size_t>(iy * cells_ + ix)];
                    if (v < 0.02) {
                        continue;
                    }
                    // y grows towards the road (up on the plan).
                    p.fillRect(QRectF(ix * w, height() - (iy + 1) * h, w + 0.5, h + 0.5),
                               QColor(255, 230, 40, static_cast<int>(40 + 215 * v)));
                }
            }
        }
        p.setPen(QPen(Qt::white, 1, Qt::DashLine));
        p.drawLine(QPointF(0, middle), QPointF(width(), middle)); // the kerb
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(width() / 2.0, middle), 4, 4); // the support
    }

private:
    std::vector<double> values_;
    int cells_ = 0;
};

constexpr int kFootprintCells = 56;

QLineEdit* numberField(const char* name)
{
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setMaximumWidth(110);
    return field;
}

} // namespace

TfrmImportLum::TfrmImportLum(QWidget* parent)
    : QDialog(parent), lista_(new QListWidget), anadir_(new QPushButton), quitar_(new QPushButton),
      fichero_(new QLabel), codigo_(new QLineEdit), familia_(new QComboBox), descripcion_(new QLineEdit),
      lampara_(new QComboBox), tipo_(new QLineEdit), potenciaLamp_(numberField("txtPotLamp")),
      flujo_(numberField("txtFlujo")), descLamp_(new QLineEdit), nLamp_(numberField("txtNLamp")),
      potTotal_(numberField("txtPotTotal")), altura_(numberField("txtAltura")), huella_(new FootprintView),
      giro_(new QComboBox), espejo_(new QCheckBox), aviso_(new QLabel), ladoCalzada_(new QLabel),
      ladoCasas_(new QLabel), form_(new QWidget),
      importar_(new QPushButton), cancelar_(new QPushButton)
{
    setObjectName("frmImportLum");
    setTag(this, 5203);
    setSizeGripEnabled(true);
    const auto caption = [this](int tag, QWidget* buddy) {
        auto* label = new QLabel(this);
        setTag(label, tag);
        label->setBuddy(buddy);
        return label;
    };

    auto* files = new QGroupBox(this);
    files->setObjectName("gbArchivos");
    setTag(files, 5204);
    lista_->setObjectName("lstArchivos");
    anadir_->setObjectName("btAnadir");
    setTag(anadir_, 5205);
    quitar_->setObjectName("btQuitar");
    setTag(quitar_, 5206);
    auto* fileButtons = new QHBoxLayout;
    fileButtons->addWidget(anadir_);
    fileButtons->addWidget(quitar_);
    fileButtons->addStretch(1);
    auto* filesLayout = new QVBoxLayout(files);
    filesLayout->addWidget(lista_, 1);
    filesLayout->addLayout(fileButtons);

    fichero_->setObjectName("lblFichero");
    fichero_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fichero_->setWordWrap(true);
    codigo_->setObjectName("txtCodigo");
    familia_->setObjectName("cbFamilia");
    familia_->setEditable(true);
    familia_->setInsertPolicy(QComboBox::NoInsert);
    descripcion_->setObjectName("txtDescripcion");
    lampara_->setObjectName("cbLampara");
    lampara_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lampara_->setMinimumContentsLength(30);
    tipo_->setObjectName("txtTipo");
    descLamp_->setObjectName("txtDescLamp");

    auto* lampBox = new QGroupBox(form_);
    lampBox->setObjectName("gbLamparaNueva");
    setTag(lampBox, 5209);
    auto* lampFields = new QFormLayout(lampBox);
    lampFields->addRow(caption(720, tipo_), tipo_);
    lampFields->addRow(caption(721, potenciaLamp_), withUnit(potenciaLamp_, "W"));
    lampFields->addRow(caption(718, flujo_), withUnit(flujo_, "kLm"));
    lampFields->addRow(caption(5213, descLamp_), descLamp_);

    auto* fields = new QFormLayout(form_);
    fields->addRow(caption(5207, fichero_), fichero_);
    fields->addRow(caption(206, codigo_), codigo_);
    fields->addRow(caption(210, familia_), familia_);
    fields->addRow(caption(207, descripcion_), descripcion_);
    fields->addRow(caption(702, lampara_), lampara_);
    fields->addRow(lampBox);
    fields->addRow(caption(5210, nLamp_), nLamp_);
    fields->addRow(caption(5211, potTotal_), withUnit(potTotal_, "W"));
    fields->addRow(caption(744, altura_), withUnit(altura_, "m"));

    importar_->setObjectName("btImportar");
    setTag(importar_, 5212);
    importar_->setDefault(true);
    cancelar_->setObjectName("CancelarBtn");
    setTag(cancelar_, 96);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(importar_);
    buttons->addWidget(cancelar_);

    // The light on a road: the support at the kerb, the street side above it.
    auto* light = new QGroupBox(this);
    light->setObjectName("gbLuz");
    setTag(light, 6713);
    giro_->setObjectName("cbGiro");
    for (const char* turn : {"0°", "90°", "180°", "270°"}) {
        giro_->addItem(QString::fromUtf8(turn));
    }
    espejo_->setObjectName("chkEspejo");
    setTag(espejo_, 6712);
    aviso_->setObjectName("lblAviso");
    aviso_->setWordWrap(true);
    aviso_->setStyleSheet("color: #b00000");
    ladoCalzada_->setObjectName("lblLadoCalzada");
    setTag(ladoCalzada_, 6715);
    ladoCasas_->setObjectName("lblLadoCasas");
    setTag(ladoCasas_, 6716);
    auto* turnRow = new QHBoxLayout;
    turnRow->addWidget(caption(6714, giro_));
    turnRow->addWidget(giro_);
    turnRow->addWidget(espejo_);
    turnRow->addStretch(1);
    auto* lightLayout = new QVBoxLayout(light);
    lightLayout->addWidget(ladoCalzada_, 0, Qt::AlignHCenter);
    lightLayout->addWidget(huella_, 0, Qt::AlignHCenter);
    lightLayout->addWidget(ladoCasas_, 0, Qt::AlignHCenter);
    lightLayout->addLayout(turnRow);
    lightLayout->addWidget(aviso_);
    auto* left = new QVBoxLayout;
    left->addWidget(files, 1);
    left->addWidget(light);

    auto* top = new QHBoxLayout;
    top->addLayout(left, 2);
    top->addWidget(form_, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    resize(900, 640);

    connect(anadir_, &QPushButton::clicked, this, &TfrmImportLum::AnadirBtnClick);
    connect(quitar_, &QPushButton::clicked, this, &TfrmImportLum::QuitarBtnClick);
    connect(importar_, &QPushButton::clicked, this, &TfrmImportLum::ImportarBtnClick);
    connect(cancelar_, &QPushButton::clicked, this, &QDialog::reject);
    connect(lista_, &QListWidget::currentRowChanged, this, &TfrmImportLum::selectItem);
    for (QLineEdit* edit : {codigo_, descripcion_, tipo_, potenciaLamp_, flujo_, descLamp_, nLamp_, potTotal_, altura_}) {
        connect(edit, &QLineEdit::textEdited, this, &TfrmImportLum::storeItem);
    }
    connect(familia_, &QComboBox::editTextChanged, this, &TfrmImportLum::storeItem);
    connect(giro_, &QComboBox::currentIndexChanged, this, [this] {
        storeItem();
        showLight();
    });
    connect(espejo_, &QCheckBox::toggled, this, [this] {
        storeItem();
        showLight();
    });
    connect(altura_, &QLineEdit::textEdited, this, &TfrmImportLum::showLight);
    connect(lampara_, &QComboBox::currentIndexChanged, this, [this] {
        storeItem();
        refreshEnabled();
    });
    connect(codigo_, &QLineEdit::textEdited, this, [this] {
        if (shown_ >= 0) {
            lista_->item(shown_)->setText(codigo_->text() + "  (" +
                                          QFileInfo(qs(items_[static_cast<size_t>(shown_)].file)).fileName() + ")");
        }
    });
}

void TfrmImportLum::applyTexts()
{
    TranslateControls(this);
}

void TfrmImportLum::reset(const Catalogue& catalogue)
{
    applyTexts();
    items_.clear();
    photometry_.clear();
    imported_.clear();
    shown_ = -1;
    lamps_ = catalogue.lampRows();
    const int language = TDatos::Instance().language;
    filling_ = true;
    lista_->clear();
    familia_->clear();
    for (const std::string& family : catalogue.familyList(std::string())) {
        if (!family.empty()) {
            familia_->addItem(qs(family));
        }
    }
    lampara_->clear();
    for (const CatalogueRow& lamp : lamps_) {
        QString text = qs(lamp.tipo + " " + shownCatalogueNumber(lamp.potencia, language) + " W, " +
                          shownCatalogueNumber(lamp.flujo, language) + " kLm");
        if (!lamp.desc1.empty()) {
            text += " - " + qs(lamp.desc1);
        }
        lampara_->addItem(text);
    }
    lampara_->addItem(Text(5209));
    filling_ = false;
    showItem();
}

void TfrmImportLum::AnadirBtnClick()
{
    FileQuestion question;
    question.caption = Text(5205).remove("...");
    question.directory = QString::fromStdString(TDatos::Instance().projectsDir);
    question.filter = Text(5208);
    addFiles(PromptService::askOpenFiles(question));
}

void TfrmImportLum::addFiles(const QStringList& files)
{
    const int language = TDatos::Instance().language;
    for (const QString& file : files) {
        ImportItem item;
        std::string error;
        if (!newImportItem(file.toStdString(), item, error, language)) {
            PromptService::ask(QApplication::applicationName(), Text(5235) + "\n\n" + qs(error), QMessageBox::Ok,
                               QMessageBox::Warning);
            continue;
        }
        ImportedPhotometry photometry;
        readPhotometryFile(file.toStdString(), photometry, error);
        items_.push_back(std::move(item));
        photometry_.push_back(std::move(photometry));
        lista_->addItem(qs(items_.back().code) + "  (" + QFileInfo(file).fileName() + ")");
    }
    if (!items_.empty()) {
        lista_->setCurrentRow(static_cast<int>(items_.size()) - 1);
    }
    refreshEnabled();
}

void TfrmImportLum::QuitarBtnClick()
{
    const int row = lista_->currentRow();
    if (row < 0 || row >= static_cast<int>(items_.size())) {
        return;
    }
    shown_ = -1;
    items_.erase(items_.begin() + row);
    photometry_.erase(photometry_.begin() + row);
    delete lista_->takeItem(row);
    selectItem(lista_->currentRow());
}

void TfrmImportLum::selectItem(int row)
{
    if (row == shown_) {
        return;
    }
    shown_ = row >= 0 && row < static_cast<int>(items_.size()) ? row : -1;
    if (lista_->currentRow() != shown_) {
        const QSignalBlocker block(lista_);
        lista_->setCurrentRow(shown_);
    }
    showItem();
}

void TfrmImportLum::showItem()
{
    filling_ = true;
    const ImportItem empty;
    const ImportItem& item = shown_ >= 0 ? items_[static_cast<size_t>(shown_)] : empty;
    fichero_->setText(qs(item.file));
    codigo_->setText(qs(item.code));
    familia_->setEditText(qs(item.family));
    descripcion_->setText(qs(item.description));
    int lamp = static_cast<int>(lamps_.size());
    for (size_t i = 0; i < lamps_.size(); ++i) {
        if (!item.lampId.empty() && lamps_[i].idLamp == item.lampId) {
            lamp = static_cast<int>(i);
        }
    }
    lampara_->setCurrentIndex(lamp);
    tipo_->setText(qs(item.newLamp.type));
    potenciaLamp_->setText(qs(item.newLamp.power));
    flujo_->setText(qs(item.newLamp.flux));
    descLamp_->setText(qs(item.newLamp.description));
    nLamp_->setText(qs(item.lampCount));
    potTotal_->setText(qs(item.totalPower));
    altura_->setText(qs(item.height));
    giro_->setCurrentIndex(item.turn / 90);
    espejo_->setChecked(item.mirror);
    filling_ = false;
    refreshEnabled();
    showLight();
}

void TfrmImportLum::showLight()
{
    auto* view = static_cast<FootprintView*>(huella_);
    if (shown_ < 0 || static_cast<size_t>(shown_) >= photometry_.size()) {
        view->show({}, 0);
        aviso_->clear();
        return;
    }
    const ImportItem& item = items_[static_cast<size_t>(shown_)];
    ImportedPhotometry turned = photometry_[static_cast<size_t>(shown_)];
    turnPhotometry(turned, item.turn, item.mirror);
    // At the height typed, else a street lantern's usual 8 m; three heights around.
    double height = 0;
    if (!TryParseDouble(altura_->text().toStdString(), height) || height <= 0) {
        height = 8;
    }
    view->show(groundFootprint(turned.distribution, height, 3 * height, kFootprintCells), kFootprintCells);
    const int warning = mainLightWarning(photometry_[static_cast<size_t>(shown_)], item);
    aviso_->setText(warning != 0 ? Text(warning) : QString());
}

void TfrmImportLum::storeItem()
{
    if (filling_ || shown_ < 0) {
        return;
    }
    ImportItem& item = items_[static_cast<size_t>(shown_)];
    item.code = codigo_->text().trimmed().toStdString();
    item.family = familia_->currentText().trimmed().toStdString();
    item.description = descripcion_->text().trimmed().toStdString();
    const int lamp = lampara_->currentIndex();
    item.lampId = lamp >= 0 && lamp < static_cast<int>(lamps_.size()) ? lamps_[static_cast<size_t>(lamp)].idLamp
                                                                       : std::string();
    item.newLamp = {tipo_->text().trimmed().toStdString(), potenciaLamp_->text().trimmed().toStdString(),
                    flujo_->text().trimmed().toStdString(), descLamp_->text().trimmed().toStdString()};
    item.lampCount = nLamp_->text().trimmed().toStdString();
    item.totalPower = potTotal_->text().trimmed().toStdString();
    item.height = altura_->text().trimmed().toStdString();
    item.turn = 90 * std::max(giro_->currentIndex(), 0);
    item.mirror = espejo_->isChecked();
}

void TfrmImportLum::refreshEnabled()
{
    form_->setEnabled(shown_ >= 0);
    const bool newLamp = lampara_->currentIndex() == static_cast<int>(lamps_.size());
    for (QWidget* w : {static_cast<QWidget*>(tipo_), static_cast<QWidget*>(potenciaLamp_),
                       static_cast<QWidget*>(flujo_), static_cast<QWidget*>(descLamp_)}) {
        w->setEnabled(newLamp);
    }
    quitar_->setEnabled(shown_ >= 0);
    importar_->setEnabled(!items_.empty());
}

QWidget* TfrmImportLum::fieldOf(ImportField field) const
{
    switch (field) {
    case ImportField::Code:
        return codigo_;
    case ImportField::Family:
        return familia_;
    case ImportField::Description:
        return descripcion_;
    case ImportField::Lamp:
        return lampara_;
    case ImportField::LampType:
        return tipo_;
    case ImportField::LampPower:
        return potenciaLamp_;
    case ImportField::LampFlux:
        return flujo_;
    case ImportField::LampCount:
        return nLamp_;
    case ImportField::TotalPower:
        return potTotal_;
    case ImportField::Height:
        break;
    }
    return altura_;
}

void TfrmImportLum::ImportarBtnClick()
{
    storeItem();
    const TDatos& datos = TDatos::Instance();
    const QString title = QApplication::applicationName();
    if (items_.empty()) {
        PromptService::ask(title, Text(5227));
        return;
    }
    const ImportCheck check = checkImportItems(items_, lamps_, datos.language);
    if (!check.ok) {
        selectItem(check.item);
        PromptService::ask(title, qs(check.message));
        fieldOf(check.field)->setFocus();
        return;
    }
    Catalogue catalogue;
    std::string error;
    if (catalogue.open({datos.luminairesDir, datos.luminaireTable, datos.lampTable}, error)) {
        const std::vector<std::string> existing = existingCodes(items_, catalogue);
        if (!existing.empty()) {
            QStringList codes;
            for (const auto& code : existing) {
                codes << qs(code);
            }
            if (PromptService::ask(title, Text(5223) + "\n" + codes.join(", ") + "\n\n" + Text(5224),
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::Question) != QMessageBox::Yes) {
                return;
            }
        }
        catalogue.close();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The import writes each file's whole distribution beside its table; the polar
    // diagram draws it.
    const bool done =
        importLuminaires(items_, {datos.luminairesDir, datos.photosDir, datos.descriptionsDir},
                         [](CatalogueImportPlan& plan) { addCataloguePictures(plan, true); }, error);
    QApplication::restoreOverrideCursor();
    if (!done) {
        PromptService::ask(title, Text(5226) + "\n\n" + qs(error), QMessageBox::Ok, QMessageBox::Critical);
        return;
    }
    imported_.clear();
    for (const auto& item : items_) {
        imported_.push_back(item.code);
    }
    accept();
}

} // namespace norvak::gui
