// The pictures of an imported luminaire, rendered as JPEG files: a photograph-like
// illustration, a dimensioned scheme and the polar diagram. Shared by the import tool
// and the import dialog so both make the same pictures. Needs a QGuiApplication (the
// offscreen platform serves).
#pragma once

#include "core/photometry/CatalogueImport.h"

#include <string>

namespace norvak {

// Illustration of the luminaire after its FORMA (vial, farol, proyector, disco),
// lit in the colour of its lamp.
std::string renderPhoto(const ImportedLuminaire& luminaire);

// Front and top views with the dimensions DIMX, DIMY and DIMZ in millimetres.
std::string renderScheme(const ImportedLuminaire& luminaire);

// The C0-C180 and C90-C270 curves in cd/klm on a labelled polar grid, γ = 0 pointing
// down: of the file's whole distribution when `whole`, else of the .TAB's angles.
std::string renderPolarDiagram(const ImportedLuminaire& luminaire, bool whole);

// Adds the three pictures of every luminaire of `plan` to the files it writes: FOTO
// (the polar diagram again for a luminaire of FORMA "polar", which has no picture),
// ESQUEMA, and the polar diagram under MATRIZ ".jpg" and CODIGO ".jpg". The diagram
// draws what the calculation uses: the whole distribution when `whole` (the plan
// writes its companion file), else the .TAB's angles.
void addCataloguePictures(CatalogueImportPlan& plan, bool whole);

} // namespace norvak
