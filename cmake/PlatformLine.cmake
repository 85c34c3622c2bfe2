# The line between portable and platform code, held for every target:
# sources under a win/ folder go only into targets whose name has "_win",
# sources under a posix/ folder only into targets whose name has "_posix",
# sources under a linux/ folder only into targets whose name has "_linux".
# A source's folder is read from its path inside the source tree; files
# outside it, and those the build generates, are not judged.

function(_zvp_collect_targets dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub ${subdirs})
        _zvp_collect_targets(${sub} more)
        list(APPEND targets ${more})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(zvp_check_platform_line)
    _zvp_collect_targets(${PROJECT_SOURCE_DIR} targets)
    foreach(target ${targets})
        get_target_property(sources ${target} SOURCES)
        get_target_property(base ${target} SOURCE_DIR)
        if(NOT sources)
            continue()
        endif()
        foreach(source ${sources})
            if(source MATCHES "^\\$<")
                continue()
            endif()
            get_filename_component(path ${source} ABSOLUTE BASE_DIR ${base})
            # Only the tree's own sources are judged, by their place in it:
            # files the build generates lie in the build folder, whose path
            # (which may well hold a win/, posix/ or linux/ part) says nothing.
            file(RELATIVE_PATH in_build ${PROJECT_BINARY_DIR} ${path})
            file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${path})
            if(path MATCHES "^\\.\\./")
                continue()
            endif()
            if(NOT PROJECT_BINARY_DIR STREQUAL PROJECT_SOURCE_DIR AND NOT in_build MATCHES "^\\.\\./")
                continue()
            endif()
            foreach(kind win posix linux)
                if(path MATCHES "(^|/)${kind}/" AND NOT target MATCHES "_${kind}")
                    message(FATAL_ERROR
                        "${path} is ${kind} code, but ${target} is not a _${kind} target")
                endif()
            endforeach()
        endforeach()
    endforeach()
endfunction()
