# Compiler settings for the project's own targets (not for GoogleTest).
add_library(vek_flags INTERFACE)
target_compile_options(vek_flags INTERFACE -Wall -Wextra -Werror=return-type)
target_include_directories(vek_flags INTERFACE ${PROJECT_SOURCE_DIR}/src)

if(WIN32)
  target_compile_definitions(vek_flags INTERFACE
    UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
  # Unused code goes, so the module keeps well inside its size budget. No
  # -fdata-sections: mingw then puts zero-filled objects into the file's
  # .data instead of .bss.
  target_compile_options(vek_flags INTERFACE -ffunction-sections)
  target_link_options(vek_flags INTERFACE -Wl,--gc-sections)
endif()

if(VEK_SANITIZE)
  target_compile_options(vek_flags INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(vek_flags INTERFACE -fsanitize=address,undefined)
endif()
