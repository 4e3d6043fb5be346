#include "gui/app/TranslateControls.h"

#include "gui/app/Texts.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>

#include <cstring>

namespace norvak::gui {

namespace {

bool isClass(const QWidget* w, const char* name)
{
    return std::strcmp(w->metaObject()->className(), name) == 0;
}

// The tab widget when `w` is one of its pages (pages sit in its inner stack).
QTabWidget* tabOwner(const QWidget* w)
{
    auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
    return stack != nullptr ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

void caption(QWidget* w)
{
    const int tag = tagOf(w);
    if (tag <= 0) {
        return;
    }
    if (QTabWidget* tabs = tabOwner(w); tabs != nullptr && isClass(w, "QWidget")) {
        tabs->setTabText(tabs->indexOf(w), Text(tag));
    } else if (isClass(w, "QLabel")) {
        static_cast<QLabel*>(w)->setText(Text(tag));
    } else if (isClass(w, "QPushButton") || isClass(w, "QCheckBox") || isClass(w, "QRadioButton") ||
               isClass(w, "QToolButton")) {
        static_cast<QAbstractButton*>(w)->setText(Text(tag));
    } else if (isClass(w, "QGroupBox")) {
        static_cast<QGroupBox*>(w)->setTitle(Text(tag));
    }
}

bool entered(const QWidget* w)
{
    // A scroll area holds a dialog's fields when the screen is small (its viewport and
    // the fields' widget are plain widgets).
    for (const char* name : {"QPushButton", "QCheckBox", "QRadioButton", "QGroupBox", "QFrame", "QWidget",
                             "QScrollArea"}) {
        if (isClass(w, name)) {
            return true;
        }
    }
    return false;
}

void translate(QWidget* w)
{
    caption(w);
    if (auto* tabs = qobject_cast<QTabWidget*>(w); tabs != nullptr && isClass(w, "QTabWidget")) {
        for (int i = 0; i < tabs->count(); ++i) {
            translate(tabs->widget(i));
        }
        return;
    }
    if (!entered(w)) {
        return;
    }
    for (QObject* child : w->children()) {
        if (child->isWidgetType()) {
            translate(static_cast<QWidget*>(child));
        }
    }
}

} // namespace

void TranslateControls(QWidget* control)
{
    if (!control->isWindow()) {
        translate(control);
        return;
    }
    if (tagOf(control) > 0) {
        control->setWindowTitle(Text(tagOf(control)));
    }
    for (QObject* child : control->children()) {
        if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow()) {
            translate(static_cast<QWidget*>(child));
        }
    }
}

} // namespace norvak::gui
