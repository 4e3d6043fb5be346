#include "gui/lines/Formsec.h"

#include "core/app/Company.h"
#include "core/app/Control.h"
#include "core/app/Numbers.h"
#include "core/lines/Linaux.h"
#include "core/lines/LineTexts.h"
#include "gui/app/PromptService.h"
#include "gui/app/Texts.h"
#include "gui/app/TranslateControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <fmt/format.h>

namespace norvak::gui {

TfrmSeccion::TfrmSeccion(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmSeccion");
    setTag(this, 2401);
    auto* question = new QLabel(this);
    setTag(question, 2402);
    si_ = new QRadioButton(this);
    si_->setObjectName("RadioButtonSi");
    setTag(si_, 2403);
    no_ = new QRadioButton(this);
    no_->setObjectName("RadioButtonNo");
    setTag(no_, 2404);
    connect(si_, &QRadioButton::toggled, this, &TfrmSeccion::choiceChanged);

    // How the automatic sections are chosen.
    sizingLabel_ = new QLabel(this);
    setTag(sizingLabel_, 7107);
    leastCopper_ = new QRadioButton(this);
    leastCopper_->setObjectName("RadioButtonMinimoCobre");
    setTag(leastCopper_, 7108);
    equalShare_ = new QRadioButton(this);
    equalShare_->setObjectName("RadioButtonReparto");
    setTag(equalShare_, 7109);
    auto* sizingGroup = new QButtonGroup(this); // apart from the Si / No pair
    sizingGroup->addButton(leastCopper_);
    sizingGroup->addButton(equalShare_);

    dropLabel_ = new QLabel(this);
    setTag(dropLabel_, 2405);
    editV_ = new QLineEdit(this);
    editV_->setObjectName("EditV");
    editV_->setMaximumWidth(60);
    percent_ = new QLabel(QStringLiteral("%"), this);
    lsub_ = new QCheckBox(this);
    lsub_->setObjectName("LSubCheck");
    setTag(lsub_, 2406);
    auto* ok = TaggedButton(this, "BitBtn1", 2407);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TfrmSeccion::BitBtn1Click);

    auto* choices = new QHBoxLayout;
    choices->addWidget(si_);
    choices->addWidget(no_);
    choices->addStretch(1);
    auto* sizing = new QHBoxLayout;
    sizing->addSpacing(20);
    sizing->addWidget(sizingLabel_);
    sizing->addWidget(leastCopper_);
    sizing->addWidget(equalShare_);
    sizing->addStretch(1);
    auto* drop = new QHBoxLayout;
    drop->addWidget(dropLabel_);
    drop->addWidget(editV_);
    drop->addWidget(percent_);
    drop->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addLayout(choices);
    layout->addLayout(sizing);
    layout->addLayout(drop);
    layout->addWidget(lsub_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize); // always as large as what it shows
}

void TfrmSeccion::load(LineParams& params)
{
    params_ = &params;
    TranslateControls(this);
    (params.CalcSecAut ? si_ : no_)->setChecked(true);
    editV_->setText(QString::fromStdString(FormatGeneral(params.MaxcaidaV * 100, InterfaceLanguage())));
    lsub_->setChecked(params.LSub);
    (params.Sizing == LineSizing::LeastCopper ? leastCopper_ : equalShare_)->setChecked(true);
    choiceChanged();
}

void TfrmSeccion::choiceChanged()
{
    // The allowed drop stays visible without automatic sections: every branch is still
    // judged against it.
    const bool automatic = si_->isChecked();
    sizingLabel_->setVisible(automatic);
    leastCopper_->setVisible(automatic);
    equalShare_->setVisible(automatic);
}

void TfrmSeccion::BitBtn1Click()
{
    if (params_ == nullptr) {
        accept();
        return;
    }
    double percent = 0;
    if (!TryParseDouble(editV_->text().toStdString(), percent)) {
        PromptService::ask(kCompanyShortName, Text(2405) + QStringLiteral(": ") + Text(LineText::kNotANumber));
        editV_->setFocus();
        return;
    }
    params_->CalcSecAut = si_->isChecked();
    params_->Sizing = leastCopper_->isChecked() ? LineSizing::LeastCopper : LineSizing::EqualShare;
    params_->setAllowedDropPercent(percent);
    params_->LSub = lsub_->isChecked();
    accept();
}

} // namespace norvak::gui
