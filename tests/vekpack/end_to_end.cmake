# vekpack: what its test binary needs from the build, and runs of the real
# program (under the emulator in Windows trees).
# A sanitizer build's front-end outgrows the range the signature search
# covers, so it cannot carry an archive; those trees test without a module.
if(VEK_SANITIZE)
  unset(_vekpack_module)
elseif(TARGET vek-sfx)
  set(_vekpack_module vek-sfx)
elseif(TARGET vek-sfx-con)
  set(_vekpack_module vek-sfx-con)
endif()

if(TEST vekpack_tests)
  set(_vekpack_env)
  # A real tree of a few hundred files; the Windows tests make their own.
  if(NOT WIN32 AND IS_DIRECTORY /usr/share/X11)
    list(APPEND _vekpack_env "VEK_REAL_TREE=/usr/share/X11")
  endif()
  if(_vekpack_module)
    list(APPEND _vekpack_env "VEK_SFX_MODULE=$<TARGET_FILE:${_vekpack_module}>")
  endif()
  set_tests_properties(vekpack_tests PROPERTIES ENVIRONMENT "${_vekpack_env}")
endif()

if(TARGET vekpack AND _vekpack_module AND (NOT CMAKE_CROSSCOMPILING OR CMAKE_CROSSCOMPILING_EMULATOR))
  add_test(NAME e2e-vekpack-create
    COMMAND ${CMAKE_COMMAND}
      -DVEKPACK=$<TARGET_FILE:vekpack>
      -DMODULE=$<TARGET_FILE:${_vekpack_module}>
      "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/vekpack-e2e
      -P ${CMAKE_CURRENT_LIST_DIR}/end_to_end_run.cmake)
endif()
