// The options dialog: the five data directories, the drawing colours and the
// interface language.
//
// Every way of closing it (OK, Cancel, the close box) stores what it shows: the
// directories, the language (with its luminaire and lamp tables) and the colours,
// the selected-zones colour also into the active study. A projects, pavements or
// luminaires directory that does not exist is reported (text 1011) and keeps the
// dialog open on that field.
#pragma once

#include "core/app/Colours.h"

#include <QDialog>
#include <QIcon>

#include <array>

class QComboBox;
class QLineEdit;
class QCheckBox;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace norvak {
struct TEstudio;
}

namespace norvak::gui {

// 0x00BBGGRR values to and from colours (kNoColour gives an invalid QColor).
QColor ToQColor(Colour colour);
Colour FromQColor(const QColor& colour);
// A colour list's swatch: a black-framed square, empty for kNoColour.
QIcon ColourSwatch(Colour colour);

// The texts of the 33 items of the colour list in the interface language.
QStringList ColourItemTexts();

class TformOpc : public QDialog
{
    Q_OBJECT

public:
    enum Directory
    {
        kProjects,
        kLuminaires,
        kPhotos,
        kDescriptions,
        kPavements,
        kDirectoryCount
    };

    explicit TformOpc(QWidget* parent = nullptr);

    // The study that gets the selected-zones colour when the dialog closes (none: null).
    void setActiveStudy(TEstudio* study) { activeStudy_ = study; }

    QLineEdit* directoryField(Directory which) const { return fields_[which]; }
    QListWidget* colourList() const { return colourList_; }
    QComboBox* languageList() const { return languages_; }
    QComboBox* labelSizeList() const { return labelSizes_; }
    QComboBox* colouringList() const { return colourings_; }
    QCheckBox* legendBox() const { return legend_; }
    QCheckBox* wheelBox() const { return wheel_; }
    const ColourSet& workingColours() const { return colours_; }

public slots:
    // Texts, fields, language and colour lists from the settings.
    void reload();
    // "Cambiar": the colour dialog on the selected item; "Sin color": no colour.
    void changeColour();
    void clearColour();
    void browse(int directory);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void applyTexts();
    // Stores the dialog's values; false (after telling the user) when a directory
    // that must exist does not.
    bool store();

    QTabWidget* pages_;
    std::array<QLineEdit*, kDirectoryCount> fields_{};
    std::array<QPushButton*, kDirectoryCount> browseButtons_{};
    QListWidget* colourList_;
    QComboBox* languages_;
    QComboBox* labelSizes_ = nullptr;
    QComboBox* colourings_ = nullptr;
    QCheckBox* legend_ = nullptr;
    QCheckBox* wheel_ = nullptr;
    ColourSet colours_{};
    TEstudio* activeStudy_ = nullptr;
};

} // namespace norvak::gui
