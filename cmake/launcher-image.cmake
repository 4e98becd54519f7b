# How a launcher image is linked from its objects, libraries and resource
# script: the windowed and the console image alike.
function(launcher_image_options target rc_file arch)
  # No link time in the header: the same sources give the same image.
  target_link_options(${target} PRIVATE -municode -static -s -Wl,--gc-sections -Wl,--no-insert-timestamp
                      $<$<STREQUAL:${arch},x86>:-Wl,--large-address-aware>)
  # The launcher starts at its own entry point (launcher/main_win.cpp), not
  # in the C runtime's start-up code; x86 symbols carry a leading underscore.
  # Without that code nobody would apply pseudo relocations, so none may be
  # needed: when one is (ld then aborts), look for an object at namespace
  # scope with a destructor, whose registration with atexit needs one.
  target_link_options(${target} PRIVATE -nostartfiles -Wl,--disable-runtime-pseudo-reloc
                      -Wl,-e,$<$<STREQUAL:${arch},x86>:_>launcherEntry)
  # Optimised whole: one copy of each constant and library member instead of
  # one per file, and what only one caller needs goes into it (7 KB less in
  # the x86 image). A single partition keeps it one unit. Without msvcrt
  # named once more right after our own libraries, ld (binutils 2.40) crashes
  # on the link-time objects.
  if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
    target_link_options(${target} PRIVATE -flto -flto-partition=one -Oz)
  endif()
  target_link_libraries(${target} PRIVATE msvcrt)
  # Import names in lower case: under Wine each one written otherwise costs
  # a scan of system32 at every start (see the script).
  find_program(LAUNCHER_PERL perl REQUIRED)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${LAUNCHER_PERL} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/lowercase-import-names.pl $<TARGET_FILE:${target}>
    VERBATIM)
  # Keep the resource compiler on UTF-8: the German texts are stored that way.
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:RC>:-c65001>)
  # windres reports no dependencies: the script is compiled again whenever a
  # file it includes changes.
  file(GLOB resources CONFIGURE_DEPENDS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../src/resources/*)
  list(FILTER resources EXCLUDE REGEX "/icon$")
  set_property(SOURCE ${rc_file} APPEND PROPERTY OBJECT_DEPENDS ${resources})
endfunction()
