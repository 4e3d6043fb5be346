# norvak_embed(TARGET SYMBOL FILE): compiles FILE into TARGET as a byte array
# reachable through `extern const unsigned char SYMBOL[]; extern const unsigned long SYMBOL_size;`.
# The .incbin directive keeps large resources out of the compiler's parser. The size
# counts the file's bytes only, not the terminating NUL nor the alignment padding.
function(norvak_embed target symbol file)
  set(out ${CMAKE_BINARY_DIR}/embed/${symbol}.S)
  file(WRITE ${out}.in
"    .section .rodata
    .global @SYMBOL@
    .global @SYMBOL@_size
    .balign 16
@SYMBOL@:
    .incbin \"@FILE@\"
@SYMBOL@_end:
    .byte 0
    .balign 8
@SYMBOL@_size:
    .quad @SYMBOL@_end - @SYMBOL@
    .section .note.GNU-stack,\"\",@progbits
")
  set(SYMBOL ${symbol})
  set(FILE ${file})
  configure_file(${out}.in ${out} @ONLY)
  set_source_files_properties(${out} PROPERTIES OBJECT_DEPENDS ${file})
  target_sources(${target} PRIVATE ${out})
endfunction()
