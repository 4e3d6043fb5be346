// Builds circuits the way the line editor does: begin, enter, commit, attach.
#pragma once

#include "core/lines/Linaux.h"

#include <gtest/gtest.h>
#include <string>

namespace norvak::test {

// Appends an element and hangs it from the far end of `parent` (ignored for the
// first element, which hangs from the cabinet). Returns its index.
inline int addElement(Linaux& c, Linaux::Kind kind, int parent, double longitud = 10, double potencia = 100,
                      double seccion = 6, int dir = kDirRight)
{
    std::string message;
    EXPECT_TRUE(c.beginElement(kind, &message)) << message;
    const int n = c.NT();
    c.updateElement(n, longitud, potencia, seccion, dir);
    c.commitElement();
    if (n > 0) {
        EXPECT_TRUE(c.attachPending(parent, &message)) << message;
    }
    return n;
}

inline int addPoint(Linaux& c, int parent, double longitud = 10, double potencia = 100, double seccion = 6,
                    int dir = kDirRight)
{
    return addElement(c, Linaux::Kind::Section, parent, longitud, potencia, seccion, dir);
}

inline int addBox(Linaux& c, int parent, double longitud = 10, double seccion = 6, int dir = kDirRight)
{
    return addElement(c, Linaux::Kind::Box, parent, longitud, 0, seccion, dir);
}

} // namespace norvak::test
