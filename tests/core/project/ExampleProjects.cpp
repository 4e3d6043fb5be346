#include "core/project/ExampleProjects.h"

#include "core/app/Colours.h"
#include "core/app/Company.h"
#include "core/app/Control.h"
#include "core/app/Numbers.h"
#include "core/dialogs/ArrangementBuild.h"
#include "core/photometry/Catalogue.h"
#include "core/project/StudyFixture.h"
#include "core/requirements/MaintenanceFactor.h"
#include "core/requirements/RoadClassSelection.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace norvak::test {

namespace {

constexpr const char* kDate = "15/03/2024";
constexpr const char* kCreated = "15/03/2024 10:30:00";

struct ProductData
{
    StudyFileContext context = productContext();
    Catalogue catalogue;
    MaintenanceTables maintenance;

    ProductData()
    {
        CatalogueConfig config;
        config.directory = context.luminairesDir;
        std::string error;
        EXPECT_TRUE(catalogue.open(config, error)) << error;
        EXPECT_TRUE(ReadMaintenanceTables(binDir() + "EFICIENCIA.INI", maintenance, &error)) << error;
    }

    CatalogueRow row(const std::string& code) const
    {
        const auto r = catalogue.findByCode(code);
        EXPECT_TRUE(r.has_value()) << code;
        return r.value_or(CatalogueRow{});
    }

    ArrangementSettings arrangement() const
    {
        return {context.pavementsDir, context.luminairesDir, kCompanyShortName, defaultColours()};
    }

    // The maintenance-factor dialog's choices by list position, and the factor it shows.
    MaintenanceChoices maintenanceChoices(int lamp, int hours, int cleaning, int pollution, int ip) const
    {
        MaintenanceFactorSelection s(maintenance);
        s.lampType = lamp;
        s.hours = hours;
        s.cleaning = cleaning;
        s.pollution = pollution;
        s.ipClass = ip;
        MaintenanceChoices m;
        s.storeChoices(m);
        m.factor = ParseNumber(s.factorText(kEnglish));
        return m;
    }

    // "Asignar a Zona" in the road classification dialog for the named zones: road type
    // and situation by list position, the value that gives `solution`, its row `cls`.
    void assignClass(TZonas& zones, int roadType, int situation, const std::string& solution,
                     const std::string& cls, const std::string& pollution,
                     const std::vector<std::string>& zoneNames) const
    {
        RoadClassSelection s(context.classification, kSpanish);
        s.chooseRoadType(roadType);
        s.chooseSituation(situation);
        for (int v = 0; v < static_cast<int>(s.valueItems().size()); ++v) {
            s.chooseValue(v);
            if (s.solution() == solution) {
                break;
            }
        }
        EXPECT_EQ(s.solution(), solution);
        for (int r = 0; r < static_cast<int>(s.rows().size()); ++r) {
            if (!s.rows()[static_cast<size_t>(r)].cells.empty() &&
                s.rows()[static_cast<size_t>(r)].cells[0] == cls) {
                s.selectRow(r);
            }
        }
        for (int p = 0; p < static_cast<int>(s.pollutionItems().size()); ++p) {
            if (s.pollutionItems()[static_cast<size_t>(p)].starts_with(pollution)) {
                s.choosePollution(p);
            }
        }
        for (const std::string& name : zoneNames) {
            EXPECT_TRUE(s.assign(zones, name)) << name;
        }
    }
};

ZoneArrangement zoneRecord(const std::string& name, const std::string& width, const std::string& gridPointsY,
                           const std::string& observerY)
{
    ZoneArrangement r;
    r.inUse = true;
    r.name = name;
    r.surface = "R3";
    r.q0 = "0,07";
    r.width = width;
    r.observerX = "60,00";
    r.observerY = observerY;
    r.gridPointsY = gridPointsY;
    r.gridSpacingX = "3,00";
    r.gridSpacingY = "1,00";
    r.laneCount = "0";
    r.spacing = "0,00";
    r.initialDistance = "0,00";
    r.setback = "0,00";
    return r;
}

void setRow(ZoneArrangement& r, const CatalogueRow& luminaire, const std::string& code,
            const std::string& spacing, const std::string& height, const std::string& tilt,
            const MaintenanceChoices& maintenance)
{
    r.code = code;
    r.spacing = spacing;
    r.initialDistance = "0,00";
    r.setback = "0,50";
    r.height = height;
    r.arm = "1,00";
    r.tilt = tilt;
    r.maintenance = FormatNumber(maintenance.factor, 2, kSpanish);
    setArrangementLuminaire(r, luminaire);
}

void carriageway(ZoneArrangement& r, const std::string& direction)
{
    r.laneCount = "2";
    r.direction = direction;
}

TEstudio roadStudy(const ProductData& data, ArrangementRecords records, const std::string& name,
                   const std::string& description)
{
    TEstudio study;
    resetZones(study.zonas, -1, defaultColours());
    // The dialog shows every zone with the colours of the settings.
    const ArrangementRecords shown = arrangementFromStudy(study).records;
    for (size_t slot = 0; slot < records.size(); ++slot) {
        ZoneArrangement& r = records[slot];
        const ZoneArrangement& c = shown[slot];
        r.colFill = c.colFill;
        r.colBorder = c.colBorder;
        r.colLanes = c.colLanes;
        r.colCurves = c.colCurves;
        r.colNumbers = c.colNumbers;
        r.colMax = c.colMax;
        r.colMin = c.colMin;
    }
    float length = 0;
    EXPECT_TRUE(arrangementLength(records, length).ok);
    const ArrangementResult built = ApplyArrangement(study, records, length, 10, data.arrangement());
    EXPECT_TRUE(built.ok) << built.message;
    study.name = name;
    study.description = description;
    study.created = kCreated;
    return study;
}

// A dual carriageway of two lanes each way with a median and two sidewalks, lit by
// opposite (bilateral) rows of LED luminaires on both carriageways.
ExampleProject roadExample(const ProductData& data)
{
    ExampleProject e;
    e.fileName = "Ejemplo vial.psb";
    e.project.code = "Avenida del Puerto";
    e.project.town = "Tarragona";
    e.project.author = "Oficina técnica\r\nDepartamento de alumbrado";
    e.project.date = kDate;
    e.project.client = "Ayuntamiento de Tarragona\r\nServicio de Alumbrado Público";
    e.project.description = "Avenida de doble calzada con mediana y aceras.\r\nDos carriles por calzada.";
    e.project.studyKind = kStudyRoad;

    const MaintenanceChoices maintenance = data.maintenanceChoices(0, 0, 2, 2, 2);
    const CatalogueRow led = data.row("VL-ST-60");
    ArrangementRecords records;
    records[0] = zoneRecord("Acera superior", "3,00", "3", "20,50");
    records[1] = zoneRecord("Calzada superior", "7,00", "6", "17,25");
    carriageway(records[1], "2");
    setRow(records[1], led, "B", "30,00", "8,00", "5", maintenance);
    records[2] = zoneRecord("Mediana", "2,00", "2", "11,00");
    records[3] = zoneRecord("Calzada inferior", "7,00", "6", "4,75");
    carriageway(records[3], "1");
    setRow(records[3], led, "B", "30,00", "8,00", "5", maintenance);
    records[4] = zoneRecord("Acera inferior", "3,00", "3", "1,50");

    TEstudio study = roadStudy(data, records, "Avenida - LED bilateral",
                               "Filas bilaterales de luminarias LED de 60 W a 8 m.\r\nInterdistancia 30 m.");
    study.zonas.maintenance = maintenance;
    data.assignClass(study.zonas, 0, 3, "ME3b", "ME3b", "E3", {"Calzada superior", "Calzada inferior"});
    data.assignClass(study.zonas, 4, 0, "S2/S3/S4", "S3", "E3", {"Acera superior", "Acera inferior"});
    e.studies.push_back(std::move(study));
    return e;
}

// A light point as the light point dialog places one, with its catalogue luminaire.
TPunto floodlight(TPuntos& points, const ProductData& data, const CatalogueRow& row, TVector base,
                  float orientation, float maintenance)
{
    TPunto p;
    resetPoint(p, base);
    p.code = row.codigo;
    p.family = row.familia;
    p.description = row.desc;
    p.lamp = row.tipo;
    p.powerText = row.nLamp + "x" + row.potencia + " W";
    p.power = ParseNumber(row.potMax);
    p.flashedArea = ParseNumber(row.f);
    p.dimensions = TVector(ParseNumber(row.dimX), ParseNumber(row.dimY), ParseNumber(row.dimZ));
    p.photo = row.foto;
    p.scheme = row.esquema;
    p.polar = row.codigo + ".jpg";
    p.flux = ParseNumber(row.nLamp) * ParseNumber(row.flujo);
    p.maintenance = maintenance;
    p.arm = 0.5f;
    p.angles = TVector(0, 35, orientation);
    std::string error;
    EXPECT_TRUE(setPointTable(points, p, data.context.luminairesDir + row.matriz, kCompanyShortName, &error))
        << error;
    orient(p);
    return p;
}

void areaZone(TZonas& zones, int slot, const ProductData& data, const std::string& name,
              std::vector<TVector> outline, bool calculate, TVector observer)
{
    TZona& z = zones.zonas[static_cast<size_t>(slot)];
    z.name = name;
    z.active = true;
    z.calculate = calculate;
    z.outline = std::move(outline);
    z.observer = observer;
    z.requestedNx = 20;
    z.requestedNy = 8;
    z.gridSpacingX = 2.5;
    z.gridSpacingY = 2.5;
    z.q0 = 0.07f;
    z.arrangement = "S";
    std::string error;
    EXPECT_TRUE(setZoneSurface(zones, slot, data.context.pavementsDir + "R3", &error)) << error;
    buildGrid(z);
}

// A car park in two calculated halves around a planted island that is not calculated,
// lit by floodlights on poles along its two long sides.
ExampleProject areaExample(const ProductData& data)
{
    ExampleProject e;
    e.fileName = "Ejemplo aparcamiento.psb";
    e.project.code = "Aparcamiento del Centro Cívico";
    e.project.town = "Reus";
    e.project.author = "Oficina técnica";
    e.project.date = kDate;
    e.project.client = "Ayuntamiento de Reus";
    e.project.description = "Aparcamiento en superficie de 50 x 40 m\r\ncon isleta ajardinada central.";
    e.project.studyKind = kStudyArea;

    TEstudio study;
    resetZones(study.zonas, -1, defaultColours());
    study.name = "Aparcamiento - proyectores";
    study.description = "Proyectores LED de 150 W en columnas de 10 m.";
    study.created = kCreated;
    study.superficie.areaMax = TVector(60, 50, 0);
    study.superficie.gridStep = 1;

    TZonas& zones = study.zonas;
    areaZone(zones, 0, data, "Aparcamiento norte",
             {TVector(0, 20, 0), TVector(50, 20, 0), TVector(50, 40, 0), TVector(0, 40, 0)}, true,
             TVector(-10, 30, 1.5f));
    areaZone(zones, 1, data, "Aparcamiento sur",
             {TVector(0, 0, 0), TVector(50, 0, 0), TVector(50, 20, 0), TVector(0, 20, 0)}, true,
             TVector(-10, 10, 1.5f));
    areaZone(zones, 2, data, "Isleta ajardinada",
             {TVector(21, 18, 0), TVector(23, 16, 0), TVector(27, 16, 0), TVector(29, 18, 0),
              TVector(29, 22, 0), TVector(27, 24, 0), TVector(23, 24, 0), TVector(21, 22, 0)},
             false, TVector(60, 0, 1.5f));
    updateBounds(zones);
    zones.maintenance = data.maintenanceChoices(2, 1, 2, 1, 2);
    data.assignClass(zones, 3, 0, "CE3/CE4", "CE3", "E2", {"Aparcamiento norte", "Aparcamiento sur"});

    const CatalogueRow flood = data.row("PF-L150");
    const auto factor = static_cast<float>(zones.maintenance.factor);
    for (float x : {0.0f, 25.0f, 50.0f}) {
        study.puntos.points.push_back(floodlight(study.puntos, data, flood, TVector(x, -1, 10), 90, factor));
        study.puntos.points.push_back(floodlight(study.puntos, data, flood, TVector(x, 41, 10), 270, factor));
    }
    updatePointBounds(study.puntos);
    e.studies.push_back(std::move(study));
    return e;
}

// Two alternative solutions for one street: a one-sided row of wide-optic luminaires
// and a staggered row of smaller ones.
ExampleProject alternativesExample(const ProductData& data)
{
    ExampleProject e;
    e.fileName = "Ejemplo alternativas.psb";
    e.project.code = "Calle Mayor";
    e.project.town = "Lleida";
    e.project.author = "Oficina técnica";
    e.project.date = kDate;
    e.project.client = "Ayuntamiento de Lleida";
    e.project.description = "Dos soluciones para la calle Mayor:\r\nunilateral y al tresbolillo.";
    e.project.studyKind = kStudyRoad;

    const MaintenanceChoices maintenance = data.maintenanceChoices(0, 1, 2, 1, 2);
    const auto street = [&](const CatalogueRow& luminaire, const std::string& code,
                            const std::string& spacing, const std::string& height, const std::string& name,
                            const std::string& description) {
        ArrangementRecords records;
        records[0] = zoneRecord("Acera norte", "2,50", "2", "12,00");
        records[3] = zoneRecord("Calzada", "8,00", "6", "4,50");
        carriageway(records[3], "1");
        setRow(records[3], luminaire, code, spacing, height, "0", maintenance);
        records[4] = zoneRecord("Acera sur", "2,50", "2", "1,25");
        TEstudio study = roadStudy(data, records, name, description);
        study.zonas.maintenance = maintenance;
        data.assignClass(study.zonas, 1, 0, "ME4b/ME5/ME6", "ME4b", "E3", {"Calzada"});
        data.assignClass(study.zonas, 4, 0, "S2/S3/S4", "S3", "E3", {"Acera norte", "Acera sur"});
        return study;
    };
    e.studies.push_back(street(data.row("VL-WD-90"), "UI", "35,00", "10,00", "Alternativa A - unilateral",
                               "Luminarias LED de 90 W a 10 m en el lado sur."));
    e.studies.push_back(street(data.row("VL-ST-60"), "TI", "25,00", "8,00", "Alternativa B - tresbolillo",
                               "Luminarias LED de 60 W a 8 m al tresbolillo."));
    return e;
}

} // namespace

std::vector<ExampleProject> buildExampleProjects()
{
    SetInterfaceLanguage(kSpanish);
    const ProductData data;
    std::vector<ExampleProject> out;
    out.push_back(roadExample(data));
    out.push_back(areaExample(data));
    out.push_back(alternativesExample(data));
    return out;
}

std::string exampleSourcePath(const std::string& fileName)
{
    return std::string(NORVAK_SOURCE_DIR) + "/data/DATA/" + fileName;
}

std::string exampleBinPath(const std::string& fileName)
{
    return binDir() + "DATA/" + fileName;
}

} // namespace norvak::test
