// Text ids of the electrical-line tool in the string tables.
#pragma once

namespace norvak::LineText {

inline constexpr int kCannotOpenFile = 1012; // "No se ha podido abrir el archivo "
inline constexpr int kNotOurFile = 1019;     // "El fichero seleccionado no pertenece a esta aplicación"
inline constexpr int kNotANumber = 1008;     // "Debe introducir un valor numérico"
inline constexpr int kNotPositive = 1009;    // "Debe introducir un valor positivo"

// The element dialog's labels, which name a refused field.
inline constexpr int kLengthLabel = 2204;  // "Longitud [m]"
inline constexpr int kPowerLabel = 2205;   // "Potencia [W]"
inline constexpr int kSectionLabel = 2206; // "Sección [mm²]"
inline constexpr int kVoltageLabel = 2307; // "Tensión [V]"
inline constexpr int kCosFiLabel = 2303;   // "Cos"

inline constexpr int kFirstColumnHeader = 2323; // " TRAMO" ... " INTENS. (A)" are 2323 to 2330

// Refusals of the circuit editor.
inline constexpr int kPendingElement = 2413;    // "Hay un tramo pendiente de asignación.\n..."
inline constexpr int kPendingElementBox = 2414; // the same for the add-box command
inline constexpr int kLightPointTaken =
    2415;                             // "El punto de luz debe asignarse al final de línea o a una arqueta."
inline constexpr int kBoxFull = 2416; // "Máximo 3 elementos por arqueta."
inline constexpr int kCircuitFull = 2417;   // the circuit holds 200 elements already
inline constexpr int kBranchTooLong = 2418; // a branch would exceed 100 sections
inline constexpr int kTooManyElements = 7115;     // a file with more than 200 elements or branches
inline constexpr int kBranchTooLongInFile = 7116; // a file with a branch of more than 100 sections

} // namespace norvak::LineText
