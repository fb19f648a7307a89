# Helpers shared by the src/ folders.

# The five game subsystems. Their rules call each other in both directions, so each one that has
# code links to all the others; CMake repeats the cycle on the link line.
set(SH_GAME_LIBRARIES sh_board sh_player sh_enemies sh_world sh_services)

# sh_add_library(<name> [SOURCES ...]): a static library, or an INTERFACE library while the folder
# has no .cpp yet, so that a folder still being written configures.
function(sh_add_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES")
  if(arg_SOURCES)
    add_library(${name} STATIC ${arg_SOURCES})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
  endif()
endfunction()

# sh_link_public(<name> <libs>...): PUBLIC for a static library, INTERFACE for a header-only one.
function(sh_link_public name)
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# sh_glob_sources(<var> <dir>): every .cpp below <dir>, re-globbed at build time.
function(sh_glob_sources var dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  list(SORT sources)
  set(${var} ${sources} PARENT_SCOPE)
endfunction()

# sh_add_game_library(<name>): the library of the calling src/ folder, one of SH_GAME_LIBRARIES.
function(sh_add_game_library name)
  sh_glob_sources(sources "${CMAKE_CURRENT_SOURCE_DIR}")
  sh_add_library(${name} SOURCES ${sources})
  sh_link_public(${name} sh_platform)
  if(sources)
    set(others ${SH_GAME_LIBRARIES})
    list(REMOVE_ITEM others ${name})
    target_link_libraries(${name} PUBLIC ${others})
    set_target_properties(${name} PROPERTIES LINK_INTERFACE_MULTIPLICITY 3)
    set_property(GLOBAL APPEND PROPERTY SH_STATIC_GAME_LIBRARIES ${name})
  endif()
endfunction()
