# Checks a branded launcher like launcher.exe (check-launcher-image.cmake);
# the x86 one may be larger than the product's launcher.exe (itself held to
# 100 KB plus its default icon) by what it carries instead and besides: its
# icon in place of the default one, and the embedded settings. The sum is
# rounded up to the 512-byte blocks an image's file grows by.
#   cmake -DIMAGE=... -DOBJDUMP=... -DARCH=x86|x64 -DICON=... -DSETTINGS_DIR=...
#         -DPRODUCT_IMAGE=... -DDEFAULT_ICON=... -DCHECK=... -P check-branded-image.cmake
cmake_minimum_required(VERSION 3.25)
set(MAX_SIZE "")
if(ARCH STREQUAL "x86")
  file(SIZE ${PRODUCT_IMAGE} product_size)
  file(SIZE ${DEFAULT_ICON} default_icon_size)
  file(SIZE ${ICON} icon_size)
  file(SIZE ${SETTINGS_DIR}/settings-9000.bin passphrase_size)
  file(SIZE ${SETTINGS_DIR}/settings-8000.bin settings_size)
  math(EXPR MAX_SIZE "${product_size} - ${default_icon_size} + ${icon_size} + ${passphrase_size} + ${settings_size}")
  math(EXPR MAX_SIZE "(${MAX_SIZE} + 511) / 512 * 512")
  message(STATUS "allowed: launcher.exe ${product_size} - default icon ${default_icon_size} + icon ${icon_size}"
                 " + settings ${passphrase_size} + ${settings_size}, in 512-byte blocks: ${MAX_SIZE} bytes")
endif()
include(${CHECK})
