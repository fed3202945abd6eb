# End-to-end runs of self-extractors that vekpack makes from the console
# front-end: a test program drives both real programs (under the emulator
# in Windows trees, where it runs itself). A sanitizer build of the
# front-end is larger than the signature search reaches, so it cannot carry
# an archive; its code runs in the unit tests there.
if(TARGET vekpack AND TARGET vek-sfx-con AND NOT VEK_SANITIZE)
  vek_add_test_binary(e2e_tests e2e vek_crypt)
endif()
if(TARGET e2e_tests)
  target_sources(e2e_tests PRIVATE
    vekpack/scratch_folder.cpp vekpack/pe_test_image.cpp ${VEK_ARCHIVE_CHECKER} archive/raw_archive.cpp
    $<IF:$<BOOL:${WIN32}>,extract/link_on_disk_win32.cpp,extract/link_on_disk_posix.cpp>)
  # A program that only waits: the hung child of the runner's timeout test.
  add_executable(e2e_sleeper e2e/sleeper_main.cpp)
  target_link_libraries(e2e_sleeper PRIVATE vek_flags)
  # The Setup and Presetup program of the script tests.
  add_executable(e2e_probe e2e/probe_main.cpp)
  target_link_libraries(e2e_probe PRIVATE vek_flags)
  add_dependencies(e2e_tests vekpack vek-sfx-con e2e_sleeper e2e_probe)
endif()
if(TEST e2e_tests)
  set_tests_properties(e2e_tests PROPERTIES
    ENVIRONMENT "VEKPACK=$<TARGET_FILE:vekpack>;VEK_SFX_CON=$<TARGET_FILE:vek-sfx-con>;VEK_SLEEPER=$<TARGET_FILE:e2e_sleeper>;VEK_PROBE=$<TARGET_FILE:e2e_probe>"
    TIMEOUT 1800)
endif()
# Signed Windows self-extractors under Wine: the host's osslsigncode signs
# what vekpack.exe makes.
if(WIN32 AND CMAKE_CROSSCOMPILING_EMULATOR AND TARGET vekpack AND TARGET vek-sfx-con AND NOT VEK_SANITIZE)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_FOUND)
    add_test(NAME e2e-signed-sfx
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/signed_sfx_wine.py
        $<TARGET_FILE:vekpack> $<TARGET_FILE:vek-sfx-con> ${CMAKE_CROSSCOMPILING_EMULATOR}
        ${CMAKE_CURRENT_BINARY_DIR}/signed-sfx-e2e)
    set_tests_properties(e2e-signed-sfx PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED:" TIMEOUT 900)
  endif()
endif()
