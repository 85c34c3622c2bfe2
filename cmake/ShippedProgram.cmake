# zvp_strip_keeping_debug_file(TARGET): a program that is shipped is
# stripped as it is linked; its debug information (the DWARF sections and
# the symbols) stays beside it in <program>.debug, which its debug link
# names, so that addr2line or gdb given the program still turn a crash
# address into a source line.
function(zvp_strip_keeping_debug_file target)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}>
                $<TARGET_FILE:${target}>.debug
        COMMAND ${CMAKE_STRIP} --strip-all $<TARGET_FILE:${target}>
        COMMAND ${CMAKE_OBJCOPY} --add-gnu-debuglink=$<TARGET_FILE_NAME:${target}>.debug
                $<TARGET_FILE:${target}>
        WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
        BYPRODUCTS ${CMAKE_CURRENT_BINARY_DIR}/${target}${CMAKE_EXECUTABLE_SUFFIX}.debug
        VERBATIM)
endfunction()
