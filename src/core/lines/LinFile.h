// The circuit file "*.lin": a sectioned settings file with the section "General"
// (parameters, element and branch counts), one section "Ramal<b>" per branch
// (circuit name, NTramos, T0 ...) and one section "Ramal<b>-Tramo<j>" per branch
// position holding the element at that position. The element table is not written
// on its own: the file holds exactly the elements covered by the branch table.
//
// Reals are written with "." and read with either separator. A file is never
// trusted: one whose indexes, counts or parent and child links do not describe a
// circuit is refused with a message naming the section and key, and the circuit
// is left empty.
#pragma once

#include "core/lines/Linaux.h"

#include <string>
#include <string_view>

namespace norvak {

class IniFile;

class LinFile
{
public:
    // Rebuilds the branch table, so that every attached element is written, and
    // replaces `path` atomically (asking before overwriting is the caller's part).
    // A pending element, attached to nothing, is not written.
    static bool write(Linaux& circuit, const std::string& path, std::string* message = nullptr);

    // Reads `path` into `circuit`, then rebuilds its branches and powers.
    static bool read(Linaux& circuit, const std::string& path, std::string* message = nullptr);
    // The same for file bytes already in memory; `fileName` goes into messages.
    static bool parse(Linaux& circuit, std::string_view bytes, const std::string& fileName,
                      std::string* message = nullptr);

private:
    struct Place
    {
        std::string section;
        std::string key;
        int reason = 0; // text id of the fault when it is more than a wrong value
    };
    // Fills `c` from the document; the place of the first fault, or an empty section.
    static Place fill(Linaux& c, const IniFile& ini);
    static Place readElement(Linaux& c, const IniFile& ini, const std::string& section, int index);
    static Place checkTree(const Linaux& c, const std::vector<std::string>& readFrom);
};

} // namespace norvak
