#include "core/requirements/EnClasses.h"

#include "core/model/Estudio.h"

#include <algorithm>

namespace norvak {

const EnClass* FindEnClass(const RoadClassification& tables, std::string_view name)
{
    const auto it =
        std::find_if(tables.en.begin(), tables.en.end(), [&](const EnClass& c) { return c.name == name; });
    return it != tables.en.end() ? &*it : nullptr;
}

CalcMethod JudgedMethod(const TEstudio& study)
{
    return study.en13201.computed ? CalcMethod::En13201 : study.method;
}

const std::string& JudgedClassText(const ZoneRequirements& r, CalcMethod method)
{
    return method == CalcMethod::En13201 ? r.enClass : r.lightingClass;
}

ZoneRequirements JudgedRequirements(const ZoneRequirements& r, CalcMethod method)
{
    if (method != CalcMethod::En13201) {
        return r;
    }
    ZoneRequirements out;
    out.speedClass = r.speedClass;
    out.situation = r.situation;
    out.value = r.value;
    out.lightPollution = r.lightPollution;
    out.upwardLightLimit = r.upwardLightLimit;
    out.lightingClass = r.enClass;
    out.enClass = r.enClass;
    out.en = r.en;
    if (r.enClass.empty()) {
        return out;
    }
    const EnClassValues& v = r.en;
    switch (v.family) {
    case 'M':
        out.meClass = r.enClass;
        out.meLm = v.lav;
        out.meU0 = v.uo;
        out.meUl = v.ul;
        out.meTI = v.fti;
        out.meSR = v.rei;
        break;
    case 'C':
        out.ceClass = r.enClass;
        out.ceEm = v.eav;
        out.ceU0 = v.uo;
        break;
    case 'P':
        out.sClass = r.enClass;
        out.sEmed = v.eav;
        out.sEmin = v.emin;
        break;
    default:
        break;
    }
    return out;
}

bool AssignEnClass(TZonas& zones, std::string_view zoneName, const RoadClassification& tables,
                   const std::string& name)
{
    const auto target = std::find_if(zones.zonas.begin(), zones.zonas.end(),
                                     [&](const TZona& z) { return z.active && z.name == zoneName; });
    const EnClass* cls = FindEnClass(tables, name);
    if (target == zones.zonas.end() || (cls == nullptr && !name.empty())) {
        return false;
    }
    target->requirements.enClass = name;
    target->requirements.en = cls != nullptr ? cls->values : EnClassValues();
    return true;
}

} // namespace norvak
