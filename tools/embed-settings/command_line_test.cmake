# Runs embed-settings as a user would: arguments, inputs and outputs that go
# wrong, and the encodings and line ends that must give the same resource.
# Called by CTest with TOOL (the program) and WORK (a scratch folder).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(expect name code pattern)
  execute_process(COMMAND ${TOOL} ${ARGN} RESULT_VARIABLE result
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result STREQUAL code OR NOT "${out}${err}" MATCHES "${pattern}")
    message(SEND_ERROR "${name}: exit ${result} (want ${code}), output:\n${out}${err}")
  endif()
endfunction()

# The same settings text in the encodings and line ends the tool accepts.
string(ASCII 239 187 191 utf8_bom)
file(WRITE ${WORK}/lf.ini "[Application]\nMain Class=a.Grüße\n")
file(WRITE ${WORK}/crlf-bom.ini "${utf8_bom}[Application]\r\nMain Class=a.Grüße\r\n")
file(WRITE ${WORK}/cr.ini "[Application]\rMain Class=a.Grüße\r")
set(keys --upgrade-code "{UPGRADE-CODE}" --passphrase "pass word")

expect("--help" 0 "Usage: embed-settings --settings FILE" --help)
expect("no arguments" 2 "--settings is missing")
expect("unknown argument" 2 "unknown argument '--colour'" --colour red)
expect("missing value" 2 "--out-dir needs a value" --settings ${WORK}/lf.ini ${keys} --out-dir)
expect("repeated option" 2 "--passphrase given twice" --settings ${WORK}/lf.ini ${keys} --passphrase x --out-dir ${WORK}/o)
expect("missing upgrade code" 2 "--upgrade-code is missing" --settings ${WORK}/lf.ini --passphrase p --out-dir ${WORK}/o)
# An empty argument cannot pass through a function's ARGN.
execute_process(COMMAND ${TOOL} --settings ${WORK}/lf.ini --upgrade-code u --passphrase "" --out-dir ${WORK}/o
                RESULT_VARIABLE result ERROR_VARIABLE err)
if(NOT result STREQUAL 2 OR NOT err MATCHES "--passphrase must be printable ASCII")
  message(SEND_ERROR "empty passphrase: exit ${result} (want 2), output:\n${err}")
endif()
expect("non-ASCII passphrase" 2 "--passphrase must be printable ASCII" --settings ${WORK}/lf.ini --upgrade-code u --passphrase "Schlüssel" --out-dir ${WORK}/o)
expect("settings is a folder" 1 "cannot read .*: it is a folder" --settings ${WORK} ${keys} --out-dir ${WORK}/o)
expect("unreadable settings" 1 "cannot read .*missing.ini" --settings ${WORK}/missing.ini ${keys} --out-dir ${WORK}/o)

string(ASCII 255 ff)
file(WRITE ${WORK}/bad.ini "[A]\nkey=${ff}\n")
expect("bad UTF-8" 1 "not valid UTF-8 \\(at byte 8\\)" --settings ${WORK}/bad.ini ${keys} --out-dir ${WORK}/o)
string(ASCII 254 255 be_bom)
file(WRITE ${WORK}/be.ini "${be_bom}")
expect("UTF-16BE" 1 "big-endian" --settings ${WORK}/be.ini ${keys} --out-dir ${WORK}/o)
# UTF-16 without a byte order mark: valid UTF-8 bytes, but NULs between them.
# CMake strings cannot hold NUL, so printf writes them.
execute_process(COMMAND printf "[\\000A\\000]\\000\\n\\000" OUTPUT_FILE ${WORK}/utf16-no-bom.ini)
file(SIZE ${WORK}/utf16-no-bom.ini nul_size)
if(NOT nul_size EQUAL 8)
  message(SEND_ERROR "could not write the UTF-16 test file (${nul_size} bytes)")
endif()
expect("UTF-16 without BOM" 1 "NUL character \\(at byte 1\\)" --settings ${WORK}/utf16-no-bom.ini ${keys} --out-dir ${WORK}/nul)
if(EXISTS ${WORK}/nul/settings-8000.bin)
  message(SEND_ERROR "refused settings still gave a resource")
endif()
file(WRITE ${WORK}/empty.ini "")
expect("empty settings" 1 "settings text is empty" --settings ${WORK}/empty.ini ${keys} --out-dir ${WORK}/o)
expect("out dir under a file" 1 "cannot create" --settings ${WORK}/lf.ini ${keys} --out-dir ${WORK}/lf.ini/sub)
file(MAKE_DIRECTORY ${WORK}/blocked/settings-8000.bin)
expect("unwritable output" 1 "cannot write .*settings-8000.bin" --settings ${WORK}/lf.ini ${keys} --out-dir ${WORK}/blocked)
expect("non-ASCII upgrade code warns" 0 "warning: the upgrade code is not printable ASCII"
       --settings ${WORK}/lf.ini --upgrade-code "Grüße" --passphrase p --out-dir ${WORK}/warned)

# Success: a nested folder is created and holds the three files.
foreach(input lf crlf-bom cr)
  expect("${input}" 0 "^$" --settings ${WORK}/${input}.ini ${keys} --out-dir ${WORK}/out/${input})
endforeach()
foreach(f settings-9000.bin settings-8000.bin embedded-settings.rc)
  if(NOT EXISTS ${WORK}/out/lf/${f})
    message(SEND_ERROR "${f} was not written")
  endif()
endforeach()
file(READ ${WORK}/out/lf/embedded-settings.rc rc)
if(NOT rc MATCHES "LANGUAGE 0, 0\n9000 RCDATA \"settings-9000.bin\"\n8000 RCDATA \"settings-8000.bin\"\n$")
  message(SEND_ERROR "unexpected resource script:\n${rc}")
endif()
# 9000 holds the 9-character passphrase, 8000 the
# 35 code units of the text with CR LF line ends, two bytes each.
file(SIZE ${WORK}/out/lf/settings-9000.bin size)
if(NOT size EQUAL 18)
  message(SEND_ERROR "settings-9000.bin has ${size} bytes, want 18")
endif()
file(SIZE ${WORK}/out/lf/settings-8000.bin size)
if(NOT size EQUAL 70)
  message(SEND_ERROR "settings-8000.bin has ${size} bytes, want 70")
endif()
# Same text, same bytes, whatever the encoding or line ends of the file.
foreach(input crlf-bom cr)
  foreach(f settings-9000.bin settings-8000.bin)
    file(SHA256 ${WORK}/out/lf/${f} want)
    file(SHA256 ${WORK}/out/${input}/${f} got)
    if(NOT want STREQUAL got)
      message(SEND_ERROR "${input}: ${f} differs from the one made from lf.ini")
    endif()
  endforeach()
endforeach()
