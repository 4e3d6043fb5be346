// The fonts the windows and drawings name ("MS Sans Serif", "Verdana", "Arial") mapped
// in one place to the families installed with the program: DejaVu Sans for the first
// two, Liberation Sans for Arial.
#pragma once

#include <QFont>
#include <QString>

namespace norvak::gui {

// The installed family that stands for `family` (the family itself when not mapped).
QString InstalledFamily(const QString& family);

// Registers the mapping with Qt's font substitution, so that a QFont naming one of the
// three families anywhere in the program gets the installed one. Called at start-up.
void InstallFontSubstitutes();

// A font of the named family, in points.
QFont NamedFont(const QString& family, int points, bool bold = false);

} // namespace norvak::gui
