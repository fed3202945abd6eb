# cmake -DFILE=<program> -DSTRIP=<strip> -DLIMIT=<bytes> -DCOPY=<path> -P stripped_size.cmake
# Strips a copy of FILE (the program itself stays as built) and checks that
# the copy is at most LIMIT bytes.
cmake_minimum_required(VERSION 3.25)
foreach(var FILE STRIP LIMIT COPY)
  if(NOT ${var})
    message(FATAL_ERROR "stripped_size.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT EXISTS "${FILE}")
  message(FATAL_ERROR "${FILE} does not exist: was it built?")
endif()
get_filename_component(name "${FILE}" NAME)

get_filename_component(folder "${COPY}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
file(COPY_FILE "${FILE}" "${COPY}")
execute_process(COMMAND ${STRIP} --strip-all ${COPY}
  ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${STRIP} ${COPY} failed (${result}): ${errors}")
endif()
file(SIZE "${FILE}" built)
file(SIZE "${COPY}" size)
math(EXPR kib "(${size} + 1023) / 1024")
math(EXPR limit_kib "${LIMIT} / 1024")
if(size GREATER LIMIT)
  math(EXPR over "${size} - ${LIMIT}")
  message(FATAL_ERROR "${name} stripped is ${size} bytes (${kib} KiB), ${over} bytes over "
    "the budget of ${LIMIT} bytes (${limit_kib} KiB)")
endif()
message(STATUS "${name}: ${size} bytes stripped (${kib} KiB of ${limit_kib} KiB), ${built} as built")
