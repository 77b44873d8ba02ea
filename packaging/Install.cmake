# What `cmake --install` puts where, following Debian's layout for games and the freedesktop
# places a desktop looks in, and the Debian package built from it by CPack (`cpack -G DEB`).

set(QUILLMERE_APP_ID io.github.quillmere.Quillmere)
set(QUILLMERE_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(QUILLMERE_ICON_SIZES 16 24 32 48 64 128 256 512)

install(DIRECTORY ${CMAKE_SOURCE_DIR}/Assets DESTINATION ${QUILLMERE_DATA_DIR})
# Tiled runs the launcher of the project's commands itself: it must stay executable.
install(PROGRAMS ${CMAKE_SOURCE_DIR}/Assets/tiled-command.sh DESTINATION ${QUILLMERE_DATA_DIR}/Assets)
install(FILES ${QUILLMERE_PACKAGING}/${QUILLMERE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${QUILLMERE_PACKAGING}/${QUILLMERE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
foreach(size ${QUILLMERE_ICON_SIZES})
  install(FILES ${QUILLMERE_PACKAGING}/icons/quillmere_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps RENAME quillmere.png)
endforeach()

# Manual pages and the changelog go in compressed, reproducibly (no name, no time stamp).
set(compressed)
foreach(source man/quillmere.6 man/quillmere-mapcheck.1 changelog)
  get_filename_component(name ${source} NAME)
  set(output ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
                     COMMAND gzip -9nc ${QUILLMERE_PACKAGING}/${source} > ${output}
                     DEPENDS ${QUILLMERE_PACKAGING}/${source} VERBATIM)
  list(APPEND compressed ${output})
endforeach()
add_custom_target(quillmere_docs ALL DEPENDS ${compressed})
install(FILES ${CMAKE_BINARY_DIR}/packaging/quillmere.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/packaging/quillmere-mapcheck.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz ${QUILLMERE_PACKAGING}/copyright
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quillmere)

set(CPACK_PACKAGE_NAME quillmere)
set(CPACK_PACKAGE_VENDOR "QUILLMERE developers")
set(CPACK_PACKAGE_CONTACT "QUILLMERE maintainers <maintainers@users.noreply.c-seed-e4fe1703.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Mesa's drivers are loaded at run time, so no library dependency names them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
# The synopsis is the summary above; this is the long description under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A young swordsman walks, dashes and swings his sword through a walled
dungeon while skeletons leave their spawners and hunt him down; at the end
waits a boss who alternates a telegraphed blow with a thrown heart that
charms the hero. Keyboard or gamepad, full screen on any monitor or in a
window.

Level designers can play their own Tiled maps with --map and check them
with quillmere-mapcheck.")
# Packing does not build: build first (`cmake --build build`), then run cpack.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)
