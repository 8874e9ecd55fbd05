# What `cmake --install` puts under the prefix and what `cpack -G DEB` packs:
#
#     bin/norvelle
#     lib/<multiarch>/norvelle/libnorvelle-network.so      the network module, private to the program
#     share/applications/app.norvelle.Norvelle.desktop   Exec= names bin/norvelle by its absolute path
#     share/icons/hicolor/scalable/apps/app.norvelle.Norvelle.svg
#     share/icons/hicolor/symbolic/apps/app.norvelle.Norvelle-*-symbolic.svg   the tray icons
#     share/icons/hicolor/<N>x<N>/apps/app.norvelle.Norvelle.png       for menus that take no SVG
#     share/metainfo/app.norvelle.Norvelle.metainfo.xml
#     share/man/man1/norvelle.1.gz
#     share/doc/norvelle/copyright, changelog.gz

include(GNUInstallDirs)

# In Debian's library folder for this machine whatever the prefix (GNUInstallDirs names that
# folder only for /usr), so the program finds its module the same way under any prefix.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(module_dir_default "lib/${CMAKE_LIBRARY_ARCHITECTURE}/norvelle")
else()
  set(module_dir_default "${CMAKE_INSTALL_LIBDIR}/norvelle")
endif()
set(NORVELLE_MODULE_DIR "${module_dir_default}" CACHE PATH "The network module's folder, under the prefix")
# The program finds its module and its icons from its own real location, so any prefix works.
file(RELATIVE_PATH module_dir_from_program "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_PREFIX}/${NORVELLE_MODULE_DIR}")
file(RELATIVE_PATH data_dir_from_program "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DATADIR}")
target_compile_definitions(norvelle_platform PRIVATE
  NORVELLE_NETWORK_MODULE_DIR="${module_dir_from_program}"
  NORVELLE_DATA_DIR="${data_dir_from_program}")

# cpack strips the program and its module (CPACK_STRIP_FILES below) with this.
set(CMAKE_STRIP "${PROJECT_SOURCE_DIR}/cmake/strip-for-package")
install(TARGETS norvelle RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(TARGETS norvelle_network LIBRARY DESTINATION "${NORVELLE_MODULE_DIR}")
# The entry names the program by the absolute path only the install knows.
install(CODE "
  set(entry_template \"${PROJECT_SOURCE_DIR}/resources/app.norvelle.Norvelle.desktop.in\")
  set(scratch_dir \"${PROJECT_BINARY_DIR}/desktop-entry\")
  set(bin_dir \"${CMAKE_INSTALL_BINDIR}\")
  set(data_dir \"${CMAKE_INSTALL_DATADIR}\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/InstallDesktopEntry.cmake\")")
install(FILES resources/app.norvelle.Norvelle.metainfo.xml DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES resources/icons/app.norvelle.Norvelle.svg DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
install(FILES resources/icons/app.norvelle.Norvelle-clipboard-symbolic.svg resources/icons/app.norvelle.Norvelle-note-symbolic.svg
  DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/symbolic/apps")
foreach(size IN ITEMS 16 22 24 32 48 64 128 256)
  install(FILES resources/icons/png/app.norvelle.Norvelle-${size}.png
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps" RENAME app.norvelle.Norvelle.png)
endforeach()

# The manual page and the changelog go compressed, reproducibly (no name or time inside).
set(compressed_docs)
foreach(source IN ITEMS resources/norvelle.1 resources/changelog)
  get_filename_component(name "${source}" NAME)
  set(output "${PROJECT_BINARY_DIR}/${name}.gz")
  add_custom_command(OUTPUT "${output}"
    COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh "${PROJECT_SOURCE_DIR}/${source}" "${output}"
    DEPENDS "${source}" VERBATIM)
  list(APPEND compressed_docs "${output}")
endforeach()
add_custom_target(norvelle_compressed_docs DEPENDS ${compressed_docs})
add_dependencies(norvelle norvelle_compressed_docs)
install(FILES "${PROJECT_BINARY_DIR}/norvelle.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES resources/copyright "${PROJECT_BINARY_DIR}/changelog.gz" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/norvelle")

# `cmake --install` keeps a list of what it put where of its own, which the uninstall target
# reads: CMake's install_manifest.txt is written again by every install, a package's staging
# (under DESTDIR) among them.
set(norvelle_manifest "${PROJECT_BINARY_DIR}/norvelle-install-manifest.txt")
install(CODE "set(norvelle_manifest \"${norvelle_manifest}\")")
install(CODE [[
  if("$ENV{DESTDIR}" STREQUAL "")
    list(JOIN CMAKE_INSTALL_MANIFEST_FILES "\n" installed)
    file(WRITE "${norvelle_manifest}" "${installed}\n")
  endif()
]])
add_custom_target(uninstall
  COMMAND "${CMAKE_COMMAND}" "-Dmanifest=${norvelle_manifest}" -P "${PROJECT_SOURCE_DIR}/cmake/Uninstall.cmake"
  COMMENT "Removing what cmake --install put in place" VERBATIM)

# What is installed is the program and what it links: building `norvelle` builds all of it, so
# neither an install nor cpack waits for the tests and benchmarks to build.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME norvelle)
set(CPACK_PACKAGE_VENDOR Norvelle)
set(CPACK_PACKAGE_CONTACT "Norvelle developers <developers@norvelle.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Clipboard history and sticky notes")
set(CPACK_PACKAGE_DESCRIPTION "Norvelle lives in the system tray, keeps a searchable history of what you
copy and pastes a chosen clip back into the program you came from. It keeps
rich-text sticky notes on the desktop and gathers every note in a workspace
window, and with an account it syncs notes with a server.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://norvelle.app)
# The libraries the program and its module link, as dpkg-shlibdeps finds them; no linker sees
# the icon theme, read by name at run time, nor Qt's SVG plugins that draw its icons.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "adwaita-icon-theme, libqt6svg6")
# Links open in the browser through xdg-open, and sign-in and sync speak https.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, ca-certificates")
include(CPack)
