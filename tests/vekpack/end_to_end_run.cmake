# Runs the vekpack program the way a build script would: a reproducible
# archive, a self-extractor, and the refusals with their exit codes.
# Arguments: VEKPACK, MODULE, EMULATOR (may be empty), WORK (a scratch folder).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/tree/docs ${WORK}/tree/empty)
file(WRITE ${WORK}/tree/readme.txt "Read me first.\n")
file(WRITE ${WORK}/tree/docs/guide.txt "Chapter one.\nChapter two.\n")
file(WRITE ${WORK}/script.txt ";Installer script\nSilent=1\n")
# Relative names only: the program may run under an emulator with its own
# idea of absolute paths.
file(COPY ${MODULE} DESTINATION ${WORK})
get_filename_component(module ${MODULE} NAME)
file(SIZE ${WORK}/${module} module_size)

function(vekpack expected_code)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=1700000000 ${EMULATOR} ${VEKPACK} ${ARGN}
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE code ERROR_VARIABLE errors OUTPUT_QUIET)
  if(NOT code STREQUAL expected_code)
    message(FATAL_ERROR "vekpack ${ARGN}: exit code ${code}, expected ${expected_code}\n${errors}")
  endif()
  set(errors "${errors}" PARENT_SCOPE)
endfunction()

# Two runs of the same input give the same bytes.
vekpack(0 create -q --comment script.txt first.vek tree)
vekpack(0 create -q --comment script.txt second.vek tree)
file(SHA256 ${WORK}/first.vek first_hash)
file(SHA256 ${WORK}/second.vek second_hash)
if(NOT first_hash STREQUAL second_hash)
  message(FATAL_ERROR "two runs on the same input differ")
endif()
set(signature "56656b211a070100")
file(READ ${WORK}/first.vek start HEX LIMIT 8)
if(NOT start STREQUAL signature)
  message(FATAL_ERROR "the archive starts with ${start}")
endif()

# A self-extractor: the module's bytes, then the archive's.
vekpack(0 create -q --sfx ${module} setup.exe tree)
file(READ ${WORK}/${module} module_hex HEX)
file(READ ${WORK}/setup.exe prefix_hex HEX LIMIT ${module_size})
if(NOT prefix_hex STREQUAL module_hex)
  message(FATAL_ERROR "the self-extractor does not begin with the module")
endif()
file(READ ${WORK}/setup.exe after_module HEX OFFSET ${module_size} LIMIT 8)
if(NOT after_module STREQUAL signature)
  message(FATAL_ERROR "no archive signature right after the module: ${after_module}")
endif()

# Refusals: a usage error, and failures that leave nothing behind.
vekpack(2 create -m 6 compressed.vek tree)
if(NOT errors MATCHES "unknown method")
  message(FATAL_ERROR "-m 6 gave: ${errors}")
endif()
vekpack(1 create -q missing.vek no-such-folder)
file(MAKE_DIRECTORY ${WORK}/folder.vek)
vekpack(1 create -q folder.vek tree)
file(GLOB leftovers ${WORK}/compressed.vek* ${WORK}/missing.vek* ${WORK}/folder.vek.*)
if(leftovers)
  message(FATAL_ERROR "failed runs left files behind: ${leftovers}")
endif()
