# One benchmark executable per .cpp file under benchmarks/: benchmarks/calc.cpp -> bench_calc.
find_package(benchmark REQUIRED)
file(GLOB NORVAK_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/benchmarks/*.cpp)
foreach(src ${NORVAK_BENCH_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  add_executable(bench_${name} ${src})
  target_include_directories(bench_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/benchmarks)
  target_link_libraries(bench_${name} PRIVATE norvak_core benchmark::benchmark)
  target_compile_definitions(bench_${name} PRIVATE NORVAK_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
endforeach()

# Benchmarks of drawing, one per .cpp file under benchmarks/gui/: benchmarks/gui/dxf.cpp
# -> bench_gui_dxf. They paint through Qt, offscreen.
if(NORVAK_GUI)
  file(GLOB NORVAK_GUI_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/benchmarks/gui/*.cpp)
  foreach(src ${NORVAK_GUI_BENCH_SOURCES})
    get_filename_component(name ${src} NAME_WE)
    add_executable(bench_gui_${name} ${src})
    target_link_libraries(bench_gui_${name} PRIVATE norvak_gui benchmark::benchmark)
  endforeach()
endif()
