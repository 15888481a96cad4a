# The 1,760 level files (animal/hard_copy_N.json, translation/modeling_N.txt), generated from a fixed
# seed by tools/gen_levels. One stamp file stands for all of them.
set(out ${TILECORE_ASSET_DIR}/levels.stamp)
add_custom_command(OUTPUT ${out}
  COMMAND gen_levels ${TILECORE_ASSET_DIR} ${out}
  DEPENDS gen_levels COMMENT "level files" VERBATIM)
list(APPEND ASSET_OUTPUTS ${out})
