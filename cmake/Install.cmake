# cmake --install puts the game, its pictures, a desktop entry and the icons
# under the prefix. The game looks for pictures in the working directory and
# then in ./pictures, so the desktop entry starts it in the data folder.
include(GNUInstallDirs)

set(VB_DATA_DIR ${CMAKE_INSTALL_DATADIR}/vellimor-bridge)

install(TARGETS vellimor-bridge RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/pictures DESTINATION ${VB_DATA_DIR}
        FILES_MATCHING PATTERN "*.png")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The entry names installed paths, and the prefix is known only when
# installing (cmake --install --prefix), so it is written then; DESTDIR, a
# staging folder, stays out of it.
install(CODE "
    set(VB_DESKTOP_TEMPLATE [[${CMAKE_SOURCE_DIR}/data/vellimor-bridge.desktop.in]])
    set(VB_DESKTOP_OUT [[${CMAKE_BINARY_DIR}/vellimor-bridge.desktop]])
    set(VB_BINDIR [[${CMAKE_INSTALL_BINDIR}]])
    set(VB_DATADIR [[${VB_DATA_DIR}]])
")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/DesktopEntry.cmake)
install(FILES ${CMAKE_BINARY_DIR}/vellimor-bridge.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
