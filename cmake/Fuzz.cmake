# One libFuzzer program per file under tests/fuzz/: tests/fuzz/dxf.cpp -> fuzz_dxf.
# Built only with -DNORVAK_FUZZ=ON and clang (see ./fuzz); ./test does not build them.
file(GLOB NORVAK_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*.cpp)
foreach(src ${NORVAK_FUZZ_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  add_executable(fuzz_${name} ${src})
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(fuzz_${name} PRIVATE norvak_core)
endforeach()
