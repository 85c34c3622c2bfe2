# Running the Windows build's tests under 32-bit Wine.
#
# The build tree keeps one private prefix, made once and reused. Each ctest
# entry runs in a Wine session of its own (cmake/wine-session.sh): a copy of
# the prefix, an Xvfb display and a wineserver, started and ended with the
# entry. So the entries run side by side, none sees another's windows,
# registry or named objects, and a plain `ctest` leaves nothing running.

find_program(ZVP_WINE wine REQUIRED)

set(ZVP_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE
               @ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh)
# A test command that starts with this runs the rest in a session of its
# own; wine-run.sh (the emulator) runs each Windows program in it.
set(ZVP_WINE_SESSION sh ${CMAKE_CURRENT_LIST_DIR}/wine-session.sh ${ZVP_WINEPREFIX})

add_custom_command(
    OUTPUT ${ZVP_WINEPREFIX}/.zvp-ready
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/make-wineprefix.sh ${ZVP_WINEPREFIX}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make-wineprefix.sh
    COMMENT "Making the Wine prefix for the tests"
    VERBATIM)
add_custom_target(wineprefix ALL DEPENDS ${ZVP_WINEPREFIX}/.zvp-ready)

# zvp_add_wine_test(NAME TARGET [ARGS...]): one ctest entry, wine.NAME, that
# runs the Windows executable TARGET under Wine in a session of its own.
# zvp_robot_tests (tests/) finds the entries made for NAME.
function(zvp_add_wine_test name target)
    add_test(NAME wine.${name}
             COMMAND ${ZVP_WINE_SESSION} ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${target}> ${ARGN})
    set_tests_properties(wine.${name} PROPERTIES TIMEOUT 300)
    set_property(GLOBAL APPEND PROPERTY ZVP_WINE_ENTRIES_${name} wine.${name})
    add_dependencies(${target} wineprefix)
endfunction()
