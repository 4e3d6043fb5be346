#include "gui/view/Formprogreso.h"

#include "gui/app/Texts.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace norvak::gui {

TfrmProgreso::TfrmProgreso(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), progreso_(new QProgressBar(this)),
      lblItem_(new QLabel(this)), cancelar_(new QPushButton(this))
{
    setObjectName("frmProgreso");
    setFixedSize(315, 75);
    setCursor(Qt::WaitCursor);
    setStyleSheet("QDialog { border: 1px solid palette(dark); }");

    progreso_->setObjectName("Progreso");
    progreso_->setRange(0, 100);
    progreso_->setStyleSheet("QProgressBar::chunk { background-color: #1f4fbf; }");
    lblItem_->setObjectName("lblItem");
    QFont bold = lblItem_->font();
    bold.setBold(true);
    lblItem_->setFont(bold);
    cancelar_->setObjectName("CancelarBtn");
    cancelar_->setCursor(Qt::ArrowCursor);
    connect(cancelar_, &QPushButton::clicked, this, &TfrmProgreso::cancelRequested);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(6);
    layout->addWidget(progreso_);
    auto* row = new QHBoxLayout;
    row->addWidget(lblItem_, 1);
    row->addWidget(cancelar_);
    layout->addLayout(row);
}

int TfrmProgreso::percent() const
{
    return progreso_->value();
}

QString TfrmProgreso::item() const
{
    return lblItem_->text();
}

void TfrmProgreso::setPercent(int percent)
{
    progreso_->setValue(percent);
}

void TfrmProgreso::setItem(const QString& item)
{
    lblItem_->setText(item);
}

void TfrmProgreso::showEvent(QShowEvent* event)
{
    lblItem_->clear();
    progreso_->setValue(0);
    cancelar_->setText(Text(96));
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
        move(screen->availableGeometry().center() - rect().center());
    }
    QDialog::showEvent(event);
}

void TfrmProgreso::reject()
{
    emit cancelRequested();
}

} // namespace norvak::gui
