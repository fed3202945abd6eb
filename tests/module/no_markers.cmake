# cmake -DFILE=<program> -P no_markers.cmake
# The module searches its own file for the archive signature and for the
# translation-block marker; a program whose own bytes hold either would find
# itself. Checks that FILE contains neither: the signature as bytes, the
# marker as single bytes or as UTF-16LE. The patterns are written in hex so
# that this script does not hold them as text.
cmake_minimum_required(VERSION 3.25)
if(NOT FILE)
  message(FATAL_ERROR "no_markers.cmake needs -DFILE=...")
endif()
if(NOT EXISTS "${FILE}")
  message(FATAL_ERROR "${FILE} does not exist: was it built?")
endif()
get_filename_component(name "${FILE}" NAME)

set(signature 56656b211a07)              # archive signature, 6 bytes
set(marker 2a2a2a6d657373616765732a2a)   # translation-block marker, 13 characters
string(REGEX REPLACE "(..)" "\\100" marker_utf16 "${marker}")

file(READ "${FILE}" content HEX)

# Sets `out` to the byte offsets at which `pattern` (hex) starts in `content`.
# A hit at an odd hex position straddles two bytes and does not count.
function(find_bytes pattern out)
  set(offsets "")
  set(rest "${content}")
  set(base 0)
  while(TRUE)
    string(FIND "${rest}" "${pattern}" at)
    if(at EQUAL -1)
      break()
    endif()
    math(EXPR position "${base} + ${at}")
    math(EXPR odd "${position} % 2")
    if(NOT odd)
      math(EXPR offset "${position} / 2")
      math(EXPR offset_hex "${offset}" OUTPUT_FORMAT HEXADECIMAL)
      list(APPEND offsets "${offset} (${offset_hex})")
    endif()
    math(EXPR next "${at} + 1")
    string(SUBSTRING "${rest}" ${next} -1 rest)
    math(EXPR base "${position} + 1")
  endwhile()
  set(${out} "${offsets}" PARENT_SCOPE)
endfunction()

set(problems "")
foreach(kind signature marker marker_utf16)
  find_bytes(${${kind}} offsets)
  if(offsets)
    list(JOIN offsets ", " offsets)
    string(REGEX REPLACE "(..)" "\\1 " bytes "${${kind}}")
    string(STRIP "${bytes}" bytes)
    if(kind STREQUAL "signature")
      set(what "the archive signature")
    elseif(kind STREQUAL "marker")
      set(what "the translation-block marker in single bytes")
    else()
      set(what "the translation-block marker in UTF-16LE")
    endif()
    string(APPEND problems "\n  ${what} (${bytes}) at byte offset ${offsets}")
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "${name} contains bytes that the module searches for in its own file:${problems}")
endif()
file(SIZE "${FILE}" size)
message(STATUS "${name}: ${size} bytes, neither signature nor marker found")
