// The state of the DXF dialog, without the dialog: the file, the layers available and
// chosen, the drawing's units, the colour choice, and what OK writes into the study.
//
// - Opening shows the study's file and its chosen layers; the other layers of the
//   drawing are available. A study whose file cannot be read shows the path with the
//   reason and keeps its chosen layers.
// - Choosing a file offers all its layers; the layers chosen before stay chosen where
//   the new file has them (a drawing moved or saved again keeps its choice).
// - OK is refused while the chosen file could not be read: the study keeps its
//   background.
// - Both lists are sorted without regard to case; moves keep them sorted.
// - The scale (metres per drawing unit) starts from the file's units; the user may
//   pick other units or type a scale. Only a scale that differs from the file's is
//   kept in the study.
// - "Quitar DXF" empties the file and the lists; on OK the study then has no
//   background and its drawing area becomes the box of its zones and light points.
// - Nothing reaches the study before OK.
#pragma once

#include "core/dxf/DxfDrawing.h"

#include <memory>
#include <string>
#include <vector>

namespace norvak {

struct TEstudio;
struct TSuperficie;

// A unit the dialog offers: its text id and metres per unit.
struct DxfUnit
{
    int textId;
    double metres;
};

// Metres, millimetres, centimetres, kilometres, inches, feet, yards; the list's last
// item ("Otra escala", text 5831) stands for any other scale.
const std::vector<DxfUnit>& dxfUnits();

// Text id of the name of a $INSUNITS code as the dialog shows it (5824 for a unitless
// drawing), 0 for codes it has no name for.
int unitsTextId(int insUnits);

// What OK did.
struct DxfAcceptance
{
    bool accepted = false;   // false: `message` says why (the dialog stays open)
    std::string message;
    bool changed = false;    // the study differs from before: mark it modified
    bool largeDrawing = false; // the drawing spans more than 30 grid steps: grids off
};

class DxfSelection
{
public:
    // The study's background as the dialog opens. The study's loaded drawing is used
    // as it is; a file that is not loaded is read again.
    void activate(const TSuperficie& surface);
    // "Examinar...": reads `path` (an empty path only empties the lists).
    void browse(const std::string& path);

    // Moves between the lists, by positions in the list moved from.
    void addLayers(const std::vector<int>& available);
    void addAll();
    void removeLayers(const std::vector<int>& chosen);
    void removeAll();

    // "Quitar DXF".
    void remove();

    // Picks an item of dxfUnits() (the last keeps the typed scale).
    void chooseUnit(int item);
    // A typed scale; one that is not a number above 0 is kept as text and refused by OK.
    void setScaleText(const std::string& text);
    void setOwnColours(bool own) { ownColours_ = own; }

    const std::string& file() const { return file_; }
    const std::vector<std::string>& available() const { return available_; }
    const std::vector<std::string>& chosen() const { return chosen_; }
    // Why the file could not be read (naming it), empty when it was.
    const std::string& problem() const { return problem_; }
    // The drawing at the current scale, null when none is loaded.
    const std::shared_ptr<const DxfDrawing>& drawing() const { return drawing_; }
    // $INSUNITS of the file (-1 when no file is loaded).
    int fileUnits() const { return base_ ? base_->insUnits : -1; }
    int unitItem() const { return unitItem_; }
    const std::string& scaleText() const { return scaleText_; }
    bool ownColours() const { return ownColours_; }
    // "(x, y)" in metres with one decimal; "(0.0, 0.0)" without a drawing.
    std::string dimensions(int language) const;

    // OK: checks the scale and writes the background into `study`.
    DxfAcceptance accept(TEstudio& study) const;

private:
    void load(const std::string& path, double scale);
    void applyScale(double metres);
    void showScale(int language);
    double fileScale() const { return base_ ? base_->fileScale : 1; }

    std::string file_;
    std::vector<std::string> available_;
    std::vector<std::string> chosen_;
    std::string problem_;
    std::shared_ptr<const DxfDrawing> base_;    // as read
    std::shared_ptr<const DxfDrawing> drawing_; // at the current scale
    double scale_ = 0;                          // user's scale, 0: the file's
    bool scaleValid_ = true;
    int unitItem_ = 0;
    std::string scaleText_;
    bool ownColours_ = false;
    bool removed_ = false;
    bool browseFailed_ = false; // the file chosen with "Examinar..." could not be read
};

} // namespace norvak
