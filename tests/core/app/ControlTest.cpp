#include "core/app/Control.h"

#include <gtest/gtest.h>

#include <thread>

using namespace norvak;

namespace {

// Restores the interface language a test changed.
class InterfaceLanguageGuard
{
public:
    InterfaceLanguageGuard() : saved_(InterfaceLanguage()) {}
    ~InterfaceLanguageGuard() { SetInterfaceLanguage(saved_); }

private:
    int saved_;
};

} // namespace

TEST(TextOf, FollowsTheInterfaceLanguage)
{
    InterfaceLanguageGuard guard;
    struct Case
    {
        int language;
        const char* ok;
        const char* cancel;
    } cases[] = {{kSpanish, "Aceptar", "Cancelar"},
                 {kEnglish, "OK", "Cancel"},
                 {kCatalan, "Acceptar", "Cancel·lar"},
                 {kFrench, "Accepter", "Annuler"}};
    for (const auto& c : cases) {
        SetInterfaceLanguage(c.language);
        EXPECT_EQ(InterfaceLanguage(), c.language);
        EXPECT_EQ(TextOf(95), c.ok) << c.language;
        EXPECT_EQ(TextOf(96), c.cancel) << c.language;
        EXPECT_EQ(TextOf(95), TextOf(95, c.language));
        EXPECT_EQ(TextOf(LanguageBase(c.language) + 95, kSpanish), c.ok) << "a full resource id";
    }
}

TEST(TextOf, MissingTextsAndBadLanguagesGiveTheEmptyText)
{
    InterfaceLanguageGuard guard;
    EXPECT_EQ(TextOf(9999, kSpanish), "");
    EXPECT_EQ(TextOf(-1, kSpanish), "");
    EXPECT_EQ(TextOf(95, 0), "");
    EXPECT_EQ(TextOf(95, 5), "");
    EXPECT_EQ(TextOf(95, 1 << 30), "");
    EXPECT_EQ(TextOf(50095, kSpanish), "");

    SetInterfaceLanguage(kFrench);
    SetInterfaceLanguage(7); // ignored
    EXPECT_EQ(InterfaceLanguage(), kFrench);
}

TEST(TextOf, ProductWordAndLineBreaks)
{
    for (int language = kSpanish; language <= kFrench; ++language) {
        EXPECT_EQ(TextOf(100, language), "NORVAK");
    }
    EXPECT_EQ(TextOf(1014, kSpanish), "Los datos de la zona se perderán.\n¿Desea desactivarla?");
}

TEST(TextOf, ReadingTheLanguageFromOtherThreadsIsSafe)
{
    InterfaceLanguageGuard guard;
    std::thread reader([] {
        for (int i = 0; i < 2000; ++i) {
            const std::string text = TextOf(95);
            EXPECT_FALSE(text.empty());
        }
    });
    for (int i = 0; i < 2000; ++i) {
        SetInterfaceLanguage(1 + i % 4);
    }
    reader.join();
}

TEST(HelpFileFor, OneHelpPerLanguage)
{
    EXPECT_EQ(HelpFileFor(kSpanish), "NORVAK-es");
    EXPECT_EQ(HelpFileFor(kEnglish), "NORVAK-en");
    EXPECT_EQ(HelpFileFor(kCatalan), "NORVAK-cat");
    EXPECT_EQ(HelpFileFor(kFrench), "NORVAK-fr");
    EXPECT_EQ(HelpFileFor(9), "NORVAK-es");
}

TEST(FormatText, PlacesTheArgumentsWhereTheLanguageWantsThem)
{
    InterfaceLanguageGuard guard;
    SetInterfaceLanguage(kSpanish);
    EXPECT_EQ(FormatText(5000, {"357", "algo"}), "Línea 357: algo");
    SetInterfaceLanguage(kFrench);
    EXPECT_EQ(FormatText(5000, {"357", "quelque chose"}), "Ligne 357 : quelque chose");
    // A missing argument leaves its placeholder; an argument holding "%2" is not read again.
    EXPECT_EQ(FormatText(5000, {"%2"}), "Ligne %2 : %2");
}
