# Text tables (texts/NAME.tsv -> one_to_one/NAME.csv) and the name table (names.tsv ->
# one_to_one/names.bin), packed from source by tools/pack_texts and tools/pack_names.
file(GLOB TEXT_TABLE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/texts/*.tsv)
foreach(src ${TEXT_TABLE_SOURCES})
  get_filename_component(name ${src} NAME_WLE)
  set(out ${TILECORE_ASSET_DIR}/one_to_one/${name}.csv)
  # The main table always holds all of its rows; event tables end at their last id.
  set(rows)
  if(name STREQUAL "exciting")
    set(rows --rows 620)
  endif()
  add_custom_command(OUTPUT ${out}
    COMMAND pack_texts ${rows} ${src} ${out}
    DEPENDS pack_texts ${src} COMMENT "text table ${name}" VERBATIM)
  list(APPEND ASSET_OUTPUTS ${out})
endforeach()

# A glob rather than a plain existence test, so the build notices when names.tsv appears.
file(GLOB NAME_TABLE_SOURCE CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/names.tsv)
if(NAME_TABLE_SOURCE AND EXISTS ${NAME_TABLE_SOURCE})
  set(out ${TILECORE_ASSET_DIR}/one_to_one/names.bin)
  add_custom_command(OUTPUT ${out}
    COMMAND pack_names ${NAME_TABLE_SOURCE} ${out}
    DEPENDS pack_names ${NAME_TABLE_SOURCE} COMMENT "name table" VERBATIM)
  list(APPEND ASSET_OUTPUTS ${out})
endif()
