# Build-time tools: the catalogue import tool paints its pictures with Qt, and the
# product's own luminaire catalogue is built with it from the sources in
# tools/catalogue into <build>/bin/FOTOM.
find_package(Qt6 REQUIRED COMPONENTS Gui)
# The pictures are drawn by the same unit the import dialog uses.
target_sources(norvak-catalog PRIVATE ${CMAKE_SOURCE_DIR}/src/gui/photometry/CataloguePictures.cpp)
target_link_libraries(norvak-catalog PRIVATE Qt6::Gui)

file(GLOB NORVAK_CATALOGUE_DEFINITIONS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/catalogue/*.ini)
file(GLOB NORVAK_CATALOGUE_PHOTOMETRY CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/tools/catalogue/photometry/*.ldt ${CMAKE_SOURCE_DIR}/tools/catalogue/photometry/*.ies)
set(NORVAK_CATALOGUE_STAMP ${CMAKE_BINARY_DIR}/norvak_catalogue.stamp)
add_custom_command(
  OUTPUT ${NORVAK_CATALOGUE_STAMP}
  # Leak reports of the font and platform libraries must not fail a sanitised build.
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:norvak-catalog> --replace --fotom ${CMAKE_BINARY_DIR}/bin/FOTOM
          ${NORVAK_CATALOGUE_DEFINITIONS}
  COMMAND ${CMAKE_COMMAND} -E touch ${NORVAK_CATALOGUE_STAMP}
  DEPENDS norvak-catalog ${NORVAK_CATALOGUE_DEFINITIONS} ${NORVAK_CATALOGUE_PHOTOMETRY}
  COMMENT "Building the luminaire catalogue"
  VERBATIM)
add_custom_target(norvak_catalogue ALL DEPENDS ${NORVAK_CATALOGUE_STAMP})

# The photometry tests also check the catalogue the build lays beside the program; the
# test targets are defined after this file, hence the deferred call.
function(norvak_catalogue_before_tests)
  foreach(test test_core_photometry test_gui_photometry)
    if(TARGET ${test})
      add_dependencies(${test} norvak_catalogue)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER CALL norvak_catalogue_before_tests)
