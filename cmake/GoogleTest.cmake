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
