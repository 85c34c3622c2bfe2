# GoogleTest from Debian's sources, built with whichever toolchain this build uses.
set(ZVP_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source tree")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${ZVP_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/_googletest EXCLUDE_FROM_ALL)
if(WIN32)
    target_compile_options(gtest PUBLIC
        -include ${CMAKE_CURRENT_LIST_DIR}/gtest-win32-notification.h)
endif()
include(GoogleTest)

# zvp_add_tests(target): registers a test executable with ctest. Native tests
# run directly, one ctest entry per case; Windows tests run under Wine, one
# entry per executable (a Wine process per case would cost more than the case).
function(zvp_add_tests target)
    target_link_libraries(${target} PRIVATE gtest gtest_main)
    if(WIN32)
        zvp_add_wine_test(${target} ${target})
    else()
        gtest_discover_tests(${target} TEST_PREFIX native. DISCOVERY_MODE PRE_TEST)
    endif()
endfunction()
