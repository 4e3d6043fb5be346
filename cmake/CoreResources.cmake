# The string tables of the four interface languages, built into norvak_core_app.
foreach(lang es en ca fr)
  norvak_embed(norvak_core_app norvak_lang_${lang} ${CMAKE_SOURCE_DIR}/resources/lang/${lang}.txt)
endforeach()
