#include "gui/app/Fonts.h"

#include <array>
#include <utility>

namespace norvak::gui {

namespace {

constexpr std::array<std::pair<const char*, const char*>, 3> kFamilies{{
    {"MS Sans Serif", "DejaVu Sans"},
    {"Verdana", "DejaVu Sans"},
    {"Arial", "Liberation Sans"},
}};

} // namespace

QString InstalledFamily(const QString& family)
{
    for (const auto& [named, installed] : kFamilies) {
        if (family.compare(QLatin1String(named), Qt::CaseInsensitive) == 0) {
            return QString::fromLatin1(installed);
        }
    }
    return family;
}

void InstallFontSubstitutes()
{
    for (const auto& [named, installed] : kFamilies) {
        QFont::insertSubstitution(QString::fromLatin1(named), QString::fromLatin1(installed));
    }
}

QFont NamedFont(const QString& family, int points, bool bold)
{
    QFont font(InstalledFamily(family), points);
    font.setBold(bold);
    return font;
}

} // namespace norvak::gui
