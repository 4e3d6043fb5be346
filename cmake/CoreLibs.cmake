# The engine is one static library per subsystem folder of src/core, so that a test of
# one subsystem builds only what it needs. Each line below names a subsystem and the
# subsystems it uses; static libraries may use each other in a cycle.
set(NORVAK_CORE_DEPS
  "app:"
  "model:app photometry"
  "photometry:app model"
  "calc:app model photometry dialogs"
  "requirements:app model"
  "dialogs:app model photometry requirements calc"
  "project:app model photometry requirements dialogs calc dxf"
  "view:app model"
  "dxf:app model"
  "lines:app"
  "reports:app model photometry results"
  "results:app model requirements"
)

set(NORVAK_CORE_LIBS "")
foreach(entry ${NORVAK_CORE_DEPS})
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 sub)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/core/${sub}/*.cpp)
  if(NOT sources)
    # A subsystem without code yet still exists as a target, so dependants link.
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(norvak_core_${sub} STATIC ${sources})
  target_include_directories(norvak_core_${sub} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(norvak_core_${sub} PUBLIC fmt::fmt SQLite::SQLite3 Threads::Threads)
  list(APPEND NORVAK_CORE_LIBS norvak_core_${sub})
endforeach()
foreach(entry ${NORVAK_CORE_DEPS})
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 sub)
  list(LENGTH parts n)
  if(n GREATER 1)
    list(GET parts 1 deps)
    string(REPLACE " " ";" deps "${deps}")
    foreach(dep ${deps})
      target_link_libraries(norvak_core_${sub} PUBLIC norvak_core_${dep})
    endforeach()
  endif()
endforeach()
set_property(TARGET norvak_core_photometry norvak_core_model APPEND PROPERTY LINK_INTERFACE_MULTIPLICITY 3)
# The calculation's loops over points run four points at a time only when sqrt need not
# set errno and no floating-point trap has to be kept; neither changes a computed value.
target_compile_options(norvak_core_calc PRIVATE -fno-math-errno -fno-trapping-math)

# Everything at once, for the programs.
add_library(norvak_core INTERFACE)
target_link_libraries(norvak_core INTERFACE ${NORVAK_CORE_LIBS})
