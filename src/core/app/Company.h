// The identity of the company this edition is made for: shown in the about box,
// printed on reports, and, as the short name, the owner tag of the photometric
// tables the program accepts.
#pragma once

namespace norvak {

inline constexpr const char* kCompanyName = "Norvak Lighting";
inline constexpr const char* kCompanyShortName = "NORVAK";
inline constexpr const char* kCompanyPhone = "+34 930 000 000";
inline constexpr const char* kCompanyFax = "+34 930 000 001";
inline constexpr const char* kCompanyTown = "Barcelona";
inline constexpr const char* kCompanyAddress = "Carrer de la Llum, 1";
inline constexpr const char* kCompanyPostalCode = "08001";
inline constexpr const char* kCompanyEmail = "info@norvak.example";
inline constexpr const char* kCompanyWeb = "https://www.norvak.example";
// The product's own information page (the study window's second logo opens it).
inline constexpr const char* kProductInfoWeb = "https://www.norvak.example/producto/";

} // namespace norvak
