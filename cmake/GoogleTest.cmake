# GoogleTest from Debian's sources, built once per toolchain into a cache
# that outlives any one build directory: deleting build/windows, or running
# build.sh again, does not build it again. The presets keep the cache in
# build/_googletest; a build configured by hand keeps it in its own tree.
#
# It is built only when a test executable needs it, at build time, beside
# our own sources. The folder's name carries the toolchain and a hash of
# everything that shapes the library, so a changed compiler or flag gets a
# folder of its own instead of a stale library.
set(ZVP_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source tree")
set(ZVP_GTEST_CACHE ${CMAKE_BINARY_DIR}/_googletest CACHE PATH
    "Folder of the GoogleTest builds, one per toolchain")

if(NOT EXISTS ${ZVP_GTEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest sources not found in ${ZVP_GTEST_SOURCE} (Debian package googletest)")
endif()
file(STRINGS ${ZVP_GTEST_SOURCE}/CMakeLists.txt _gtest_version REGEX "GOOGLETEST_VERSION")

# Without optimisation beyond -O1: the library is compiled once per toolchain
# on every fresh machine (CI's included), and the tests do not need its speed.
set(_args
    -G ${CMAKE_GENERATOR}
    -DCMAKE_MAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}
    -DCMAKE_BUILD_TYPE=None
    -DCMAKE_CXX_STANDARD=${CMAKE_CXX_STANDARD}
    -DCMAKE_INSTALL_PREFIX=<cache>
    -DCMAKE_INSTALL_LIBDIR=lib
    -DBUILD_GMOCK=OFF
    -DINSTALL_GTEST=ON)
set(_cxx_flags -O1)
set(_usage_options "")
if(CMAKE_TOOLCHAIN_FILE)
    list(APPEND _args -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE})
else()
    list(APPEND _args -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER} -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER})
endif()
if(WIN32)
    # GoogleTest and every user of its headers see the same Notification.
    set(_usage_options -include ${CMAKE_CURRENT_LIST_DIR}/gtest-win32-notification.h)
    list(APPEND _cxx_flags ${_usage_options})
    file(SHA1 ${CMAKE_CURRENT_LIST_DIR}/gtest-win32-notification.h _notification_hash)
endif()
list(JOIN _cxx_flags " " _cxx_flags)
list(APPEND _args "-DCMAKE_CXX_FLAGS=${_cxx_flags}")

get_filename_component(_compiler_name ${CMAKE_CXX_COMPILER} NAME)
string(SHA1 _hash "${_args}|${CMAKE_CXX_COMPILER}|${CMAKE_CXX_COMPILER_VERSION}|${_gtest_version}|${_notification_hash}")
string(SUBSTRING ${_hash} 0 10 _hash)
set(_cache ${ZVP_GTEST_CACHE}/${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}-${_compiler_name}-${CMAKE_CXX_COMPILER_VERSION}-${_hash})
list(TRANSFORM _args REPLACE "<cache>" ${_cache})

set(_libraries ${_cache}/lib/${CMAKE_STATIC_LIBRARY_PREFIX}gtest${CMAKE_STATIC_LIBRARY_SUFFIX}
               ${_cache}/lib/${CMAKE_STATIC_LIBRARY_PREFIX}gtest_main${CMAKE_STATIC_LIBRARY_SUFFIX})
# The libraries are the outputs, so a build directory that finds them already
# there has nothing to do. They are written last, by the install step. Only
# the links of the tests wait for them, not the compiling of their sources.
add_custom_command(
    OUTPUT ${_libraries}
    COMMAND ${CMAKE_COMMAND} -S ${ZVP_GTEST_SOURCE} -B ${_cache}/build ${_args}
    COMMAND ${CMAKE_COMMAND} --build ${_cache}/build --target install
    COMMENT "Building GoogleTest for this toolchain, once, into ${_cache}"
    VERBATIM)
add_custom_target(zvp_googletest DEPENDS ${_libraries})

# The headers come straight from the sources: they exist before the build
# that installs their copies.
set(_include ${ZVP_GTEST_SOURCE}/googletest/include)
find_package(Threads)
foreach(_library gtest gtest_main)
    add_library(${_library} STATIC IMPORTED GLOBAL)
endforeach()
list(GET _libraries 0 _gtest)
list(GET _libraries 1 _gtest_main)
set_target_properties(gtest PROPERTIES
    IMPORTED_LOCATION ${_gtest}
    INTERFACE_INCLUDE_DIRECTORIES ${_include}
    INTERFACE_COMPILE_OPTIONS "${_usage_options}")
if(Threads_FOUND AND NOT WIN32)
    set_property(TARGET gtest PROPERTY INTERFACE_LINK_LIBRARIES Threads::Threads)
endif()
set_target_properties(gtest_main PROPERTIES
    IMPORTED_LOCATION ${_gtest_main}
    INTERFACE_LINK_LIBRARIES gtest)
include(GoogleTest)

# zvp_add_tests(TARGET [SPLIT [GROUPS SUITE COUNT...]]): registers a test
# executable with ctest. Native tests run directly, one ctest entry per case.
# Windows tests run under Wine, a session each: one entry per executable (a
# session per case would cost more than most cases), or with SPLIT one per
# test suite (zvp_add_wine_suites), for the executables that take long.
function(zvp_add_tests target)
    cmake_parse_arguments(arg "SPLIT" "" "GROUPS" ${ARGN})
    target_link_libraries(${target} PRIVATE gtest gtest_main)
    if(NOT WIN32)
        gtest_discover_tests(${target} TEST_PREFIX native. DISCOVERY_MODE PRE_TEST)
    elseif(arg_SPLIT)
        zvp_add_wine_suites(${target} ${target} GROUPS ${arg_GROUPS})
    else()
        zvp_add_wine_test(${target} ${target})
    endif()
endfunction()

# zvp_add_wine_suites(NAME TARGET [EXCLUDE SUITE...] [ONLY SUITE...]
#                     [GROUPS SUITE COUNT...]):
# the GoogleTest executable TARGET under Wine as ctest entries that run side
# by side, each in a session of its own: wine.NAME.SUITE for each test suite
# that its sources declare (TEST, TEST_F, TEST_P), a suite in GROUPS as
# COUNT entries wine.NAME.SUITE.1 to .COUNT that share its cases out
# (GoogleTest's shards: the rows of a table, say), and wine.NAME.others for
# any case of a suite the sources do not show by name (or that was added
# after CMake last read them). EXCLUDE: suites that these entries leave out.
# ONLY: just these suites, and no .others entry (the same cases run again
# under another setting, say).
function(zvp_add_wine_suites name target)
    cmake_parse_arguments(arg "" "" "EXCLUDE;GROUPS;ONLY" ${ARGN})
    get_target_property(_sources ${target} SOURCES)
    get_target_property(_dir ${target} SOURCE_DIR)
    set(_declaration "^[ \t]*TEST(_F|_P)?\\([ \t]*([A-Za-z0-9_]+)[ \t]*,")
    set(_suites)
    foreach(_source ${_sources})
        if(NOT _source MATCHES "\\.cpp$")
            continue()
        endif()
        if(NOT IS_ABSOLUTE ${_source})
            set(_source ${_dir}/${_source})
        endif()
        file(STRINGS ${_source} _lines REGEX "${_declaration}")
        foreach(_line ${_lines})
            string(REGEX MATCH "${_declaration}" _match "${_line}")
            list(APPEND _suites ${CMAKE_MATCH_2})
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES _suites)
    set(_known)
    foreach(_suite ${_suites} ${arg_EXCLUDE})
        list(APPEND _known "${_suite}.*" "*/${_suite}.*")
    endforeach()
    if(arg_EXCLUDE)
        list(REMOVE_ITEM _suites ${arg_EXCLUDE})
    endif()
    if(arg_ONLY)
        set(_suites ${arg_ONLY})
    endif()
    set(_entries)
    foreach(_suite ${_suites})
        set(_filter --gtest_filter=${_suite}.*:*/${_suite}.*)
        list(FIND arg_GROUPS ${_suite} _at)
        if(_at EQUAL -1)
            zvp_add_wine_test(${name}.${_suite} ${target} ${_filter})
            list(APPEND _entries wine.${name}.${_suite})
            continue()
        endif()
        math(EXPR _at "${_at} + 1")
        list(GET arg_GROUPS ${_at} _count)
        foreach(_group RANGE 1 ${_count})
            math(EXPR _shard "${_group} - 1")
            zvp_add_wine_test(${name}.${_suite}.${_group} ${target} ${_filter})
            set_property(TEST wine.${name}.${_suite}.${_group} APPEND PROPERTY ENVIRONMENT
                GTEST_TOTAL_SHARDS=${_count} GTEST_SHARD_INDEX=${_shard})
            list(APPEND _entries wine.${name}.${_suite}.${_group})
        endforeach()
    endforeach()
    if(NOT arg_ONLY)
        list(JOIN _known ":" _known)
        zvp_add_wine_test(${name}.others ${target} --gtest_filter=-${_known})
        list(APPEND _entries wine.${name}.others)
    endif()
    set_property(GLOBAL PROPERTY ZVP_WINE_ENTRIES_${name} ${_entries})
endfunction()
