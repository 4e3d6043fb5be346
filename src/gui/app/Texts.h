// Language texts for widgets: the text of an id as a QString, the two parts of a
// hint, and the Tag each captioned control carries (the id of its caption text).
#pragma once

#include <QString>

class QGroupBox;
class QLabel;
class QObject;
class QPushButton;
class QWidget;

namespace norvak::gui {

// TextOf(id) in the interface language.
QString Text(int id);

// A hint "short|long": the short part is the tooltip, the long part goes to the status
// bar. A hint without "|" is both.
QString ShortHint(const QString& hint);
QString LongHint(const QString& hint);

// The Tag of a control (its caption's text id; 0 keeps the design-time caption),
// held as the dynamic property "Tag".
void setTag(QObject* control, int tag);
int tagOf(const QObject* control);

// A push button named `name` whose caption is the text of `tag` (set when the window's
// texts are applied).
QPushButton* TaggedButton(QWidget* parent, const char* name, int tag);
// The same for a caption label and a group box.
QLabel* TaggedLabel(QWidget* parent, const char* name, int tag);
QGroupBox* TaggedGroup(QWidget* parent, const char* name, int tag);
// A label with a fixed text that no language changes (units "m", "°", axes "X:").
QLabel* UnitLabel(QWidget* parent, const QString& text);

} // namespace norvak::gui
