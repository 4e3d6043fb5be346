#include "gui/app/FormEditDescripcio.h"

#include "core/app/Control.h"
#include "core/app/DatPry.h"
#include "gui/app/HelpViewer.h"
#include "gui/app/Texts.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace norvak::gui {

TaoFormEditDescripcio::TaoFormEditDescripcio(QWidget* parent)
    : QDialog(parent), memo_(new QPlainTextEdit(this)), aceptar_(new QPushButton(this)),
      cancelar_(new QPushButton(this)), ayuda_(new QPushButton(this))
{
    setObjectName("aoFormEditDescripcio");
    memo_->setObjectName("Memo1");
    aceptar_->setObjectName("AceptarBtn");
    cancelar_->setObjectName("CancelarBtn");
    ayuda_->setObjectName("AyudaBtn");
    setTag(aceptar_, 95);
    setTag(cancelar_, 96);
    setTag(ayuda_, 59);
    connect(aceptar_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar_, &QPushButton::clicked, this, &QDialog::reject);
    // The description belongs to the study window, whose help is the contents page.
    connect(ayuda_, &QPushButton::clicked, this, [] { ShowHelpContents(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memo_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(aceptar_);
    buttons->addWidget(cancelar_);
    buttons->addWidget(ayuda_);
    layout->addLayout(buttons);
    resize(440, 280);
    applyTexts();
}

void TaoFormEditDescripcio::setDescription(const std::string& text)
{
    memo_->setPlainText(QString::fromStdString(text).replace("\r\n", "\n"));
}

std::string TaoFormEditDescripcio::description() const
{
    return WithCrLf(memo_->toPlainText().toStdString());
}

void TaoFormEditDescripcio::applyTexts()
{
    setWindowTitle(Text(828));
    for (QPushButton* button : {aceptar_, cancelar_, ayuda_}) {
        button->setText(Text(tagOf(button)));
    }
}

void TaoFormEditDescripcio::showEvent(QShowEvent* event)
{
    applyTexts();
    QDialog::showEvent(event);
    memo_->setFocus();
}

} // namespace norvak::gui
