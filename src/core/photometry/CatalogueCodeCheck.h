// The luminaire-code check of a dialog's OK: whether a code is in the catalogue of
// the settings, opening the catalogue only when the first code is asked about (a
// dialog whose checks fail earlier never touches the database).
#pragma once

#include "core/photometry/Catalogue.h"

#include <string>

namespace norvak {

class TDatos;

// The catalogue the settings name: the luminaires directory and the luminaire and lamp
// tables of the interface language.
CatalogueConfig catalogueConfigOf(const TDatos& datos);

class CatalogueCodeCheck
{
public:
    explicit CatalogueCodeCheck(CatalogueConfig config) : config_(std::move(config)) {}

    // False for a code that is not listed, and for every code when the catalogue
    // cannot be opened.
    bool contains(const std::string& code);

    // The catalogue was asked for and could not be opened; error() says why.
    bool failed() const { return opened_ && !catalogue_.isOpen(); }
    const std::string& error() const { return error_; }

private:
    CatalogueConfig config_;
    Catalogue catalogue_;
    bool opened_ = false;
    std::string error_;
};

} // namespace norvak
