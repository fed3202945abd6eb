# Checks of the built programs. Each is a cmake -P script that runs on the
# build machine, so they run in every build tree, the Windows ones included
# (where no Windows test binary may be able to run).
set(_vek_module_checks ${CMAKE_CURRENT_LIST_DIR})

function(vek_add_module_check name script)
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} ${ARGN} -P ${_vek_module_checks}/${script})
  set_tests_properties(${name} PROPERTIES LABELS module)
endfunction()

# Every module and console front-end: neither the archive signature nor the
# translation-block marker may appear in its bytes.
foreach(program vek-sfx vek-sfx-con)
  if(TARGET ${program})
    vek_add_module_check(module-${program}-markers no_markers.cmake
      -DFILE=$<TARGET_FILE:${program}>)
  endif()
endforeach()

if(WIN32)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(machine 0x8664)  # x86_64
  else()
    set(machine 0x14c)   # i386
  endif()
  set(programs vek-sfx vek-sfx-con)
  set(subsystems 2 3)  # Windows GUI, console
  foreach(program subsystem IN ZIP_LISTS programs subsystems)
    if(TARGET ${program})
      vek_add_module_check(module-${program}-pe pe_header.cmake
        -DFILE=$<TARGET_FILE:${program}> -DMACHINE=${machine} -DSUBSYSTEM=${subsystem})
      vek_add_module_check(module-${program}-imports pe_imports.cmake
        -DFILE=$<TARGET_FILE:${program}> -DOBJDUMP=${CMAKE_OBJDUMP})
    endif()
  endforeach()
  if(TARGET vek-sfx)
    vek_add_module_check(module-vek-sfx-size stripped_size.cmake
      -DFILE=$<TARGET_FILE:vek-sfx> -DSTRIP=${CMAKE_STRIP} -DLIMIT=524288
      -DCOPY=${CMAKE_CURRENT_BINARY_DIR}/module-checks/vek-sfx.stripped.exe)
  endif()
endif()
