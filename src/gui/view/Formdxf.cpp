#include "gui/view/Formdxf.h"

#include "core/app/Control.h"
#include "core/app/Datos.h"
#include "core/model/Estudio.h"
#include "gui/app/HelpViewer.h"
#include "gui/app/PromptService.h"
#include "gui/app/Texts.h"
#include "gui/view/Canvas.h"
#include "gui/view/DxfPainting.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace norvak::gui {

namespace {

constexpr Colour kUnchosenLayers = 0xD3D3D3;

QLabel* tagged(QWidget* parent, const char* name, int tag)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    setTag(label, tag);
    return label;
}

QPushButton* button(QWidget* parent, const char* name, int tag, const QString& text = {})
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    setTag(b, tag);
    return b;
}

QListWidget* layerList(QWidget* parent, const char* name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return list;
}

void fill(QListWidget* list, const std::vector<std::string>& items)
{
    list->clear();
    for (const std::string& item : items) {
        list->addItem(QString::fromStdString(item));
    }
}

} // namespace

TfrmDXF::TfrmDXF(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmDXF");
    setTag(this, 650);

    txtArchivo_ = new QLineEdit(this);
    txtArchivo_->setObjectName("txtArchivo");
    txtArchivo_->setReadOnly(true);
    auto* examinar = button(this, "btExaminar", 652);
    connect(examinar, &QPushButton::clicked, this, &TfrmDXF::btExaminarClick);
    lblProblema_ = new QLabel(this);
    lblProblema_->setObjectName("lblProblema");
    lblProblema_->setWordWrap(true);
    lblProblema_->setStyleSheet("color: #b00000");
    lblProblema_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    listCapasDisp_ = layerList(this, "listCapasDisp");
    listCapasSel_ = layerList(this, "listCapasSel");
    auto* anadir = button(this, "btAnadir", 0, ">");
    auto* anadirTodas = button(this, "btAnadirTodas", 0, ">>");
    auto* quitar = button(this, "btQuitar", 0, "<");
    auto* quitarTodas = button(this, "btQuitarTodas", 0, "<<");
    connect(anadir, &QPushButton::clicked, this, &TfrmDXF::btAnadirClick);
    connect(anadirTodas, &QPushButton::clicked, this, &TfrmDXF::btAnadirTodasClick);
    connect(quitar, &QPushButton::clicked, this, &TfrmDXF::btQuitarClick);
    connect(quitarTodas, &QPushButton::clicked, this, &TfrmDXF::btQuitarTodasClick);
    connect(listCapasDisp_, &QListWidget::itemDoubleClicked, this, &TfrmDXF::btAnadirClick);
    connect(listCapasSel_, &QListWidget::itemDoubleClicked, this, &TfrmDXF::btQuitarClick);

    cbUnidades_ = new QComboBox(this);
    cbUnidades_->setObjectName("cbUnidades");
    // Filled in the interface language when shown: as wide as its longest unit then.
    cbUnidades_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Never narrower than its longest unit, whatever the row's other texts ask for.
    cbUnidades_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    txtEscala_ = new QLineEdit(this);
    txtEscala_->setObjectName("txtEscala");
    txtEscala_->setMinimumWidth(90);
    txtEscala_->setMaximumWidth(140);
    lblUnidadesArchivo_ = new QLabel(this);
    lblUnidadesArchivo_->setObjectName("lblUnidadesArchivo");
    connect(cbUnidades_, &QComboBox::activated, this, [this](int item) {
        selection_.chooseUnit(item);
        showSelection();
    });
    connect(txtEscala_, &QLineEdit::textEdited, this, [this](const QString& text) {
        selection_.setScaleText(text.toStdString());
        showSelection();
    });
    chkColores_ = new QCheckBox(this);
    chkColores_->setObjectName("chkColores");
    setTag(chkColores_, 5823);
    connect(chkColores_, &QCheckBox::toggled, this, [this](bool on) { selection_.setOwnColours(on); });

    imagen_ = new QLabel(this);
    imagen_->setObjectName("Imagen");
    imagen_->setMinimumSize(471, 216);
    imagen_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    imagen_->setFrameShape(QFrame::Box);
    lblDimensiones_ = new QLabel(this);
    lblDimensiones_->setObjectName("lblDimensiones");

    auto* quitarDxf = button(this, "btQuitarDXF", 656);
    connect(quitarDxf, &QPushButton::clicked, this, &TfrmDXF::btQuitarDXFClick);
    auto* aceptar = button(this, "AceptarBtn", 95);
    auto* cancelar = button(this, "CancelarBtn", 96);
    auto* ayuda = button(this, "AyudaBtn", 59);
    aceptar->setDefault(true);
    connect(aceptar, &QPushButton::clicked, this, &TfrmDXF::AceptarBtnClick);
    connect(cancelar, &QPushButton::clicked, this, &TfrmDXF::CancelarBtnClick);
    connect(ayuda, &QPushButton::clicked, this, [] { ShowHelpTopic(HelpTopic::kDxfImport); });

    // Layout: file, layers with the move buttons between the lists, units, preview.
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(tagged(this, "lblArchivo", 651));
    fileRow->addWidget(txtArchivo_, 1);
    fileRow->addWidget(examinar);

    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    for (QPushButton* b : {anadir, anadirTodas, quitar, quitarTodas}) {
        b->setFixedWidth(40);
        moves->addWidget(b);
    }
    moves->addStretch(1);
    auto* layers = new QGridLayout;
    layers->addWidget(tagged(this, "lblCapasDisp", 653), 0, 0);
    layers->addWidget(tagged(this, "lblCapasSel", 654), 0, 2);
    layers->addWidget(listCapasDisp_, 1, 0);
    layers->addLayout(moves, 1, 1);
    layers->addWidget(listCapasSel_, 1, 2);

    auto* units = new QHBoxLayout;
    units->addWidget(tagged(this, "lblUnidades", 5821));
    units->addWidget(cbUnidades_);
    units->addSpacing(12);
    units->addWidget(tagged(this, "lblEscala", 5822));
    units->addWidget(txtEscala_);
    units->addSpacing(12);
    units->addWidget(lblUnidadesArchivo_, 1);

    auto* dims = new QHBoxLayout;
    dims->addWidget(tagged(this, "lblDim", 657));
    dims->addWidget(lblDimensiones_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(quitarDxf);
    buttons->addStretch(1);
    buttons->addWidget(aceptar);
    buttons->addWidget(cancelar);
    buttons->addWidget(ayuda);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addWidget(lblProblema_);
    layout->addLayout(layers, 2);
    layout->addLayout(units);
    layout->addWidget(chkColores_);
    layout->addWidget(tagged(this, "lblVista", 655));
    layout->addWidget(imagen_, 3);
    layout->addLayout(dims);
    layout->addLayout(buttons);
    resize(560, 620);
}

void TfrmDXF::applyTexts()
{
    setWindowTitle(Text(650));
    for (QWidget* w : findChildren<QWidget*>()) {
        const int tag = tagOf(w);
        if (tag <= 0) {
            continue;
        }
        if (auto* label = qobject_cast<QLabel*>(w)) {
            label->setText(Text(tag));
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            b->setText(Text(tag));
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
            c->setText(Text(tag));
        }
    }
    const bool filling = filling_;
    filling_ = true;
    cbUnidades_->clear();
    for (const DxfUnit& unit : dxfUnits()) {
        cbUnidades_->addItem(Text(unit.textId));
    }
    filling_ = filling;
}

void TfrmDXF::reload()
{
    applyTexts();
    outcome_ = DxfAcceptance();
    if (study_ != nullptr) {
        selection_.activate(study_->superficie);
    } else {
        selection_.remove();
    }
    chkColores_->setChecked(selection_.ownColours());
    showSelection();
}

void TfrmDXF::showEvent(QShowEvent* event)
{
    reload();
    QDialog::showEvent(event);
}

void TfrmDXF::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    drawPreview();
}

void TfrmDXF::showSelection()
{
    filling_ = true;
    txtArchivo_->setText(QString::fromStdString(selection_.file()));
    const std::string& problem = selection_.problem();
    lblProblema_->setText(problem.empty() ? QString() : Text(5832) + "\n" + QString::fromStdString(problem));
    lblProblema_->setVisible(!problem.empty());
    fill(listCapasDisp_, selection_.available());
    fill(listCapasSel_, selection_.chosen());
    cbUnidades_->setCurrentIndex(selection_.unitItem());
    if (!txtEscala_->hasFocus()) {
        txtEscala_->setText(QString::fromStdString(selection_.scaleText()));
    }
    const int units = selection_.fileUnits();
    QString fileUnits;
    if (units >= 0) {
        const int id = unitsTextId(units);
        fileUnits = Text(5834) + " " + (id > 0 ? Text(id) : QString::number(units));
    }
    lblUnidadesArchivo_->setText(fileUnits);
    const bool loaded = selection_.drawing() != nullptr;
    cbUnidades_->setEnabled(loaded);
    txtEscala_->setEnabled(loaded);
    lblDimensiones_->setText(QString::fromStdString(selection_.dimensions(InterfaceLanguage())));
    filling_ = false;
    drawPreview();
}

void TfrmDXF::drawPreview()
{
    const QSize size = imagen_->contentsRect().size();
    if (size.width() <= 0 || size.height() <= 0) {
        return;
    }
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (const auto& drawing = selection_.drawing()) {
        QPainter painter(&image);
        QPainterCanvas canvas(painter);
        TObservador camera;
        camera.setWindow(size.width(), size.height());
        camera.resetExtent();
        camera.extendExtent(TVector(), drawing->size);
        camera.fit();
        const std::vector<bool> chosen = drawing->layerMask(selection_.chosen());
        std::vector<bool> others(chosen.size());
        for (size_t i = 0; i < chosen.size(); ++i) {
            others[i] = !chosen[i];
        }
        DxfStyle grey;
        grey.colour = kUnchosenLayers;
        drawDxf(canvas, camera, *drawing, others, grey);
        DxfStyle own;
        own.ownColours = true;
        own.background = kWhite;
        drawDxf(canvas, camera, *drawing, chosen, own);
    }
    imagen_->setPixmap(QPixmap::fromImage(image));
}

std::vector<int> TfrmDXF::selectedRows(QListWidget* list) const
{
    std::vector<int> rows;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isSelected()) {
            rows.push_back(i);
        }
    }
    return rows;
}

void TfrmDXF::btExaminarClick()
{
    FileQuestion question;
    question.caption = Text(650);
    // Beside the project first: site plans are mostly kept with the studies.
    question.directory = QString::fromStdString(TDatos::Instance().StartFolder());
    question.filter = Text(104) + " (*.dxf *.DXF)";
    question.fileName = "*.dxf";
    question.defaultSuffix = "dxf";
    const QString path = PromptService::askOpenFile(question);
    if (path.isEmpty()) {
        return;
    }
    TDatos::Instance().RememberFolder(path.toStdString());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    selection_.browse(path.toStdString());
    QApplication::restoreOverrideCursor();
    showSelection();
}

void TfrmDXF::btAnadirClick()
{
    selection_.addLayers(selectedRows(listCapasDisp_));
    showSelection();
}

void TfrmDXF::btAnadirTodasClick()
{
    selection_.addAll();
    showSelection();
}

void TfrmDXF::btQuitarClick()
{
    selection_.removeLayers(selectedRows(listCapasSel_));
    showSelection();
}

void TfrmDXF::btQuitarTodasClick()
{
    selection_.removeAll();
    showSelection();
}

void TfrmDXF::btQuitarDXFClick()
{
    selection_.remove();
    showSelection();
}

void TfrmDXF::AceptarBtnClick()
{
    if (study_ == nullptr) {
        reject();
        return;
    }
    outcome_ = selection_.accept(*study_);
    if (!outcome_.accepted) {
        PromptService::ask(Text(650), QString::fromStdString(outcome_.message), QMessageBox::Ok,
                           QMessageBox::Warning);
        // A file that could not be read wants another file; a bad scale another scale.
        if (selection_.problem().empty()) {
            txtEscala_->setFocus();
        } else if (auto* examinar = findChild<QPushButton*>("btExaminar")) {
            examinar->setFocus();
        }
        return;
    }
    accept();
}

void TfrmDXF::CancelarBtnClick()
{
    outcome_ = DxfAcceptance();
    reject();
}

} // namespace norvak::gui
