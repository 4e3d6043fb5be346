// The EN 13201-2:2015 class of a zone beside its classic class, and which of the two a
// zone is judged by.
//
// A zone holds both choices: the classic lighting class (the regulation's ME, S and CE
// classes) judged under the classic method, and an EN 13201-2:2015 class (M, C or P)
// judged under the EN 13201-3 method. Switching a study's method keeps both, so
// switching back finds the class chosen before.
#pragma once

#include "core/model/OperatingProfile.h"
#include "core/requirements/RoadClassification.h"

#include <string>
#include <string_view>

namespace norvak {

struct TEstudio;
struct TZonas;

// The EN class named `name` (exact name), nullptr when the tables have none.
const EnClass* FindEnClass(const RoadClassification& tables, std::string_view name);

// The method whose classes judge a study: the EN 13201-3 method when its figures were
// computed by it, else the study's method.
CalcMethod JudgedMethod(const TEstudio& study);

// The class text a zone is judged by under `method`: its classic lighting class (may
// join classes with "/") or its EN class.
const std::string& JudgedClassText(const ZoneRequirements& r, CalcMethod method);

// The requirement fields judged under `method`: under the classic method the zone's own;
// under the EN method its EN class in the same places — an M class in the ME fields
// (its REI in place of the surround ratio, its fTI in place of TI), a C class in the CE
// fields, a P class in the S fields — with the other class names empty.
ZoneRequirements JudgedRequirements(const ZoneRequirements& r, CalcMethod method);

// Stores the EN class `name` with its values in the zone in use named `zoneName`; an
// empty name clears it. False, changing nothing, when no zone in use has that name or
// the tables list no such class.
bool AssignEnClass(TZonas& zones, std::string_view zoneName, const RoadClassification& tables,
                   const std::string& name);

} // namespace norvak
