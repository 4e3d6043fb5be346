#include "gui/app/Texts.h"

#include "core/app/Control.h"

#include <QGroupBox>
#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QVariant>

namespace norvak::gui {

QString Text(int id)
{
    return QString::fromStdString(TextOf(id));
}

QString ShortHint(const QString& hint)
{
    return hint.section('|', 0, 0);
}

QString LongHint(const QString& hint)
{
    const int bar = hint.indexOf('|');
    return bar < 0 ? hint : hint.mid(bar + 1);
}

void setTag(QObject* control, int tag)
{
    control->setProperty("Tag", tag);
}

int tagOf(const QObject* control)
{
    return control->property("Tag").toInt();
}

QPushButton* TaggedButton(QWidget* parent, const char* name, int tag)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    setTag(button, tag);
    return button;
}

QLabel* TaggedLabel(QWidget* parent, const char* name, int tag)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    setTag(label, tag);
    return label;
}

QGroupBox* TaggedGroup(QWidget* parent, const char* name, int tag)
{
    auto* box = new QGroupBox(parent);
    box->setObjectName(name);
    setTag(box, tag);
    return box;
}

QLabel* UnitLabel(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName("lblUnit");
    return label;
}

} // namespace norvak::gui
