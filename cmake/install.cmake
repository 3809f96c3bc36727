# Installing the game like any Linux game, and the Debian package made from that install:
# the executable, its scenes and prefabs, a desktop entry, the icon in the usual sizes, a man
# page and the package's documents.
#
#   cmake --install build --prefix DIR     (uninstall: remove the files in install_manifest.txt)
#   cpack --config build/CPackConfig.cmake

# Where Debian keeps games: the program in games/ (on its PATH, /usr/local/games too), its data
# in share/games/.
include(GNUInstallDirs)
set(UPTILT_INSTALL_BINDIR games CACHE PATH "Where the game's executable goes, under the prefix")

set(UPTILT_INSTALL_ASSETS "${CMAKE_INSTALL_DATADIR}/games/uptilt/assets")
set(UPTILT_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/uptilt")
set(UPTILT_ICON_SIZES 16 22 24 32 48 64 128 256 512)

# The game looks for its assets relative to itself, never at a path of this build: beside an
# installed executable, and in a build tree at an "assets" link next to it.
cmake_path(RELATIVE_PATH UPTILT_INSTALL_ASSETS BASE_DIRECTORY "${UPTILT_INSTALL_BINDIR}"
           OUTPUT_VARIABLE uptilt_relative_assets)
target_compile_definitions(uptilt PRIVATE UPTILT_INSTALLED_ASSETS="${uptilt_relative_assets}")
get_target_property(uptilt_build_dir uptilt BINARY_DIR)
file(CREATE_LINK "${UPTILT_ASSET_DIR}" "${uptilt_build_dir}/assets" SYMBOLIC)

# The icon, drawn by our own tool; the man page and changelog compressed as Debian wants them.
find_program(UPTILT_GZIP gzip REQUIRED)
set(icon_dir "${CMAKE_BINARY_DIR}/icons")
set(icon_files "${icon_dir}/uptilt.svg")
foreach(size IN LISTS UPTILT_ICON_SIZES)
  list(APPEND icon_files "${icon_dir}/uptilt_${size}.png")
endforeach()
set(doc_dir "${CMAKE_BINARY_DIR}/packaging")
add_custom_command(
  OUTPUT ${icon_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory "${icon_dir}"
  COMMAND uptilt_icon "${icon_dir}" ${UPTILT_ICON_SIZES}
  DEPENDS uptilt_icon
  COMMENT "Drawing the icon"
  VERBATIM)
configure_file(packaging/uptilt.6.in "${doc_dir}/uptilt.6" @ONLY)
add_custom_command(
  OUTPUT "${doc_dir}/uptilt.6.gz" "${doc_dir}/changelog.gz"
  COMMAND ${UPTILT_GZIP} -9nkf "${doc_dir}/uptilt.6"
  COMMAND ${CMAKE_COMMAND} -E copy "${PROJECT_SOURCE_DIR}/packaging/changelog" "${doc_dir}/"
  COMMAND ${UPTILT_GZIP} -9nf "${doc_dir}/changelog"
  DEPENDS "${doc_dir}/uptilt.6" "${PROJECT_SOURCE_DIR}/packaging/changelog"
  VERBATIM)
add_custom_target(uptilt_install_files ALL
  DEPENDS ${icon_files} "${doc_dir}/uptilt.6.gz" "${doc_dir}/changelog.gz")

install(TARGETS uptilt RUNTIME DESTINATION "${UPTILT_INSTALL_BINDIR}")
install(DIRECTORY "${UPTILT_ASSET_DIR}/scenes" "${UPTILT_ASSET_DIR}/prefabs"
        DESTINATION "${UPTILT_INSTALL_ASSETS}")
install(FILES packaging/uptilt.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
foreach(size IN LISTS UPTILT_ICON_SIZES)
  install(FILES "${icon_dir}/uptilt_${size}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
          RENAME uptilt.png)
endforeach()
install(FILES "${icon_dir}/uptilt.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
install(FILES "${doc_dir}/uptilt.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES packaging/copyright "${doc_dir}/changelog.gz" DESTINATION "${UPTILT_DOC_DIR}")

# The Debian package. Its dependencies are the packages of the shared libraries the game
# links (dpkg-shlibdeps), and what it opens at run time without linking: the GL library that
# libepoxy loads and the DejaVu font of the on-screen text.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME uptilt)
set(CPACK_PACKAGE_VENDOR "The Uptilt developers")
set(CPACK_PACKAGE_CONTACT "Uptilt developers <uptilt@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "FPV racing-quad flight simulator")
set(CPACK_PACKAGE_DESCRIPTION
    "Fly a small racing quad over seven sceneries with a USB controller or radio\n\
transmitter, two touch sticks or the keyboard, in self-levelling, acro or 3D\n\
mode. Race the clock through gates, fly courses generated from a seed, tune\n\
the flight model, and watch through the quad's camera or from the ground.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
