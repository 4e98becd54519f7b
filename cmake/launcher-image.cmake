# How a launcher image is linked from its objects, libraries and resource
# script. The normal build and every branded build of an application
# (tools/make-launcher) call this, so both give the same kind of image.
function(launcher_image_options target rc_file arch)
  target_link_options(${target} PRIVATE -municode -static -s -Wl,--gc-sections
                      $<$<STREQUAL:${arch},x86>:-Wl,--large-address-aware>)
  # The launcher starts at its own entry point (launcher/main_win.cpp), not
  # in the C runtime's start-up code; x86 symbols carry a leading underscore.
  # Without that code nobody would apply pseudo relocations, so none may be
  # needed: when one is (ld then aborts), look for an object at namespace
  # scope with a destructor, whose registration with atexit needs one.
  target_link_options(${target} PRIVATE -nostartfiles -Wl,--disable-runtime-pseudo-reloc
                      -Wl,-e,$<$<STREQUAL:${arch},x86>:_>launcherEntry)
  # Keep the resource compiler on UTF-8: the German texts are stored that way.
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:RC>:-c65001>)
  # windres reports no dependencies: the script is compiled again whenever a
  # file it includes changes.
  file(GLOB resources CONFIGURE_DEPENDS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../src/resources/*)
  list(FILTER resources EXCLUDE REGEX "/icon$")
  set_property(SOURCE ${rc_file} APPEND PROPERTY OBJECT_DEPENDS ${resources})
endfunction()
