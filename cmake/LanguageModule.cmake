# Language modules: resource-only DLLs made from the program's own resource
# script (res/ZvpUpdater.rc) as a language module (ZVP_LANGUAGE_MODULE), so
# that their ids, templates and sizes are the program's.
#
# zvp_language_module(TARGET FILE_NAME [LANGUAGE TAG] [ENTRY SOURCE] [DEFINITION...]):
# the module FILE_NAME in the current build folder. With LANGUAGE, its texts
# are res/lang/TAG/Texts.h and its agreement res/lang/TAG/License.txt, both
# UTF-8, converted here to the code page Texts.h names (ZVP_CODE_PAGE), which
# the resource compiler is then given to make their UTF-16; without it the
# texts are the program's English. Each DEFINITION ("NAME VALUE") is defined
# before the script: the script reads such definitions to change a resource,
# so a test sees which module its resources came from. Without ENTRY the
# module is resources only: no entry point, no runtime, no import. With it,
# the C SOURCE defines the DLL's entry point, ModuleEntry, code that runs
# whenever the module is loaded as a library (a test's planted module).
set(ZVP_CONVERT_TEXTS ${CMAKE_CURRENT_LIST_DIR}/convert-texts.cmake)

# zvp_language_code_page(TAG VARIABLE): the code page res/lang/TAG/Texts.h names.
function(zvp_language_code_page tag variable)
    set(_texts ${PROJECT_SOURCE_DIR}/res/lang/${tag}/Texts.h)
    file(STRINGS ${_texts} _line REGEX "^#define ZVP_CODE_PAGE +[0-9]+ *$")
    string(REGEX REPLACE "^#define ZVP_CODE_PAGE +([0-9]+) *$" "\\1" _code_page "${_line}")
    if(NOT _code_page MATCHES "^[0-9]+$")
        message(FATAL_ERROR "${_texts} names no code page (#define ZVP_CODE_PAGE)")
    endif()
    set(${variable} ${_code_page} PARENT_SCOPE)
endfunction()

function(zvp_language_module target file_name)
    cmake_parse_arguments(arg "" "LANGUAGE;ENTRY" "" ${ARGN})
    set(_script ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    set(_text "// A language module, made by zvp_language_module (cmake/LanguageModule.cmake).\n")
    string(APPEND _text "#define ZVP_LANGUAGE_MODULE\n")
    set(_depends ${ZVP_RESOURCE_FILES})
    if(arg_LANGUAGE)
        set(_source ${PROJECT_SOURCE_DIR}/res/lang/${arg_LANGUAGE})
        set(_converted ${CMAKE_CURRENT_BINARY_DIR}/${target}-texts)
        zvp_language_code_page(${arg_LANGUAGE} _code_page)
        add_custom_command(
            OUTPUT ${_converted}/Texts.h ${_converted}/License.txt
            COMMAND ${CMAKE_COMMAND} -E make_directory ${_converted}
            COMMAND ${CMAKE_COMMAND} -DINPUT=${_source}/Texts.h -DOUTPUT=${_converted}/Texts.h
                    -DCODE_PAGE=${_code_page} -P ${ZVP_CONVERT_TEXTS}
            COMMAND iconv -f UTF-8 -t CP${_code_page} -o ${_converted}/License.txt ${_source}/License.txt
            DEPENDS ${_source}/Texts.h ${_source}/License.txt ${ZVP_CONVERT_TEXTS}
            COMMENT "Converting the ${arg_LANGUAGE} texts to code page ${_code_page}"
            VERBATIM)
        string(APPEND _text "#define ZVP_TEXTS \"${_converted}/Texts.h\"\n")
        string(APPEND _text "#define ZVP_LICENSE_FILE \"${_converted}/License.txt\"\n")
        list(APPEND _depends ${_converted}/Texts.h ${_converted}/License.txt)
    endif()
    foreach(definition ${arg_UNPARSED_ARGUMENTS})
        string(APPEND _text "#define ${definition}\n")
    endforeach()
    string(APPEND _text "#include \"ZvpUpdater.rc\"\n")
    file(WRITE ${_script}.new "${_text}")
    file(COPY_FILE ${_script}.new ${_script} ONLY_IF_DIFFERENT)
    add_library(${target} MODULE ${_script} ${arg_ENTRY})
    target_include_directories(${target} PRIVATE
        ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/res ${PROJECT_BINARY_DIR}/res)
    set_source_files_properties(${_script} PROPERTIES OBJECT_DEPENDS "${_depends}")
    if(arg_LANGUAGE)
        # The code page the converted texts are in, for their UTF-16.
        set_source_files_properties(${_script} PROPERTIES COMPILE_OPTIONS "--codepage=${_code_page}")
    endif()
    get_filename_component(_name ${file_name} NAME_WE)
    get_filename_component(_suffix ${file_name} EXT)
    set_target_properties(${target} PROPERTIES
        LINKER_LANGUAGE C PREFIX "" SUFFIX "${_suffix}" OUTPUT_NAME ${_name})
    if(arg_ENTRY)
        # No runtime: the entry point is the source's own, on kernel32 alone.
        target_link_options(${target} PRIVATE -nostdlib -Wl,-e,_ModuleEntry@12)
        target_link_libraries(${target} PRIVATE kernel32)
    else()
        target_link_options(${target} PRIVATE -nostdlib -Wl,-e,0 -s)
    endif()
endfunction()
