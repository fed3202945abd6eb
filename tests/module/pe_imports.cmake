# cmake -DFILE=<program> -DOBJDUMP=<mingw objdump> -P pe_imports.cmake
# Checks that FILE imports only Windows system DLLs, so that it runs on a
# bare Windows.
cmake_minimum_required(VERSION 3.25)
foreach(var FILE OBJDUMP)
  if(NOT ${var})
    message(FATAL_ERROR "pe_imports.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT EXISTS "${FILE}")
  message(FATAL_ERROR "${FILE} does not exist: was it built?")
endif()
get_filename_component(name "${FILE}" NAME)

set(allowed
  kernel32.dll user32.dll gdi32.dll comctl32.dll comdlg32.dll shell32.dll
  shlwapi.dll advapi32.dll ole32.dll oleaut32.dll msvcrt.dll)

execute_process(COMMAND ${OBJDUMP} -p ${FILE}
  OUTPUT_VARIABLE dump ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${name} failed (${result}): ${errors}")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${dump}")
if(NOT lines)
  message(FATAL_ERROR "${name}: objdump shows no imported DLL at all; a Windows program imports at least kernel32.dll")
endif()

set(imports "")
set(foreign "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^DLL Name: *" "" dll "${line}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" dll)
  list(APPEND imports ${dll})
  if(NOT dll IN_LIST allowed AND NOT dll MATCHES "^api-ms-win-.*\\.dll$")
    list(APPEND foreign ${dll})
  endif()
endforeach()
list(REMOVE_DUPLICATES imports)
list(JOIN imports ", " imports)
if(foreign)
  list(REMOVE_DUPLICATES foreign)
  list(JOIN foreign ", " foreign)
  message(FATAL_ERROR "${name} imports DLLs that are not Windows system DLLs: ${foreign}\n"
    "All imports: ${imports}")
endif()
message(STATUS "${name} imports: ${imports}")
