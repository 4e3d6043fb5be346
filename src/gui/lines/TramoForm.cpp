#include "gui/lines/TramoForm.h"

#include "core/app/Company.h"
#include "core/app/Numbers.h"
#include "gui/app/PromptService.h"
#include "gui/app/Texts.h"
#include "gui/app/TranslateControls.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace norvak::gui {

namespace {

QLabel* arrow(const QString& glyph, QWidget* parent)
{
    auto* label = new QLabel(glyph, parent);
    QFont font = label->font();
    font.setPointSize(font.pointSize() + 6);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TTramoForm::TTramoForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("TramoForm");
    setTag(this, 2201);

    // The four directions around the centre, each beside its arrow.
    dirGroup_ = new QGroupBox(this);
    dirGroup_->setObjectName("GroupBox1");
    setTag(dirGroup_, 2202);
    const char* names[4] = {"DirXPos", "DirXNeg", "DirYPos", "DirYNeg"};
    for (int d = 0; d < 4; ++d) {
        dirs_[d] = new QRadioButton(dirGroup_);
        dirs_[d]->setObjectName(names[d]);
    }
    auto* compass = new QGridLayout(dirGroup_);
    compass->addWidget(arrow(QStringLiteral("\u2191"), dirGroup_), 0, 2);
    compass->addWidget(dirs_[kDirUp], 1, 2, Qt::AlignCenter);
    compass->addWidget(arrow(QStringLiteral("\u2190"), dirGroup_), 2, 0);
    compass->addWidget(dirs_[kDirLeft], 2, 1, Qt::AlignCenter);
    compass->addWidget(dirs_[kDirRight], 2, 3, Qt::AlignCenter);
    compass->addWidget(arrow(QStringLiteral("\u2192"), dirGroup_), 2, 4);
    compass->addWidget(dirs_[kDirDown], 3, 2, Qt::AlignCenter);
    compass->addWidget(arrow(QStringLiteral("\u2193"), dirGroup_), 4, 2);

    auto* conductor = new QGroupBox(this);
    conductor->setObjectName("GroupBox2");
    setTag(conductor, 2203);
    long_ = new QLineEdit(conductor);
    long_->setObjectName("Long");
    long_->setMaxLength(TramoDialogState::kMaxFieldLength);
    pot_ = new QLineEdit(conductor);
    pot_->setObjectName("Pot");
    pot_->setMaxLength(TramoDialogState::kMaxFieldLength);
    secc_ = new QComboBox(conductor);
    secc_->setObjectName("Secc");
    secc_->setEditable(true);
    for (const std::string& choice : TramoDialogState::sectionChoices()) {
        secc_->addItem(QString::fromStdString(choice));
    }
    auto* longLabel = new QLabel(conductor);
    setTag(longLabel, 2204);
    auto* potLabel = new QLabel(conductor);
    setTag(potLabel, 2205);
    seccLabel_ = new QLabel(conductor);
    seccLabel_->setObjectName("LabelSecc");
    setTag(seccLabel_, 2206);
    auto* form = new QFormLayout(conductor);
    form->addRow(longLabel, long_);
    form->addRow(potLabel, pot_);
    form->addRow(seccLabel_, secc_);

    borrar_ = new QPushButton(this);
    borrar_->setObjectName("BorrarBtn");
    setTag(borrar_, 2207);
    auto* cancelar = TaggedButton(this, "CancelarBtn", 2208);
    auto* aceptar = TaggedButton(this, "AceptarBtn", 2209);
    aceptar->setDefault(true);
    connect(aceptar, &QPushButton::clicked, this, &TTramoForm::AceptarBtnClick);
    connect(cancelar, &QPushButton::clicked, this, &TTramoForm::CancelarBtnClick);
    connect(borrar_, &QPushButton::clicked, this, &TTramoForm::BorrarBtnClick);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(borrar_);
    buttons->addStretch(1);
    buttons->addWidget(cancelar);
    buttons->addWidget(aceptar);

    auto* top = new QHBoxLayout;
    top->addWidget(dirGroup_);
    top->addWidget(conductor, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize); // always as large as what it shows
}

void TTramoForm::load(const TramoDialogState& state)
{
    state_ = state;
    TranslateControls(this);
    long_->setText(QString::fromStdString(state.longitud));
    pot_->setText(QString::fromStdString(state.potencia));
    secc_->setEditText(QString::fromStdString(state.seccion));
    seccLabel_->setVisible(state.showSection());
    secc_->setVisible(state.showSection());
    dirs_[std::clamp(state.dir, 0, 3)]->setChecked(true);
    dirGroup_->setVisible(state.showDirection());
    borrar_->setVisible(state.showDelete());
    long_->setFocus();
    long_->selectAll();
}

void TTramoForm::readFields()
{
    state_->longitud = long_->text().toStdString();
    state_->potencia = pot_->text().toStdString();
    state_->seccion = secc_->currentText().toStdString();
    for (int d = 0; d < 4; ++d) {
        if (dirs_[d]->isChecked()) {
            state_->dir = d;
        }
    }
}

void TTramoForm::AceptarBtnClick()
{
    readFields();
    // A refused field is named in a message and gets the focus; the dialog stays open.
    const TramoCheck check = state_->check();
    if (check.ok) {
        accept();
        return;
    }
    PromptService::ask(kCompanyShortName, QString::fromStdString(check.message), QMessageBox::Ok,
                       QMessageBox::Warning);
    switch (check.field) {
    case TramoCheck::Field::Power:
        pot_->setFocus();
        pot_->selectAll();
        break;
    case TramoCheck::Field::Section:
        secc_->setFocus();
        break;
    default:
        long_->setFocus();
        long_->selectAll();
        break;
    }
}

void TTramoForm::CancelarBtnClick()
{
    reject();
}

void TTramoForm::BorrarBtnClick()
{
    done(kDeleted);
}

} // namespace norvak::gui
