# Running the Windows build's tests under 32-bit Wine.
#
# The build tree keeps one private prefix, made once and reused. ctest starts
# a persistent wineserver (and an Xvfb display when there is none) in a
# setup fixture and stops both in a cleanup fixture, so a plain `ctest`
# leaves nothing running.

find_program(ZVP_WINE wine REQUIRED)

set(ZVP_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(ZVP_WINE_SESSION ${CMAKE_BINARY_DIR}/wine-session)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE
               @ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh)

add_custom_command(
    OUTPUT ${ZVP_WINEPREFIX}/.zvp-ready
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/make-wineprefix.sh ${ZVP_WINEPREFIX}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make-wineprefix.sh
    COMMENT "Making the Wine prefix for the tests"
    VERBATIM)
add_custom_target(wineprefix ALL DEPENDS ${ZVP_WINEPREFIX}/.zvp-ready)

set(_session ${CMAKE_CURRENT_LIST_DIR}/wine-session.sh)
add_test(NAME wine.session.start COMMAND ${_session} start ${ZVP_WINEPREFIX} ${ZVP_WINE_SESSION})
add_test(NAME wine.session.stop COMMAND ${_session} stop ${ZVP_WINEPREFIX} ${ZVP_WINE_SESSION})
set_tests_properties(wine.session.start PROPERTIES FIXTURES_SETUP wine)
set_tests_properties(wine.session.stop PROPERTIES FIXTURES_CLEANUP wine)

# zvp_add_wine_test(NAME target [ARGS ...]): one ctest entry that runs a
# Windows executable under Wine inside the session fixture.
function(zvp_add_wine_test name target)
    add_test(NAME wine.${name} COMMAND ${target} ${ARGN})
    set_tests_properties(wine.${name} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300)
    add_dependencies(${target} wineprefix)
endfunction()
