// Qt's own texts (the buttons of message boxes, the file, colour and print dialogs, the
// context menus of text fields) in the interface language, from the translations that
// come with Qt.
#pragma once

namespace norvak::gui {

// Loads and installs Qt's translations for `language` (1 Spanish, 2 English, 3 Catalan,
// 4 French) in place of those of the language before, and makes that language the
// default locale of Qt's widgets. Does nothing when the language is the one installed.
// False when Qt has no translation of its own for the language (English needs none).
bool ApplyQtTranslations(int language);

} // namespace norvak::gui
