# The program that shows the module's prompts for the GUI tests; it carries
# the module's resources (dialogs, strings, icon, logo).
if(WIN32)
  add_executable(vek-prompt-host gui/prompt_host_win32.cpp ${VEK_MODULE_RC})
  target_link_libraries(vek-prompt-host PRIVATE vek_extract vek_ui vek_flags)
  target_link_options(vek-prompt-host PRIVATE -municode)
endif()
