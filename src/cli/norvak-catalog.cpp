// norvak-catalog: adds luminaires to the luminaire catalogue from definition files
// and the EULUMDAT or IES files they name. Writes the photometric tables, the eight
// table files of the four languages, the pictures and the descriptions; a malformed
// input changes nothing. See core/photometry/CatalogueImport.h for the definitions.
#include "core/app/StandardOutput.h"
#include "core/photometry/CatalogueImport.h"
#include "gui/photometry/CataloguePictures.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const char* const kUsage = "usage: norvak-catalog [options] DEFINITIONS.ini...\n"
                           "  --fotom DIR          catalogue root; tables go to DIR/Matrices, pictures to\n"
                           "                       DIR/Imagenes, descriptions to DIR/Descripciones\n"
                           "                       (default: FOTOM beside this program)\n"
                           "  --matrices DIR       luminaires directory (tables and catalogue files)\n"
                           "  --images DIR         photos directory\n"
                           "  --descriptions DIR   descriptions directory\n"
                           "  --replace            the catalogue then holds only these definitions\n"
                           "  --tab-only           write only the .TAB tables, without the companion files\n"
                           "                       holding each file's whole distribution\n";

int fail(const std::string& message)
{
    std::fprintf(stderr, "norvak-catalog: %s\n", message.c_str());
    return 1;
}

} // namespace

namespace {

int run(int argc, char** argv)
{
    using namespace norvak;
    std::string fotom;
    std::string matrices;
    std::string images;
    std::string descriptions;
    bool replace = false;
    CatalogueImportOptions options;
    std::vector<std::string> definitions;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string* target = arg == "--fotom"          ? &fotom
                              : arg == "--matrices"     ? &matrices
                              : arg == "--images"       ? &images
                              : arg == "--descriptions" ? &descriptions
                                                        : nullptr;
        if (target) {
            if (++i == argc) {
                return fail(arg + " needs a directory\n" + kUsage);
            }
            *target = argv[i];
        } else if (arg == "--replace") {
            replace = true;
        } else if (arg == "--tab-only") {
            options.tabOnly = true;
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg.starts_with("--")) {
            return fail("unknown option " + arg + "\n" + kUsage);
        } else {
            definitions.push_back(arg);
        }
    }
    if (definitions.empty()) {
        return fail(std::string("no definition file given\n") + kUsage);
    }

    if (fotom.empty()) {
        std::error_code ec;
        auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec) {
            program = std::filesystem::absolute(argv[0]);
        }
        fotom = (program.parent_path() / "FOTOM").string();
    }
    const auto under = [&](const std::string& given, const char* sub) {
        return given.empty() ? (std::filesystem::path(fotom) / sub).string() : given;
    };
    const CatalogueDirectories dirs{under(matrices, "Matrices"), under(images, "Imagenes"),
                                    under(descriptions, "Descripciones")};

    CatalogueImportPlan plan;
    std::string error;
    if (!planCatalogueImport(definitions, plan, error, options)) {
        return fail(error);
    }

    // Pictures are painted with Qt's fonts and image writers, without a display.
    if (!std::getenv("QT_QPA_PLATFORM")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    // The diagram draws what the calculation uses: the whole distribution unless only
    // the .TAB is written.
    addCataloguePictures(plan, !options.tabOnly);
    // Replacing the catalogue with nothing is never what was meant.
    if (replace && plan.update.luminaires[0].empty()) {
        return fail("--replace with no luminaire defined would empty the catalogue; nothing was written");
    }
    plan.update.replaceAll = replace;
    if (!applyCatalogueImport(plan, dirs, error)) {
        return fail(error);
    }
    std::printf("norvak-catalog: %zu luminaires and %zu lamps written to %s\n",
                plan.update.luminaires[0].size(), plan.update.lamps[0].size(), dirs.matrices.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // What was printed must have reached its destination, or the run failed.
    return norvak::finishStandardOutput("norvak-catalog", run(argc, argv));
}
