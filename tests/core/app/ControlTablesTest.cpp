// Checks on the shipped string tables themselves: the message wordings, that every
// language holds the same ids, that the files are well formed, and that the code
// asks for no text id the tables lack.
#include "core/app/Control.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace norvak;

namespace {

constexpr int kLastId = 9999;

struct Message
{
    int id;
    std::array<const char*, 4> text; // Spanish, English, Catalan, French
};

// The message boxes' wordings, character for character (blanks at the ends and the
// original spelling included: callers append paths and numbers right after them).
const Message kMessages[] = {
    {1000,
     {"El coeficiente de conservación debe ser mayor que 0", "Maintenance factor should be greater than 0",
      "El coeficient de conservació té de ser major que 0",
      "Le coefficient de conservation doit être supérieur à 0 "}},
    {1001,
     {"La interdistancia entre puntos de luz debe ser mayor que 0",
      "Distance between lightpoints should be a positive value",
      "La interdistància entre punts de llum té de ser major que 0",
      "L’interdistance entre les points de lumière doit être supérieure à 0 "}},
    {1002,
     {"La anchura de la calzada debe ser mayor que 0", "Road width should be greater than 0",
      "L'amplada de la calçada té de ser major que 0",
      "La largeur de la chaussée doit être plus grande que 0"}},
    {1003,
     {"La altura del punto de luz debe ser mayor que 0", "Lightpoint height should be a positive value",
      "La altura del punt de llum té de ser major que 0",
      "La hauteur du point de lumière doit être supérieur à 0"}},
    {1004,
     {"Debe seleccionar un punto de luz de la base de datos", "Selet a luminaire from database",
      "Te de seleccionar un punt de llum de la base de dades",
      "Vous devez sélectionner un point de lumière de la base de données. "}},
    {1005, {"Código no encontrado", "Code not found", "Codi no trobat", "Code non trouvé "}},
    {1006,
     {"Debe dar una altura al punto de luz", "Enter a value to height",
      "Te de donar una alçada al punt de llum", "Vous devez donner une hauteur au point de lumière"}},
    {1007,
     {"¿Desea salvar los cambios?", "Save changes?", "Voleu desar els canvis?",
      "Voulez-vous enregistrer les modifications ?"}},
    {1008,
     {"Debe introducir un valor numérico", "Enter a numeric value", "Té de introduir un valor numèric",
      "Vous devez introduire une valeur numérique"}},
    {1009,
     {"Debe introducir un valor positivo", "Enter a positive value", "Té de introduir un valor positiu",
      "Vous devez introduire une valeur positive"}},
    {1010,
     {"Debe introducir un valor menor a 1.", "You must introduce a minor value to 1.",
      "Té de introduir un valor menor de 1", "Vous devez introduire une valeur inférieure à 1."}},
    {1011,
     {"El directorio especificado no existe.", "The specified directory does not exist.",
      "El directori especificat no existeix", "Le répertoire  spécifié n’existe pas ."}},
    {1012,
     {"No se ha podido abrir el archivo ", "The file could not be opened ",
      "No s'ha pogut obrir l'arxiu", "Le fichier n’a pas pu être ouvert "}},
    {1013,
     {"No se ha podido abrir la base de datos.", "The database could not be opened.",
      "No s'ha pogut obrir la base de dades", "La base de données n’a pas pu être ouverte."}},
    {1014,
     {"Los datos de la zona se perderán.\n¿Desea desactivarla?",
      "The information of the zone will get lost.\n¿You wants to deactivate her?",
      "Les dades de la zona es perdran. ¿Desitja continuar?",
      "Les données de la zone vont être perdues.\n Souhaitez vous la désactivée? "}},
    {1015,
     {"La zona actual tiene ya puntos definidos, ¿Continuar?",
      "The current zone already has its points defined; if you continue they will be replaced. Continue?",
      "La zona actual ja té punts definits, si continua seran substituïts. Voleu continuar?",
      "La zone actuelle a déjà des points définis. Continuer ?"}},
    {1016, {"No disponible", "Not available", "No disponible", "non disponible "}},
    {1017,
     {"No se han definido puntos de luz en ninguna zona.",
      "Points of light have not been defined in any zone.", "No s'han definit punts de llum a cap zona.",
      "Les points de lumière n’ont été définis dans aucune zone."}},
    {1018,
     {"Debe rellenar el título del proyecto.", "You must refill the title of the project.",
      "Té d'omplir el títol del projecte", "Vous devez remplir le titre du projet."}},
    {1019,
     {"El fichero seleccionado no pertenece a esta aplicación",
      "The selected file does not belong to this application",
      "El fitxer seleccionat no pertany a aquesta aplicació",
      "Le fichier choisi n’appartient pas à cette application. "}},
    {1020,
     {"El máximo número de puntos de cálculo es ", "The maxium number of points of calculation is",
      "El màxim nombre de punts de càlcul és ", "Le nombre máximum de points de calcul est  "}},
    {1021,
     {"Debe introducir un valor entero positivo", "You must introduce an entire positive value",
      "Té de introduir un valor enter positiu", "Vous devez entrer une valeur entière"}},
    {1022,
     {"La matriz fotométrica no pertenece al fabricante.",
      "The photometric matrix does not belong to the manufacturer.",
      "La matriu fotomètrica no pertany al fabricant.",
      "La matrice photométrique n’appartient pas au fabricant."}},
};

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(StringTables, MessagesCarryTheirExactWordingInEveryLanguage)
{
    for (const auto& message : kMessages) {
        for (int language = kSpanish; language <= kFrench; ++language) {
            EXPECT_EQ(TextOf(message.id, language), message.text[language - 1])
                << "message " << message.id << ", language " << language;
        }
    }
}

TEST(StringTables, EveryLanguageHoldsExactlyTheSpanishIds)
{
    int spanishTexts = 0;
    for (int id = 0; id <= kLastId; ++id) {
        const bool inSpanish = !TextOf(id, kSpanish).empty();
        spanishTexts += inSpanish ? 1 : 0;
        for (int language = kEnglish; language <= kFrench; ++language) {
            EXPECT_EQ(!TextOf(id, language).empty(), inSpanish) << "text " << id << ", language " << language;
        }
    }
    EXPECT_GT(spanishTexts, 400);
}

TEST(StringTables, TextsThatOnceHadGapsArePresentEverywhere)
{
    // Classification headings, electrical-line texts and the lines button.
    for (int id : {110, 1037, 1050, 1065, 2001, 2201, 2323, 2412}) {
        for (int language = kSpanish; language <= kFrench; ++language) {
            EXPECT_FALSE(TextOf(id, language).empty()) << "text " << id << ", language " << language;
        }
    }
}

TEST(StringTables, FilesAreWellFormedAndSortedById)
{
    const std::regex entry(R"((\d{1,4})\t(.+))");
    for (const char* name : {"es", "en", "ca", "fr"}) {
        const auto path =
            std::filesystem::path(NORVAK_SOURCE_DIR) / "resources" / "lang" / (std::string(name) + ".txt");
        std::istringstream lines(readFile(path));
        ASSERT_TRUE(lines.str().size() > 0) << path;
        int previous = -1;
        int number = 0;
        for (std::string line; std::getline(lines, line);) {
            ++number;
            if (line.empty() || line.front() == '#')
                continue;
            std::smatch match;
            ASSERT_TRUE(std::regex_match(line, match, entry)) << path << ":" << number << ": " << line;
            const int id = std::stoi(match[1]);
            EXPECT_GT(id, previous) << path << ":" << number << " is out of order or repeated";
            previous = id;
        }
    }
}

TEST(StringTables, CodeUsesOnlyIdsTheSpanishTableHolds)
{
    const std::regex use(R"(TextOf\s*\(\s*(\d+))");
    std::vector<std::string> missing;
    for (const auto& file :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(NORVAK_SOURCE_DIR) / "src")) {
        const auto extension = file.path().extension();
        if (!file.is_regular_file() || (extension != ".cpp" && extension != ".h"))
            continue;
        const std::string text = readFile(file.path());
        for (std::sregex_iterator it(text.begin(), text.end(), use), end; it != end; ++it) {
            const int id = std::stoi((*it)[1]);
            if (TextOf(id, kSpanish).empty())
                missing.push_back(file.path().string() + ": TextOf(" + std::to_string(id) + ")");
        }
    }
    EXPECT_TRUE(missing.empty()) << [&] {
        std::string list;
        for (const auto& m : missing)
            list += m + "\n";
        return list;
    }();
}
