# The icons, pictures and help pages of the desktop application, compiled into
# norvak_gui (AUTORCC). The resources are initialised explicitly by the code that
# uses them (gui/app/Resources.h), so that linking the static library keeps them.
target_sources(norvak_gui PRIVATE
  ${CMAKE_SOURCE_DIR}/resources/icons/icons.qrc
  ${CMAKE_SOURCE_DIR}/resources/help/help.qrc)

# The shell tests read study files, which needs the luminaire catalogue the build lays
# beside the programs; the results tests also compare with norvak-calc. The test
# targets are defined after this file.
function(norvak_catalogue_before_gui_tests)
  foreach(test test_gui_app test_gui_results test_gui_reports)
    if(TARGET ${test} AND TARGET norvak_catalogue)
      add_dependencies(${test} norvak_catalogue)
    endif()
  endforeach()
  foreach(test test_gui_results test_gui_reports)
    if(TARGET ${test})
      add_dependencies(${test} norvak-calc)
    endif()
  endforeach()
  # The line tests run norvak-lines as a user does.
  if(TARGET test_gui_lines)
    add_dependencies(test_gui_lines norvak-lines)
  endif()
endfunction()
cmake_language(DEFER CALL norvak_catalogue_before_gui_tests)
