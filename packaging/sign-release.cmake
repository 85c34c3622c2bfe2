# Run by cpack once the release's files are staged and before they are
# zipped (CPACK_PRE_BUILD_SCRIPTS): signs every program in the package with
# Authenticode, SHA-256, when a code-signing certificate is given, and
# otherwise says in one line that the package is unsigned.
#
# The certificate and its key come as a PKCS#12 file and a file holding its
# password: the CMake options ZVP_SIGN_PKCS12 and ZVP_SIGN_PASSWORD_FILE,
# or, when an option is empty, the environment variable of the same name
# at packaging time. osslsigncode reads the password from its file
# (-readpass), so it is on no command line and in no log.

set(_pkcs12 "${CPACK_ZVP_SIGN_PKCS12}")
if(_pkcs12 STREQUAL "")
    set(_pkcs12 "$ENV{ZVP_SIGN_PKCS12}")
endif()
set(_password_file "${CPACK_ZVP_SIGN_PASSWORD_FILE}")
if(_password_file STREQUAL "")
    set(_password_file "$ENV{ZVP_SIGN_PASSWORD_FILE}")
endif()

if(_pkcs12 STREQUAL "" AND _password_file STREQUAL "")
    message(STATUS "release: unsigned (no code-signing certificate: set ZVP_SIGN_PKCS12 and ZVP_SIGN_PASSWORD_FILE)")
    return()
endif()
# Asked to sign, the release is signed or not made: never unsigned by mistake.
if(_pkcs12 STREQUAL "" OR _password_file STREQUAL "")
    message(FATAL_ERROR "release: signing needs both ZVP_SIGN_PKCS12 and ZVP_SIGN_PASSWORD_FILE")
endif()
foreach(_file "${_pkcs12}" "${_password_file}")
    if(NOT EXISTS "${_file}" OR IS_DIRECTORY "${_file}")
        message(FATAL_ERROR "release: no file ${_file} to sign with")
    endif()
endforeach()
find_program(_osslsigncode osslsigncode)
if(NOT _osslsigncode)
    message(FATAL_ERROR "release: osslsigncode is needed to sign (scripts/setup.sh installs it)")
endif()

file(GLOB_RECURSE _programs LIST_DIRECTORIES false
     "${CPACK_TEMPORARY_DIRECTORY}/*.exe" "${CPACK_TEMPORARY_DIRECTORY}/*.dll"
     "${CPACK_TEMPORARY_DIRECTORY}/*.DLL")
if(NOT _programs)
    message(FATAL_ERROR "release: no program to sign in ${CPACK_TEMPORARY_DIRECTORY}")
endif()
set(_signed)
foreach(_program ${_programs})
    get_filename_component(_name "${_program}" NAME)
    execute_process(
        COMMAND "${_osslsigncode}" sign -pkcs12 "${_pkcs12}" -readpass "${_password_file}"
                -h sha256 -n "${CPACK_PACKAGE_NAME}" -in "${_program}" -out "${_program}.signed"
        RESULT_VARIABLE _status
        OUTPUT_VARIABLE _output
        ERROR_VARIABLE _output)
    if(NOT _status EQUAL 0)
        file(REMOVE "${_program}.signed")
        message(FATAL_ERROR "release: osslsigncode could not sign ${_name}:\n${_output}")
    endif()
    file(RENAME "${_program}.signed" "${_program}")
    list(APPEND _signed "${_name}")
endforeach()
list(JOIN _signed ", " _signed)
message(STATUS "release: signed (Authenticode, SHA-256, with ${_pkcs12}): ${_signed}")
