# Checks a built launcher.exe: it imports only Windows system DLLs, none of
# those that only some starts need (they are bound when first used), it is a
# Windows GUI program (or, with -DSUBSYSTEM=console, a console program) whose import names are all in lower case (as the
# system's files are named: Wine's loader looks for the name as written
# first) and whose checksum is right, and (with MAX_SIZE) it is no larger
# than that.
#   cmake -DIMAGE=launcher.exe -DOBJDUMP=objdump [-DMAX_SIZE=bytes] [-DSUBSYSTEM=console]
#         [-DSIZE_REFERENCE=other.exe -DMAX_PERCENT=n] -P check-launcher-image.cmake
cmake_minimum_required(VERSION 3.25)
set(allowed kernel32 user32 gdi32 advapi32 msvcrt)
set(bound_on_first_use shell32 shlwapi comctl32 ole32 oleaut32 gdiplus)
# The image starts at its own entry point, without the C runtime's start-up
# code: of the C runtime it may use only what works without it (memory,
# strings, character classes). getenv, atexit, stdio and the like would
# compile and link, and then read tables that nothing built.
set(crt_without_start_up
  abort calloc free malloc realloc
  memchr memcmp memcpy memmove memset
  strchr strcmp strlen strncmp strrchr strstr
  wcschr wcscmp wcslen wcsncmp wcsrchr wcsstr
  isspace isdigit iswspace iswdigit iswalpha tolower toupper towlower towupper)

if(NOT EXISTS "${IMAGE}")
  message(FATAL_ERROR "${IMAGE} does not exist: build the Windows presets first")
endif()
execute_process(COMMAND ${OBJDUMP} -p ${IMAGE} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} -p ${IMAGE} failed")
endif()

set(problems "")
string(REGEX MATCHALL "DLL Name: [^\n]+" names "${headers}")
set(imports "")
foreach(line IN LISTS names)
  string(REGEX REPLACE "DLL Name: *" "" dll "${line}")
  string(STRIP "${dll}" dll)
  list(APPEND imports ${dll})
  string(TOLOWER "${dll}" lower)
  if(NOT dll STREQUAL lower)
    list(APPEND problems "imports ${dll}, not written in lower case")
  endif()
  string(REGEX REPLACE "\\.dll$" "" base "${lower}")
  if(base IN_LIST bound_on_first_use)
    list(APPEND problems "imports ${dll} at start; a normal start does not need it")
  elseif(NOT base IN_LIST allowed)
    list(APPEND problems "imports ${dll}, which is not one of the allowed system DLLs")
  endif()
endforeach()
message(STATUS "${IMAGE} imports: ${imports}")

# The functions taken from the C runtime, from the import table's names.
string(REGEX MATCH "DLL Name: msvcrt\\.dll\n[^\n]*\n([^\n]+\n)*" crt_table "${headers}")
# GNU objdump writes "\t<address>\t <hint> <name>", llvm-objdump (the ARM64
# images) "  <hint>  <name>".
string(REGEX MATCHALL "\n[ \t]+([0-9a-fA-F]+\t +)?[0-9]+ +[A-Za-z0-9_]+" crt_entries "${crt_table}")
set(crt_functions "")
foreach(entry IN LISTS crt_entries)
  string(REGEX REPLACE ".* ([A-Za-z0-9_]+)$" "\\1" function "${entry}")
  list(APPEND crt_functions ${function})
  if(NOT function IN_LIST crt_without_start_up)
    list(APPEND problems "imports ${function} from msvcrt.dll, which needs the C runtime's start-up")
  endif()
endforeach()
message(STATUS "${IMAGE} C runtime functions: ${crt_functions}")
if("msvcrt.dll" IN_LIST imports AND NOT crt_functions)
  list(APPEND problems "imports msvcrt.dll, but no function names were read from it")
endif()
if(NOT imports)
  list(APPEND problems "no imports found (is it a PE image?)")
endif()

if(SUBSYSTEM STREQUAL "console")
  if(NOT headers MATCHES "Subsystem[ \t]+0*3[ \t]+\\(Windows CUI\\)")
    list(APPEND problems "its subsystem is not Windows CUI")
  endif()
elseif(NOT headers MATCHES "Subsystem[ \t]+0*2[ \t]+\\(Windows GUI\\)")
  list(APPEND problems "its subsystem is not Windows GUI")
endif()

find_program(PERL perl REQUIRED)
execute_process(COMMAND ${PERL} ${CMAKE_CURRENT_LIST_DIR}/../../cmake/lowercase-import-names.pl --check-sum ${IMAGE}
                ERROR_VARIABLE checksum_problem ERROR_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE checksum_failed)
if(checksum_failed)
  list(APPEND problems "${checksum_problem}")
endif()

file(SIZE ${IMAGE} size)
message(STATUS "${IMAGE} size: ${size} bytes")
if(MAX_SIZE AND size GREATER MAX_SIZE)
  list(APPEND problems "it is ${size} bytes, more than ${MAX_SIZE}")
endif()
# With SIZE_REFERENCE and MAX_PERCENT: no larger than that share of another image.
if(SIZE_REFERENCE)
  file(SIZE ${SIZE_REFERENCE} reference)
  math(EXPR percent "${size} * 100 / ${reference}")
  message(STATUS "${IMAGE} is ${percent} % of ${SIZE_REFERENCE} (${reference} bytes)")
  math(EXPR scaled "${size} * 100")
  math(EXPR limit "${reference} * ${MAX_PERCENT}")
  if(scaled GREATER limit)
    list(APPEND problems "it is ${percent} % of ${SIZE_REFERENCE}, more than ${MAX_PERCENT} %")
  endif()
endif()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "${IMAGE}:\n  ${text}")
endif()
