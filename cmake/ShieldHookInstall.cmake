# Install layout, the build tree's asset link and packaging. Included after every target exists.
include(GNUInstallDirs)

set(SH_APP_ID org.shieldhook.ShieldHook)
set(SH_DATA_DEST "${CMAKE_INSTALL_DATADIR}/shieldhook")

# The game looks for <executable folder>/../share/shieldhook; in the build tree that is a link to
# the source's assets/, so edits show without a rebuild.
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/share")
file(CREATE_LINK "${PROJECT_SOURCE_DIR}/assets" "${CMAKE_BINARY_DIR}/share/shieldhook" SYMBOLIC)

install(TARGETS shieldhook shieldhook-sim RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/assets/" DESTINATION "${SH_DATA_DEST}"
        PATTERN "README.md" EXCLUDE)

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
  install(FILES "${png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()
add_custom_target(shieldhook-icons ALL DEPENDS ${SH_ICON_PNGS})
install(FILES "${SH_ICON_SVG}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME shieldhook.svg)

install(FILES "${PROJECT_SOURCE_DIR}/packaging/${SH_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/${SH_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
# Manual pages, with the version filled in.
foreach(page shieldhook.6 shieldhook-sim.6 shieldhook-server.8)
  configure_file("${PROJECT_SOURCE_DIR}/docs/man/${page}" "${CMAKE_BINARY_DIR}/man/${page}" @ONLY)
endforeach()
install(FILES "${CMAKE_BINARY_DIR}/man/shieldhook.6" "${CMAKE_BINARY_DIR}/man/shieldhook-sim.6"
        DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" "${PROJECT_SOURCE_DIR}/README.md"
              "${PROJECT_SOURCE_DIR}/CHANGELOG.md"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/shieldhook")
# The score server installs itself from server/; its manual page is made here with the others.
if(TARGET shieldhook-server)
  install(FILES "${CMAKE_BINARY_DIR}/man/shieldhook-server.8"
          DESTINATION "${CMAKE_INSTALL_MANDIR}/man8")
endif()

# Packages: cpack -G DEB or -G TGZ in the build folder.
set(CPACK_PACKAGE_NAME shieldhook)
set(CPACK_PACKAGE_VENDOR "Shield & Hook developers")
set(CPACK_PACKAGE_CONTACT "Shield & Hook developers <shieldhook@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The texts in Chinese and Japanese need a font with their script.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-droid-fallback")
include(CPack)
