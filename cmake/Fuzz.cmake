# One libFuzzer program per file under tests/fuzz/: tests/fuzz/dxf.cpp -> fuzz_dxf, with
# its seeds in tests/fuzz/seeds/<name>/ when it has any. Built only with -DNORVAK_FUZZ=ON
# and clang (see ./fuzz); ./test does not build them. `fuzz_targets` builds them all.
file(GLOB NORVAK_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*.cpp)
add_custom_target(fuzz_targets)
foreach(src ${NORVAK_FUZZ_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  add_executable(fuzz_${name} ${src})
  target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(fuzz_${name} PRIVATE norvak_core)
  target_compile_definitions(fuzz_${name} PRIVATE NORVAK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_dependencies(fuzz_targets fuzz_${name})
endforeach()
