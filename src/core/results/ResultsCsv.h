// The calculated grids as CSV files: one file per calculated zone of a study, with the
// position and the three results of every interior node and whether it counts in the
// zone's statistics. The batch tool and the results windows write the same files.
//
// File "studyK-zoneSLOT.csv" (K the study's number in its project from 1, SLOT the
// zone slot 0..9); header "x,y,Eh,Ev,L,counts"; positions in metres, Eh and Ev in lux,
// L in cd/m², numbers with the point and no rounding; counts 1 when the node lies
// inside the zone.
#pragma once

#include <string>
#include <vector>

namespace norvak {

struct TEstudio;
struct TZona;

// The CSV text of one zone's interior nodes (updates the zone's inside cache).
std::string ZoneNodesCsv(TZona& zone);

// The file name of zone `slot` of study number `study`.
std::string ZoneCsvName(int study, int slot);

// Writes the files of every calculated zone of `study` into `dir` (created when
// missing), each atomically. False with the reason at the first file that cannot be
// written; `written` lists the paths written so far.
bool WriteStudyCsv(const std::string& dir, TEstudio& study, int studyNumber, std::vector<std::string>& written,
                   std::string& error);

} // namespace norvak
