// The state and rules of the line editor window: the circuit being drawn, the drawing
// surface that grows with it, adding elements (begin, element dialog, commit, attach
// with the mouse), the element dialog's rules, deleting, the legend, undo and redo,
// and reading and writing circuit files. The window only shows this state and
// forwards the user's actions.
//
// Drawing coordinates are pixels of the drawing surface, y growing downwards.
#pragma once

#include "core/lines/Linaux.h"

#include <deque>
#include <string>
#include <vector>

namespace norvak {

// What "Aceptar" of the element dialog makes of its fields: accepted, or refused with a
// message that names the field, and the field to focus.
struct TramoCheck
{
    enum class Field
    {
        None,
        Length,
        Power,
        Section,
    };
    bool ok = true;
    std::string message;
    Field field = Field::None;
};

// The element dialog: what it shows and what "Aceptar" stores. Each field must hold a
// number (a point or a comma as decimal separator): the length above 0, the power at
// least 0, the section above 0 when it is asked.
class TramoDialogState
{
public:
    // The dialog for element `k` of `circuit`; `isNew` for the element being added
    // (begun, not committed yet).
    TramoDialogState(const Linaux& circuit, int k, bool isNew);

    int element() const { return k_; }
    bool isNew() const { return isNew_; }

    std::string longitud; // "Longitud [m]", at most 6 characters
    std::string potencia; // "Potencia [W]", at most 6 characters
    std::string seccion;  // "Sección [mm²]"
    int dir = kDirRight;

    // The section is not asked while automatic sections are chosen.
    bool showSection() const { return showSection_; }
    // Element 0 hangs from the cabinet to the right: no direction to choose.
    bool showDirection() const { return showDirection_; }
    // Only an element of the circuit without children can be deleted.
    bool showDelete() const { return showDelete_; }

    // The fields checked in the dialog's order; the first refusal names its field.
    TramoCheck check() const;
    // True when "Aceptar" may close the dialog.
    bool acceptable() const { return check().ok; }
    // Stores the fields into the element (nothing when not acceptable).
    bool store(Linaux& circuit) const;

    // The choices of the section list.
    static const std::vector<std::string>& sectionChoices();
    static constexpr int kMaxFieldLength = 6;

private:
    int k_;
    bool isNew_;
    bool automatic_;
    bool showSection_;
    bool showDirection_;
    bool showDelete_;
};

// One entry of the legend of lamp powers: `count` light points of `watts` W.
struct LegendEntry
{
    int watts = 0;
    int count = 0;
    friend bool operator==(const LegendEntry&, const LegendEntry&) = default;
};

// An element that has its place in the drawing: every element of the circuit but one
// still pending, which is attached to nothing yet.
bool IsPlaced(const Linaux& circuit, int k);

// Lamp powers in whole watts with the number of placed elements of exactly that power,
// in order of first appearance (element 0 first, then every further non-zero power).
// Empty when element 0 is a junction box or the circuit is empty.
std::vector<LegendEntry> LineLegend(const Linaux& circuit);

// Largest x and y of any start or far-end point of the placed elements.
int LineExtentX(const Linaux& circuit);
int LineExtentY(const Linaux& circuit);

// What a mouse press on the drawing surface leads to.
struct SchemePress
{
    enum class Action
    {
        None,        // nothing under the press, or nothing to do
        OpenElement, // open the element dialog of `element`
        Attached,    // the pending element was attached to `element`
        Refused,     // the attachment was refused: show `message`
    };
    Action action = Action::None;
    int element = -1;
    std::string message;
};

class LineEditor
{
public:
    static constexpr int kInitialWidth = 980; // drawing surface when the window is shown
    static constexpr int kInitialHeight = 527;
    static constexpr int kInitialScroll = 350; // scroll range of either bar
    static constexpr int kTopClearance = 50;   // end points closer to the top are moved down
    static constexpr int kShift = 60;          // by this much, as often as needed
    static constexpr int kUndoLevels = 100;

    LineEditor();

    // The circuit lives at one address for the editor's lifetime (the calculation
    // window keeps a reference to it).
    Linaux& circuit() { return circuit_; }
    const Linaux& circuit() const { return circuit_; }

    int surfaceWidth() const { return width_; }
    int surfaceHeight() const { return height_; }
    int horizontalScroll() const { return hScroll_; }
    int verticalScroll() const { return vScroll_; }

    // The window is shown: surface and scroll ranges as at the start, the drawing
    // moved into view and the surface grown to hold it.
    void show();

    // New circuit: everything cleared (can be undone).
    void newCircuit();

    // Add section / add junction box: begins element NT. Refused with a message while
    // an element is pending or when the circuit is full.
    bool beginAdd(Linaux::Kind kind, std::string* message = nullptr);
    // The element dialog of the begun element was confirmed: stores its fields and
    // commits it. The first element hangs from the cabinet; a later one is pending.
    bool commitAdd(const TramoDialogState& dialog);

    // A press at (x, y) of the surface. The right button over an element's far-end
    // symbol opens its dialog; any other press, while an element is pending, attaches
    // it to the first element whose far-end symbol holds the point.
    SchemePress press(int x, int y, bool rightButton);
    // The element whose far-end symbol holds (x, y), first in index order; -1 when none.
    // The pending element has no place yet and is never found.
    int elementAt(int x, int y) const;

    // The element dialog of an element of the circuit was confirmed.
    bool updateElement(const TramoDialogState& dialog);
    // "Eliminar": deletes element k when it has no children.
    bool deleteElement(int k);

    // Undo and redo of the committed actions (add, attach, edit, delete, new, open,
    // and changes made in the calculation window).
    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    void undo();
    void redo();
    // Remembers the circuit before an action made elsewhere (the calculation window);
    // `endOutsideEdit` keeps it as one undo step when the circuit changed.
    void beginOutsideEdit();
    void endOutsideEdit();

    // The circuit differs from the one last read, saved or started new (an undo back
    // to that circuit makes it unchanged again). Settings changed while there is no
    // element, before or after, lose nothing worth a question.
    bool modified() const
    {
        return state_ != saved_ && (circuit_.NT() > 0 || savedSnapshot_.circuit.NT() > 0);
    }
    // Drops the changes made since then: the circuit read, saved or started last comes
    // back (as a step that can be undone).
    void discardChanges();

    // Reads `path`; on failure the circuit is unchanged and `message` says why.
    bool open(const std::string& path, std::string* message = nullptr);
    // Writes the circuit to `path` atomically (asking about an existing file is the
    // window's part) and remembers it as the circuit's file.
    bool save(const std::string& path, std::string* message = nullptr);
    const std::string& fileName() const { return fileName_; }

private:
    struct Snapshot
    {
        Linaux circuit;
        std::string fileName;
        int state = 0; // which edit of the circuit this is
    };
    Snapshot current() const { return {circuit_, fileName_, state_}; }
    void markSaved(); // the circuit as it stands is the one in its file (or new)

    void remember(); // before a change: an undo step, no redo
    void pushUndo(Snapshot before);
    void restore(const Snapshot& s);
    void layOut();       // start points from the parents, far ends derived
    void moveIntoView(); // the shift rule
    void grow();         // the surface covers every element

    Linaux circuit_;
    std::string fileName_;
    int width_ = kInitialWidth;
    int height_ = kInitialHeight;
    int hScroll_ = kInitialScroll;
    int vScroll_ = kInitialScroll;
    std::deque<Snapshot> undo_;
    std::deque<Snapshot> redo_;
    std::vector<Snapshot> outside_; // the circuit before an outside edit
    Snapshot beforeAdd_;            // the circuit before the element being added was begun
    int state_ = 0;                 // the current edit; a new number after every change
    int nextState_ = 1;
    int saved_ = 0;                 // the edit last read, saved or started new
    Snapshot savedSnapshot_;
};

} // namespace norvak
