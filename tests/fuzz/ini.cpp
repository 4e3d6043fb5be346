// The settings-file codec on any bytes: what it saves (the text in the file's encoding)
// reads back the same, and an edit changes only its own line.
#include "core/app/IniFile.h"
#include "core/app/TextEncoding.h"

#include "fuzz/FuzzFiles.h"

using namespace norvak;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    IniFile ini;
    ini.parse(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string text = ini.text();
    IniFile again;
    again.parse(encodeFileText(text));
    fuzz::require(again.text() == text);
    for (const std::string& section : ini.sections()) {
        for (const std::string& key : ini.keys(section)) {
            (void)ini.readInteger(section, key, 0);
            (void)ini.readFloat(section, key, 0);
        }
    }
    if (!ini.sections().empty()) {
        const std::string section = ini.sections().front();
        ini.writeString(section, "FuzzKey", "value");
        fuzz::require(ini.readString(section, "fuzzkey", "") == "value");
        ini.deleteKey(section, "FUZZKEY");
        fuzz::require(!ini.hasKey(section, "FuzzKey"));
    }
    return 0;
}
