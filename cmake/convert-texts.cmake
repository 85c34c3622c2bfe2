# Converts a language's Texts.h from UTF-8 to its code page for the resource
# compiler:
#   cmake -DINPUT=Texts.h -DOUTPUT=out.h -DCODE_PAGE=932 -P convert-texts.cmake
# iconv fails on a character the code page lacks, and so the build. Every
# byte above 0x7F is then written as an octal escape, a double-byte
# character's second byte with it: in code pages 932 and 950 that byte may
# be a backslash or a double quote, which the preprocessor and the resource
# compiler would otherwise take for the end of an escape or of the string.
# The resource compiler turns the escaped bytes back into the code page's
# text and that into UTF-16.
find_program(ICONV iconv REQUIRED)
execute_process(COMMAND ${ICONV} -f UTF-8 -t CP${CODE_PAGE} ${INPUT}
                OUTPUT_FILE ${OUTPUT}.cp RESULT_VARIABLE result ERROR_VARIABLE error)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${INPUT} does not convert to code page ${CODE_PAGE}: ${error}")
endif()

# Lead bytes of a double-byte character.
if(CODE_PAGE EQUAL 932)
    set(lead_ranges 129 159 224 252)
elseif(CODE_PAGE EQUAL 950)
    set(lead_ranges 129 254)
else()
    set(lead_ranges)
endif()

function(octal byte out)
    math(EXPR d1 "${byte} / 64")
    math(EXPR d2 "(${byte} / 8) % 8")
    math(EXPR d3 "${byte} % 8")
    set(${out} "\\${d1}${d2}${d3}" PARENT_SCOPE)
endfunction()

file(READ ${OUTPUT}.cp hex HEX)
string(LENGTH "${hex}" length)
set(text "")
set(trail OFF)
set(i 0)
while(i LESS length)
    string(SUBSTRING "${hex}" ${i} 2 pair)
    math(EXPR i "${i} + 2")
    math(EXPR byte "0x${pair}")
    if(trail OR byte GREATER 127)
        octal(${byte} escaped)
        string(APPEND text "${escaped}")
        if(trail)
            set(trail OFF)
        else()
            set(ranges ${lead_ranges})
            while(ranges)
                list(POP_FRONT ranges low high)
                if(byte GREATER_EQUAL low AND byte LESS_EQUAL high)
                    set(trail ON)
                endif()
            endwhile()
        endif()
    else()
        # ASCII as it is (file(READ HEX) keeps every byte, CR and LF too).
        string(ASCII ${byte} character)
        string(APPEND text "${character}")
    endif()
endwhile()
if(trail)
    message(FATAL_ERROR "${INPUT} ends inside a double-byte character")
endif()
file(REMOVE ${OUTPUT}.cp)
file(WRITE ${OUTPUT} "${text}")
