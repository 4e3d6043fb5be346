// The records of an electrical-line circuit: the control cabinet that feeds it, one
// cable section with the node at its far end, and one branch (a path from a line end
// to the cabinet). Coordinates are drawing pixels with y growing downwards; lengths
// in metres, powers in watts, cross-sections in mm².
#pragma once

#include <array>
#include <string>

namespace norvak {

// The control cabinet ("Centro de mando"): X, Y is the centre of its symbol.
struct TCuadro
{
    std::string name;
    int X = 50;
    int Y = 260;
    int W = 40;
    int H = 20;
    friend bool operator==(const TCuadro&, const TCuadro&) = default;
};

// Drawing directions of a section.
enum TramoDir
{
    kDirRight = 0, // +x
    kDirLeft = 1,  // -x
    kDirUp = 2,    // -y, towards the top of the window
    kDirDown = 3,  // +y
};

// One cable section together with the node at its far end.
struct TTramo
{
    static constexpr int kLightPoint = 0;  // Tipo: the far end is a light point
    static constexpr int kBox = 1;         // Tipo: the far end is a junction box
    static constexpr int kRootParent = -2; // Padre of the element fed by the cabinet
    static constexpr int kNoParent = -1;   // Padre of an element not attached yet
    static constexpr int kSymbolSize = 20; // D
    static constexpr int kLength = 50;     // L

    int Posx = 0, Posy = 0;       // start point of the section
    int PosCenx = 0, PosCeny = 0; // far-end node, derived from the start point
    int Tipo = kLightPoint;
    int D = 0;
    int L = 0;
    int Dir = kDirRight;
    int Padre = 0;
    int NHijos = 0;
    int Numero = 0;            // own index; shown to the user as Numero + 1
    std::array<int, 3> Hijo{}; // Hijo[0] = -1: no child; entries from NHijos on mean nothing
    double Potencia = 0;       // W at the far-end node
    double PotAcum = 0;        // W carried by the section: its own and everything downstream
    double Longitud = 0;       // m
    double Seccion = 0;        // mm²
    bool Visitado = false;     // reached by the last branch build

    // The children actually attached. A root light point starts with NHijos = 1
    // and Hijo[0] = -1, so Hijo[0] decides before NHijos does.
    int childCount() const { return Hijo[0] == -1 ? 0 : NHijos; }
    bool isLeaf() const { return childCount() == 0; }

    // Sets PosCenx, PosCeny from Posx, Posy, Dir and L.
    void derivePosCen();

    friend bool operator==(const TTramo&, const TTramo&) = default;
};

// One path from a line end to the cabinet: T[0] is the leaf, T[NTramos - 1] the root.
struct TRamal
{
    static constexpr int kMaxPositions = 100;

    std::string Circuito;
    int NTramos = 0;
    std::array<int, kMaxPositions> T{};

    friend bool operator==(const TRamal&, const TRamal&) = default;
};

} // namespace norvak
