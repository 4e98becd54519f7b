# Each room of src/ registers its files here; src/CMakeLists.txt turns them
# into the libraries. Portable files hold logic without a Windows call and are
# built and tested natively too; Windows files are the thin shell around them.
function(launcher_portable_sources)
  foreach(f IN LISTS ARGN)
    set_property(GLOBAL APPEND PROPERTY LAUNCHER_PORTABLE_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
endfunction()

function(launcher_windows_sources)
  foreach(f IN LISTS ARGN)
    set_property(GLOBAL APPEND PROPERTY LAUNCHER_WINDOWS_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
endfunction()

# A room registers its files by name: "*_win.cpp" calls Windows, every other
# "*.cpp" is portable. New files need no edit of any list.
function(launcher_room)
  file(GLOB all CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.cpp)
  set(portable "")
  set(windows "")
  foreach(f IN LISTS all)
    if(f MATCHES "_win\\.cpp$")
      list(APPEND windows ${f})
    elseif(NOT f STREQUAL "main_win.cpp" AND NOT f STREQUAL "lean_runtime.cpp" AND NOT f STREQUAL "arm64_runtime.cpp")
      list(APPEND portable ${f})
    endif()
  endforeach()
  list(REMOVE_ITEM windows main_win.cpp)
  launcher_portable_sources(${portable})
  launcher_windows_sources(${windows})
endfunction()
