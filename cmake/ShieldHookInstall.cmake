# Install layout, the build tree's asset link and packaging. Included after every target exists.
# Three components, one package each: shieldhook (the game and the simulator), shieldhook-data
# (the assets, the same on every architecture) and shieldhook-server.
include(GNUInstallDirs)

set(SH_APP_ID org.shieldhook.ShieldHook)
set(SH_DATA_DEST "${CMAKE_INSTALL_DATADIR}/shieldhook")
# Games go to games/, as Debian's policy has it; -DSH_INSTALL_GAMESDIR=bin for a prefix whose
# games/ is not on PATH (~/.local).
set(SH_INSTALL_GAMESDIR games CACHE STRING "Folder below the prefix for the game's executables")
set(SH_CONTACT "Shield & Hook developers <developers@shieldhook.example.org>")

# The game looks for <executable folder>/../share/shieldhook; in the build tree that is a link to
# the source's assets/, so edits show without a rebuild.
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/share")
file(CREATE_LINK "${PROJECT_SOURCE_DIR}/assets" "${CMAKE_BINARY_DIR}/share/shieldhook" SYMBOLIC)

install(TARGETS shieldhook-sim RUNTIME DESTINATION "${SH_INSTALL_GAMESDIR}" COMPONENT shieldhook)
install(DIRECTORY "${PROJECT_SOURCE_DIR}/assets/" DESTINATION "${SH_DATA_DEST}"
        COMPONENT shieldhook-data PATTERN "README.md" EXCLUDE)

# The game and what a desktop shows of it; a server-only build (SH_GAME off) has none of them.
if(TARGET shieldhook)
  install(TARGETS shieldhook RUNTIME DESTINATION "${SH_INSTALL_GAMESDIR}" COMPONENT shieldhook)
  # Desktop icon: the hero icon art, rendered to the usual sizes at build time.
  set(SH_ICON_SVG "${PROJECT_SOURCE_DIR}/assets/sprites/iconHero.svg")
  set(SH_ICON_PNGS)
  foreach(size 16 24 32 48 64 128 256 512)
    set(png "${CMAKE_BINARY_DIR}/icons/${size}x${size}/shieldhook.png")
    add_custom_command(
      OUTPUT "${png}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/icons/${size}x${size}"
      COMMAND shieldhook-icon "${SH_ICON_SVG}" ${size} "${png}"
      DEPENDS shieldhook-icon "${SH_ICON_SVG}"
      COMMENT "Rendering the ${size}x${size} icon"
      VERBATIM)
    list(APPEND SH_ICON_PNGS "${png}")
    install(FILES "${png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
            COMPONENT shieldhook)
  endforeach()
  add_custom_target(shieldhook-icons ALL DEPENDS ${SH_ICON_PNGS})
  install(FILES "${SH_ICON_SVG}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
          RENAME shieldhook.svg COMPONENT shieldhook)

  install(FILES "${PROJECT_SOURCE_DIR}/packaging/${SH_APP_ID}.desktop"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/applications" COMPONENT shieldhook)
  install(FILES "${PROJECT_SOURCE_DIR}/packaging/${SH_APP_ID}.metainfo.xml"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo" COMPONENT shieldhook)
endif()

# Manual pages, with the version filled in, compressed as man and lintian expect them.
set(SH_MAN_PAGES shieldhook-sim.6)
if(TARGET shieldhook)
  list(APPEND SH_MAN_PAGES shieldhook.6)
endif()
if(TARGET shieldhook-server)
  list(APPEND SH_MAN_PAGES shieldhook-server.8)
endif()
set(SH_MAN_GZ)
foreach(page ${SH_MAN_PAGES})
  configure_file("${PROJECT_SOURCE_DIR}/docs/man/${page}" "${CMAKE_BINARY_DIR}/man/${page}" @ONLY)
  add_custom_command(
    OUTPUT "${CMAKE_BINARY_DIR}/man/${page}.gz"
    COMMAND gzip -9nf -k "${CMAKE_BINARY_DIR}/man/${page}"
    DEPENDS "${CMAKE_BINARY_DIR}/man/${page}"
    VERBATIM)
  list(APPEND SH_MAN_GZ "${CMAKE_BINARY_DIR}/man/${page}.gz")
endforeach()
# The Debian changelog each package's documentation carries (CHANGELOG.md has the details).
add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/doc/changelog.gz"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/doc"
  COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" "${PROJECT_SOURCE_DIR}/packaging/changelog"
          "${CMAKE_BINARY_DIR}/doc/changelog.gz"
  DEPENDS "${PROJECT_SOURCE_DIR}/packaging/changelog"
  VERBATIM)
add_custom_target(shieldhook-docs ALL DEPENDS ${SH_MAN_GZ} "${CMAKE_BINARY_DIR}/doc/changelog.gz")
install(FILES "${CMAKE_BINARY_DIR}/man/shieldhook-sim.6.gz"
        DESTINATION "${CMAKE_INSTALL_MANDIR}/man6" COMPONENT shieldhook)
if(TARGET shieldhook)
  install(FILES "${CMAKE_BINARY_DIR}/man/shieldhook.6.gz"
          DESTINATION "${CMAKE_INSTALL_MANDIR}/man6" COMPONENT shieldhook)
endif()

# sh_install_docs(<component> [files...]): the copyright, the changelog and the given files in
# the component's own documentation folder.
function(sh_install_docs component)
  install(FILES "${PROJECT_SOURCE_DIR}/packaging/copyright" "${CMAKE_BINARY_DIR}/doc/changelog.gz"
                ${ARGN}
          DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/${component}" COMPONENT ${component})
endfunction()
# The licence is in the copyright file.
sh_install_docs(shieldhook "${PROJECT_SOURCE_DIR}/README.md" "${PROJECT_SOURCE_DIR}/CHANGELOG.md")
sh_install_docs(shieldhook-data)

if(TARGET shieldhook-server)
  install(TARGETS shieldhook-server RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
          COMPONENT shieldhook-server)
  install(DIRECTORY "${PROJECT_SOURCE_DIR}/server/web/"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/shieldhook-server/web" COMPONENT shieldhook-server)
  install(FILES "${CMAKE_BINARY_DIR}/man/shieldhook-server.8.gz"
          DESTINATION "${CMAKE_INSTALL_MANDIR}/man8" COMPONENT shieldhook-server)
  sh_install_docs(shieldhook-server "${PROJECT_SOURCE_DIR}/server/README.md")
  # The unit names the server where this install puts it: the prefix is known only when
  # installing (cpack installs into /usr, cmake --install wherever --prefix says).
  set(SH_UNIT_SOURCE "${PROJECT_SOURCE_DIR}/server/shieldhook-server.service")
  install(CODE "
    set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
    file(READ \"${SH_UNIT_SOURCE}\" unit)
    string(REGEX REPLACE \"ExecStart=[^ \\n]*/shieldhook-server\"
           \"ExecStart=\${prefix}/${CMAKE_INSTALL_BINDIR}/shieldhook-server\" unit \"\${unit}\")
    file(WRITE \"${CMAKE_BINARY_DIR}/shieldhook-server.service\" \"\${unit}\")
    file(INSTALL \"${CMAKE_BINARY_DIR}/shieldhook-server.service\"
         DESTINATION \"\${prefix}/lib/systemd/system\"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)"
    COMPONENT shieldhook-server)
endif()

# Packages: cpack -G DEB or -G TGZ in the build folder, one per component.
set(CPACK_PACKAGE_NAME shieldhook)
set(CPACK_PACKAGE_VENDOR "Shield & Hook developers")
set(CPACK_PACKAGE_CONTACT "${SH_CONTACT}")
# CPack's own default: only then does each package's description keep its own first line as
# its synopsis instead of getting this one in front.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://shieldhook.example.org/")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL shieldhook shieldhook-data)
if(TARGET shieldhook-server)
  list(APPEND CPACK_COMPONENTS_ALL shieldhook-server)
endif()
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SH_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

set(CPACK_DEBIAN_SHIELDHOOK_PACKAGE_NAME shieldhook)
set(CPACK_DEBIAN_SHIELDHOOK_PACKAGE_SECTION games)
# The texts in Chinese and Japanese need a font with their script.
set(CPACK_DEBIAN_SHIELDHOOK_PACKAGE_DEPENDS
    "shieldhook-data (= ${PROJECT_VERSION}), fonts-dejavu-core, fonts-droid-fallback")
set(CPACK_DEBIAN_SHIELDHOOK_DESCRIPTION
    "Turn-based tactics on a 10x10 board: one hero with a shield and a hook
Guide one hero over a ten by ten board, depth after depth. Each turn the hero
does one thing: leap, bash with the shield, throw it, dash, or throw the hook
to pull enemies in. Eleven kinds of enemy answer, each in its own way. Shove
them into lava and onto spiked walls, chain kills, and reach the exit.
.
Modes: normal, expert, a daily challenge with the same boards for every
player, and an odyssey campaign of numbered days. The package holds the game
and shieldhook-sim, the same rules without a window for bots and replays.")

set(CPACK_DEBIAN_SHIELDHOOK-DATA_PACKAGE_NAME shieldhook-data)
set(CPACK_DEBIAN_SHIELDHOOK-DATA_PACKAGE_SECTION games)
set(CPACK_DEBIAN_SHIELDHOOK-DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_SHIELDHOOK-DATA_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_SHIELDHOOK-DATA_DESCRIPTION
    "Turn-based tactics with a shield and a hook - data
The art, animation clips, sound recipes and texts in seven languages of
Shield & Hook, a turn-based tactics game on a ten by ten board. They are the
same on every architecture; the game itself is in the package shieldhook.")

set(CPACK_DEBIAN_SHIELDHOOK-SERVER_PACKAGE_NAME shieldhook-server)
set(CPACK_DEBIAN_SHIELDHOOK-SERVER_PACKAGE_SECTION net)
# The web pages draw runs with the game's sprites.
set(CPACK_DEBIAN_SHIELDHOOK-SERVER_PACKAGE_RECOMMENDS "shieldhook-data (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_SHIELDHOOK-SERVER_DESCRIPTION
    "Score server for the Shield & Hook tactics game
Keeps the daily challenge's table, checks uploaded runs by playing their
replays, and serves the game's sign-in, cloud saves and leaderboards, with
web pages that show the day's table and replay any run. Data goes to SQLite
or PostgreSQL. A systemd unit is included; the game also runs this server
inside itself when no other is set.")
include(CPack)
