# Checks a branded launcher like launcher.exe (check-launcher-image.cmake);
# the x86 one may be larger than the product's 100 KB by the icon and the
# embedded settings it carries, and no more.
#   cmake -DIMAGE=... -DOBJDUMP=... -DARCH=x86|x64 -DICON=... -DSETTINGS_DIR=... -DCHECK=... -P check-branded-image.cmake
cmake_minimum_required(VERSION 3.25)
set(MAX_SIZE "")
if(ARCH STREQUAL "x86")
  file(SIZE ${ICON} icon_size)
  file(SIZE ${SETTINGS_DIR}/settings-9000.bin passphrase_size)
  file(SIZE ${SETTINGS_DIR}/settings-8000.bin settings_size)
  math(EXPR MAX_SIZE "102400 + ${icon_size} + ${passphrase_size} + ${settings_size}")
  message(STATUS "allowed: 102400 + icon ${icon_size} + settings ${passphrase_size} + ${settings_size} = ${MAX_SIZE} bytes")
endif()
include(${CHECK})
