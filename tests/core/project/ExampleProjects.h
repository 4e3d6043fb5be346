// The example projects shipped in data/DATA, built in code with the product's own
// catalogue, road-surface tables and classification file, as a user would build them
// with the dialogs. The committed files are these projects saved by the study writer;
// the disabled test ExampleProjects.DISABLED_Regenerate writes them again.
#pragma once

#include "core/app/DatPry.h"
#include "core/model/Estudio.h"

#include <string>
#include <vector>

namespace norvak::test {

struct ExampleProject
{
    std::string fileName; // in data/DATA
    TDatPry project;
    std::vector<TEstudio> studies; // the active study first
};

std::vector<ExampleProject> buildExampleProjects();

std::string exampleSourcePath(const std::string& fileName); // data/DATA in the sources
std::string exampleBinPath(const std::string& fileName);    // DATA beside the programs

} // namespace norvak::test
