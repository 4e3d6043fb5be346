#include "gui/app/DialogButtons.h"

#include "gui/app/HelpViewer.h"
#include "gui/app/Texts.h"

#include <QBoxLayout>
#include <QPushButton>

namespace norvak::gui {

void AddOkCancelHelp(QWidget* dialog, QBoxLayout* row, const std::function<void()>& ok,
                     const std::function<void()>& cancel, const QString& helpTopic)
{
    auto* aceptar = TaggedButton(dialog, "AceptarBtn", 95);
    aceptar->setDefault(true);
    QObject::connect(aceptar, &QPushButton::clicked, dialog, ok);
    auto* cancelar = TaggedButton(dialog, "CancelarBtn", 96);
    QObject::connect(cancelar, &QPushButton::clicked, dialog, cancel);
    auto* ayuda = TaggedButton(dialog, "AyudaBtn", 59);
    QObject::connect(ayuda, &QPushButton::clicked, dialog, [helpTopic] { ShowHelpTopic(helpTopic); });
    row->addStretch(1);
    row->addWidget(aceptar);
    row->addWidget(cancelar);
    row->addWidget(ayuda);
}

} // namespace norvak::gui
