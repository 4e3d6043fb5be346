#include "core/photometry/CatalogueCodeCheck.h"

#include "core/app/Datos.h"

namespace norvak {

CatalogueConfig catalogueConfigOf(const TDatos& datos)
{
    CatalogueConfig config;
    config.directory = datos.luminairesDir;
    config.lumiTable = datos.luminaireTable;
    config.lampTable = datos.lampTable;
    return config;
}

bool CatalogueCodeCheck::contains(const std::string& code)
{
    if (!opened_) {
        opened_ = true;
        catalogue_.open(config_, error_);
    }
    return catalogue_.isOpen() && catalogue_.findByCode(code).has_value();
}

} // namespace norvak
