#include "gui/photometry/Formimportlum.h"

#include "core/app/Control.h"
#include "core/app/Datos.h"
#include "core/photometry/LuminaireSheet.h"
#include "gui/app/PromptService.h"
#include "gui/app/Texts.h"
#include "gui/app/TranslateControls.h"
#include "gui/photometry/CataloguePictures.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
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
      potTotal_(numberField("txtPotTotal")), altura_(numberField("txtAltura")), form_(new QWidget),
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

    auto* top = new QHBoxLayout;
    top->addWidget(files, 2);
    top->addWidget(form_, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    resize(880, 520);

    connect(anadir_, &QPushButton::clicked, this, &TfrmImportLum::AnadirBtnClick);
    connect(quitar_, &QPushButton::clicked, this, &TfrmImportLum::QuitarBtnClick);
    connect(importar_, &QPushButton::clicked, this, &TfrmImportLum::ImportarBtnClick);
    connect(cancelar_, &QPushButton::clicked, this, &QDialog::reject);
    connect(lista_, &QListWidget::currentRowChanged, this, &TfrmImportLum::selectItem);
    for (QLineEdit* edit : {codigo_, descripcion_, tipo_, potenciaLamp_, flujo_, descLamp_, nLamp_, potTotal_, altura_}) {
        connect(edit, &QLineEdit::textEdited, this, &TfrmImportLum::storeItem);
    }
    connect(familia_, &QComboBox::editTextChanged, this, &TfrmImportLum::storeItem);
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
        items_.push_back(std::move(item));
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
    filling_ = false;
    refreshEnabled();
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
