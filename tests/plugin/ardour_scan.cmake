# Runs Ardour's VST3 scanner on the bundle and checks what it found:
# cmake -DSCANNER=... -DBUNDLE=... -DCACHE=... -P ardour_scan.cmake
get_filename_component(libdir "${SCANNER}" DIRECTORY)
file(REMOVE_RECURSE "${CACHE}")
file(MAKE_DIRECTORY "${CACHE}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env "LD_LIBRARY_PATH=${libdir}" "XDG_CACHE_HOME=${CACHE}" "HOME=${CACHE}"
          "${SCANNER}" -f -v "${BUNDLE}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 120)
set(all "${out}${err}")
message("${all}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the scanner failed (${status})")
endif()
foreach(pattern
    "Found Plugin: Tarvex Varsel"
    "name=\"Tarvex Varsel\""
    "vendor=\"Tarvex International\""
    "category=\"Fx\\|Pan\""
    "n_inputs=\"1\""
    "n_outputs=\"2\""
    "n_aux_inputs=\"0\""
    "n_aux_outputs=\"0\""
    "uid=\"C356A247A696417FBA6DB95A1B8DDC69\"")
  if(NOT all MATCHES "${pattern}")
    message(FATAL_ERROR "the scanner's report lacks ${pattern}")
  endif()
endforeach()
