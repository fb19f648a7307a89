# Helpers shared by the src/ folders.

# sh_glob_sources(<var> <dir>): every .cpp below <dir>, re-globbed at build time.
function(sh_glob_sources var dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  list(SORT sources)
  set(${var} ${sources} PARENT_SCOPE)
endfunction()

# sh_add_game_sources(): adds every .cpp of the calling folder to the game library sh_game.
function(sh_add_game_sources)
  sh_glob_sources(sources "${CMAKE_CURRENT_SOURCE_DIR}")
  target_sources(sh_game PRIVATE ${sources})
endfunction()
