// The circuit of the electrical-line tool: a tree of at most 200 cable sections fed
// by one control cabinet, the branches derived from it (every path from a line end
// to the cabinet) and the calculation parameters stored with the circuit.
//
// Elements are only appended, so a child always has a higher index than its parent;
// element 0 hangs from the cabinet. A new element (other than the first) is pending
// after it is committed until it is attached to the far end of an element; no other
// element can be begun meanwhile.
#pragma once

#include "core/lines/Tramo.h"

#include <string>
#include <vector>

namespace norvak {

// How automatic sections are chosen: the smallest sections whose drops stay within the
// allowed drop on every path of the circuit (least copper), or the allowed drop shared
// equally among the sections of the longest branch, each section within its share.
enum class LineSizing
{
    EqualShare = 0,
    LeastCopper = 1,
};

// The parameters of the calculation stored with a circuit.
struct LineParams
{
    double MaxcaidaV = 0.03;     // allowed voltage drop as a fraction (0.03 = 3 %)
    bool LSub = true;            // underground line
    bool CalcSecAut = true;      // automatic section choice
    std::string Tension = "400"; // the supply-voltage field as typed (V)
    bool Trifasico = true;       // three-phase supply
    bool Cable = true;           // copper (false: aluminium)
    bool Lamp = true;            // discharge lamps (false: incandescent)
    std::string CosFi = "0.90";  // the cos φ field as typed
    LineSizing Sizing = LineSizing::LeastCopper; // the automatic choice of sections

    // The allowed drop from a per cent figure; a value that is not positive gives 3 %.
    void setAllowedDropPercent(double percent);

    friend bool operator==(const LineParams&, const LineParams&) = default;
};

class Linaux
{
public:
    static constexpr int kMaxTramos = 200;
    static constexpr int kMaxRamales = 200;
    static constexpr int kMaxChildrenOfBox = 3;

    enum class Kind
    {
        Section, // the far end is a light point
        Box,     // the far end is a junction box
    };

    Linaux();

    TCuadro Cuadro;
    LineParams Params;

    int NT() const { return nt_; }
    int NRamales() const { return nRamales_; }
    // True while the last committed element waits for its attachment.
    bool hasPending() const { return pending_; }

    // Element i, 0..199; element NT is the one being begun.
    const TTramo& tramo(int i) const { return tramos_.at(i); }
    const TRamal& ramal(int b) const { return ramales_.at(b); }
    void setCircuito(int b, std::string name) { ramales_.at(b).Circuito = std::move(name); }

    // Clears every element and branch.
    void reset();

    // Prepares element NT (not counted yet). Refused with a message while an element
    // is pending or when the circuit is full; `kind` Box words the pending message
    // for the add-box command.
    bool beginElement(Kind kind, std::string* message = nullptr);
    // Stores what the element dialog entered for element k (0..NT).
    void updateElement(int k, double longitud, double potencia, double seccion, int dir);
    // Counts the element begun last. The first element hangs from the cabinet at
    // once; any later one is pending.
    void commitElement();
    // Attaches the pending element to the far end of element j. Refused with a
    // message when j cannot take it or the branch would grow beyond 100 sections.
    bool attachPending(int j, std::string* message = nullptr);
    // Deletes element k when it has no children (false otherwise): indexes above it
    // move down by one. A pending element left alone in the circuit becomes its root.
    bool deleteElement(int k);

    // Rebuilds the branch table (one branch per line end, in index order; branch
    // names stay with their slots) and the accumulated power of every element.
    void buildBranches();

    // The largest NTramos over all branches, at least 1.
    int maxBranchLength() const;

    // Places the drawing from its root: the cabinet beside the root's start point,
    // every attached element starting at its parent's far end, far ends derived.
    // Needed after a direction changed, which moves everything downstream.
    void layOut();
    // Moves the cabinet and every attached element by (dx, dy) pixels.
    void moveBy(int dx, int dy);

    friend bool operator==(const Linaux&, const Linaux&) = default;

private:
    friend class LinFile; // fills the tables when reading

    void hangFromCabinet(TTramo& t) const;
    int depth(int i) const; // elements from i up to the root, i included

    std::vector<TTramo> tramos_;
    std::vector<TRamal> ramales_;
    int nt_ = 0;
    int nRamales_ = 0;
    bool pending_ = false;
    Kind begun_ = Kind::Section;
};

} // namespace norvak
