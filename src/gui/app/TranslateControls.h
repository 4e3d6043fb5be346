// Translation of a control tree by Tag, for windows that do not list their controls
// one by one (the electrical-line windows).
//
// A control whose exact class is QLabel, QPushButton, QCheckBox, QRadioButton,
// QGroupBox, QFrame or QToolButton, or that is a page of a QTabWidget, and whose Tag
// is above 0, gets the text of its Tag as caption (a page as its tab's text). Then the
// children of a QPushButton, QCheckBox, QRadioButton, QGroupBox, QFrame, QTabWidget,
// tab page or plain QWidget container are translated in order. The class test is by
// exact class name, so derived classes are neither captioned nor entered. A window
// passed in is entered whatever its class, and gets the text of its Tag as title.
#pragma once

class QWidget;

namespace norvak::gui {

void TranslateControls(QWidget* control);

} // namespace norvak::gui
