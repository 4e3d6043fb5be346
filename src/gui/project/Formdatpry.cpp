#include "gui/project/Formdatpry.h"

#include "core/app/Control.h"
#include "core/app/Datos.h"
#include "gui/app/HelpViewer.h"
#include "gui/app/Pictures.h"
#include "gui/app/PromptService.h"
#include "gui/app/Texts.h"
#include "gui/app/TranslateControls.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>

namespace norvak::gui {

namespace {

QString fromCrLf(const std::string& text)
{
    return QString::fromStdString(text).replace("\r\n", "\n");
}

std::string toCrLf(const QString& text)
{
    return WithCrLf(text.toStdString());
}

QPlainTextEdit* lineEdit(QWidget* parent, const char* name, int lines)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(name);
    edit->setTabChangesFocus(true);
    const int lineHeight = edit->fontMetrics().lineSpacing();
    edit->setFixedHeight(lineHeight * lines + 12);
    return edit;
}

// The last text of a line-limited edit that kept the limit, to go back to.
const char* const kKeptText = "keptText";
const char* const kKeptCaret = "keptCaret";
const char* const kKeptLines = "keptLines";

void keep(QPlainTextEdit* edit)
{
    edit->setProperty(kKeptText, edit->toPlainText());
    edit->setProperty(kKeptCaret, edit->textCursor().position());
    edit->setProperty(kKeptLines, edit->document()->blockCount());
}

void setLimitedText(QPlainTextEdit* edit, const std::string& text)
{
    const QSignalBlocker block(edit);
    edit->setPlainText(fromCrLf(text));
    keep(edit);
}

QLabel* tagged(const char* name, int tag, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    setTag(label, tag);
    return label;
}

} // namespace

TfrmDatPry::TfrmDatPry(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmDatPry");
    setTag(this, 500);
    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setFrameShape(QFrame::StyledPanel);

    rbAmbiental_ = new QRadioButton(panel);
    rbAmbiental_->setObjectName("rbAmbiental");
    setTag(rbAmbiental_, 510);
    rbViario_ = new QRadioButton(panel);
    rbViario_->setObjectName("rbViario");
    setTag(rbViario_, 505);
    rbExterior_ = new QRadioButton(panel);
    rbExterior_->setObjectName("rbExterior");
    setTag(rbExterior_, 506);
    for (QRadioButton* rb : {rbAmbiental_, rbViario_, rbExterior_}) {
        QFont bold = rb->font();
        bold.setBold(true);
        rb->setFont(bold);
        connect(rb, &QRadioButton::clicked, this, &TfrmDatPry::kindClicked);
    }
    imgViario_ = new QLabel(panel);
    imgViario_->setObjectName("imgViario");
    imgViario_->setPixmap(PictureOf(Picture::RoadLighting, QSize(150, 100)));
    imgExterior_ = new QLabel(panel);
    imgExterior_->setObjectName("imgExterior");
    imgExterior_->setPixmap(PictureOf(Picture::AreaLighting, QSize(150, 100)));

    codigo_ = new QLineEdit(panel);
    codigo_->setObjectName("Codigo");
    codigo_->setMaxLength(100);
    poblacio_ = new QLineEdit(panel);
    poblacio_->setObjectName("aoEditPoblacio");
    poblacio_->setMaxLength(100);
    fecha_ = new QDateEdit(panel);
    fecha_->setObjectName("Fecha");
    fecha_->setDisplayFormat("dd/MM/yyyy");
    fecha_->setCalendarPopup(true);
    autor_ = lineEdit(panel, "Autor", 3);
    cliente_ = lineEdit(panel, "Cliente", 2);
    descrip_ = lineEdit(panel, "Descrip", 3);
    connect(autor_, &QPlainTextEdit::textChanged, this, [this] { limitLines(autor_, 3); });
    connect(cliente_, &QPlainTextEdit::textChanged, this, [this] { limitLines(cliente_, 2); });
    connect(descrip_, &QPlainTextEdit::textChanged, this, [this] { limitLines(descrip_, 3); });

    // Layout: the kind row with its picture, then the fields.
    auto* kinds = new QVBoxLayout;
    kinds->addWidget(tagged("lblTipo", 507, panel));
    kinds->addWidget(rbAmbiental_);
    kinds->addWidget(rbViario_);
    kinds->addWidget(rbExterior_);
    kinds->addStretch(1);
    auto* pictures = new QGridLayout;
    pictures->addWidget(imgViario_, 0, 0, Qt::AlignCenter);
    pictures->addWidget(imgExterior_, 0, 0, Qt::AlignCenter);
    auto* top = new QHBoxLayout;
    top->addLayout(kinds, 1);
    top->addLayout(pictures);

    lblCliente_ = tagged("lblCliente", 508, panel);
    auto* fields = new QFormLayout;
    fields->addRow(tagged("lblCodigo", 501, panel), codigo_);
    fields->addRow(tagged("lblPoblacio", 608, panel), poblacio_);
    fields->addRow(tagged("lblFecha", 502, panel), fecha_);
    fields->addRow(tagged("lblAutor", 503, panel), autor_);
    fields->addRow(lblCliente_, cliente_);
    fields->addRow(tagged("lblDescrip", 504, panel), descrip_);

    auto* inside = new QVBoxLayout(panel);
    inside->addLayout(top);
    inside->addLayout(fields);

    aceptar_ = new QPushButton(this);
    aceptar_->setObjectName("AceptarBtn");
    setTag(aceptar_, 95);
    cancelar_ = new QPushButton(this);
    cancelar_->setObjectName("CancelarBtn");
    setTag(cancelar_, 96);
    ayuda_ = new QPushButton(this);
    ayuda_->setObjectName("AyudaBtn");
    setTag(ayuda_, 59);
    aceptar_->setDefault(true);
    connect(aceptar_, &QPushButton::clicked, this, &TfrmDatPry::AceptarBtnClick);
    connect(cancelar_, &QPushButton::clicked, this, &TfrmDatPry::CancelarBtnClick);
    connect(ayuda_, &QPushButton::clicked, this, [] { ShowHelpTopic(HelpTopic::kProjectData); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(aceptar_);
    buttons->addWidget(cancelar_);
    buttons->addWidget(ayuda_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    setMinimumWidth(480);
}

void TfrmDatPry::applyTexts()
{
    TranslateControls(this);
    lblCliente_->setText(Text(508) + ':');
}

void TfrmDatPry::reload()
{
    applyTexts();
    cancelled_ = false;
    const TDatPry& project = TDatos::Instance().project;
    int year = 0;
    int month = 0;
    int day = 0;
    fecha_->setDate(ParseShortDate(project.date, year, month, day) ? QDate(year, month, day)
                                                                   : QDate::currentDate());
    setLimitedText(autor_, project.author);
    codigo_->setText(QString::fromStdString(project.code));
    setLimitedText(cliente_, project.client);
    setLimitedText(descrip_, project.description);
    poblacio_->setText(QString::fromStdString(project.town));

    rbAmbiental_->setVisible(false);
    rbAmbiental_->setChecked(false);
    const bool noCode = project.code.empty();
    rbViario_->setVisible(noCode || project.studyKind == kStudyRoad);
    rbExterior_->setVisible(noCode || project.studyKind == kStudyArea);
    // Exclusive buttons cannot all be cleared one by one: switch exclusivity off.
    rbViario_->setAutoExclusive(false);
    rbExterior_->setAutoExclusive(false);
    rbViario_->setChecked(!rbViario_->isHidden() && project.studyKind == kStudyRoad);
    rbExterior_->setChecked(!rbExterior_->isHidden() && project.studyKind == kStudyArea);
    rbViario_->setAutoExclusive(true);
    rbExterior_->setAutoExclusive(true);
    imgViario_->setVisible(!rbViario_->isHidden() && rbViario_->isChecked());
    imgExterior_->setVisible(!rbExterior_->isHidden() && rbExterior_->isChecked());
}

void TfrmDatPry::showEvent(QShowEvent* event)
{
    reload();
    QDialog::showEvent(event);
}

void TfrmDatPry::kindClicked()
{
    imgViario_->setVisible(rbViario_->isChecked());
    imgExterior_->setVisible(!rbViario_->isChecked());
}

void TfrmDatPry::limitLines(QPlainTextEdit* edit, int maxLines)
{
    const int lines = edit->document()->blockCount();
    // A text read from a file may hold more lines than the limit: edits that do not
    // add lines to it are still taken.
    if (lines <= std::max(maxLines, edit->property(kKeptLines).toInt())) {
        keep(edit);
        return;
    }
    const QSignalBlocker block(edit);
    edit->setPlainText(edit->property(kKeptText).toString());
    QTextCursor caret = edit->textCursor();
    caret.setPosition(
        std::min(edit->property(kKeptCaret).toInt(), static_cast<int>(edit->toPlainText().size())));
    edit->setTextCursor(caret);
}

void TfrmDatPry::AceptarBtnClick()
{
    TDatos& datos = TDatos::Instance();
    datos.modified = true;
    TDatPry& project = datos.project;
    project.date = ShortDateText(fecha_->date().year(), fecha_->date().month(), fecha_->date().day());
    project.code = codigo_->text().toStdString();
    project.client = toCrLf(cliente_->toPlainText());
    project.author = toCrLf(autor_->toPlainText());
    project.description = toCrLf(descrip_->toPlainText());
    project.town = poblacio_->text().toStdString();
    if (rbViario_->isChecked()) {
        project.studyKind = kStudyRoad;
    } else if (rbExterior_->isChecked()) {
        project.studyKind = kStudyArea;
    } else if (rbAmbiental_->isChecked()) {
        project.studyKind = kStudyAmbient;
    }
    accept();
}

void TfrmDatPry::CancelarBtnClick()
{
    cancelled_ = true;
    reject();
}

void TfrmDatPry::done(int result)
{
    const std::string& code = TDatos::Instance().project.code;
    if (!cancelled_ && (code.empty() || code == "\"")) {
        PromptService::ask("Error", Text(1018), QMessageBox::Ok, QMessageBox::Warning);
        codigo_->setFocus();
        return;
    }
    QDialog::done(result);
}

} // namespace norvak::gui
