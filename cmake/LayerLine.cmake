# The folders' layers: each top-level folder of sources may include only
# from folders in the layers below its own, never from its own layer's other
# folders nor from above, so the folder graph has no circle and no arrow up.
# The table, bottom layer first; a folder that holds C or C++ sources and is
# not in it fails the check too, so a new folder takes its place here first.
#
# Used two ways: included by the build, zvp_check_layer_line() judges the
# tree when the build is configured; run as a script
# (cmake -DZVP_LAYER_ROOT=DIR -P cmake/LayerLine.cmake) it judges the tree
# at DIR, which is how ctest judges it again after every edit and how the
# probe (tests/cmake/layer-line-probe) shows that it sees a wrong include.
if(CMAKE_SCRIPT_MODE_FILE)
    cmake_minimum_required(VERSION 3.20)
endif()

set(ZVP_LAYERS
    "cmake framework res"  # the gtest shim; CString and the Win32 wrappers; resource ids
    "device"               # the command device and its transports
    "catalogue"            # the entry list, the drive scan, firmware images, the choice of drive and file
    "update sim"           # the download; the simulated drive
    "ui"                   # the main dialog's flow and the dialogs, the progress window
    "app robot"            # start-up and the dialog sequence; the robot and the program's windows
    "tools"                # the command-line programs: zvptool, zvpupdate and its commands
    "demo bench tests"     # the demonstration, the benchmarks and the tests, zvpupdate's test flavour among them
    "fuzz"                 # the fuzz targets, on the tests' fixture files
)

# zvp_check_layer_line([ROOT]): judges every #include "FOLDER/..." of the
# sources under ROOT (the project's source folder by default) against the
# table; a fatal error names every include that breaks it.
function(zvp_check_layer_line)
    if(ARGC GREATER 0)
        set(root ${ARGV0})
    else()
        set(root ${PROJECT_SOURCE_DIR})
    endif()
    set(rank 0)
    set(known)
    foreach(layer ${ZVP_LAYERS})
        separate_arguments(folders UNIX_COMMAND "${layer}")
        foreach(folder ${folders})
            set(_rank_${folder} ${rank})
            list(APPEND known ${folder})
        endforeach()
        math(EXPR rank "${rank} + 1")
    endforeach()

    # Every top-level folder but hidden ones and build trees (which hold a
    # CMakeCache.txt) inside the checkout.
    file(GLOB tops RELATIVE ${root} LIST_DIRECTORIES true ${root}/*)
    set(sources)
    foreach(top ${tops})
        if(NOT IS_DIRECTORY ${root}/${top} OR top MATCHES "^(\\.|build$)"
           OR EXISTS ${root}/${top}/CMakeCache.txt)
            continue()
        endif()
        file(GLOB_RECURSE more RELATIVE ${root} LIST_DIRECTORIES false
             ${root}/${top}/*.c ${root}/${top}/*.cpp ${root}/${top}/*.h
             ${root}/${top}/*.rc ${root}/${top}/*.inc)
        list(APPEND sources ${more})
    endforeach()
    set(wrong)
    foreach(source ${sources})
        string(REGEX MATCH "^[^/]+" folder "${source}")
        if(NOT folder IN_LIST known)
            message(FATAL_ERROR
                "${source}: the folder ${folder}/ has no layer in cmake/LayerLine.cmake")
        endif()
        file(STRINGS ${root}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
        foreach(line ${includes})
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" path "${line}")
            string(REGEX MATCH "^[^/]+" target "${path}")
            if(target STREQUAL folder OR NOT target IN_LIST known)
                continue()
            endif()
            if(NOT _rank_${target} LESS _rank_${folder})
                string(APPEND wrong "\n  ${source} includes ${path}: ${target}/ is not below ${folder}/")
            endif()
        endforeach()
    endforeach()
    if(wrong)
        message(FATAL_ERROR "Includes against the layers of cmake/LayerLine.cmake:${wrong}")
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND ZVP_LAYER_ROOT)
    zvp_check_layer_line(${ZVP_LAYER_ROOT})
    message(STATUS "layer line: ${ZVP_LAYER_ROOT} looks only down")
endif()
