# Project-wide compile settings and helpers for tests, fuzzers and benchmarks.

include_guard(GLOBAL)

set(KW_GCC FALSE)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(KW_GCC TRUE)
endif()

# Everything is hidden unless exported on purpose; every module image keeps its
# own copy of the libraries' statics.
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
if(KW_GCC)
  # Unique (STB_GNU_UNIQUE) symbols would pin a module in memory after dlclose.
  add_compile_options(-fno-gnu-unique)
endif()

if(KW_SANITIZE)
  add_compile_options(-fsanitize=${KW_SANITIZE} -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=${KW_SANITIZE})
  if(KW_SANITIZE MATCHES "undefined")
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()

if(KW_FUZZ)
  # Coverage for the libraries too, so that the fuzzers are guided by them.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

set(KW_TSAN_TARGETS "" CACHE INTERNAL "test executables that also run under TSan")
set(KW_FUZZ_TARGETS "" CACHE INTERNAL "libFuzzer executables")

find_package(Threads REQUIRED)

if(KW_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# kw_add_gtest(NAME name SOURCES ... [LIBS ...] [LABELS ...] [SERIAL])
#   One GoogleTest executable, registered with CTest test by test. The label
#   "tsan" marks tests that the ThreadSanitizer build runs; SERIAL keeps them
#   from running in parallel with each other (shared ports, files, ...).
function(kw_add_gtest)
  cmake_parse_arguments(T "SERIAL" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  if(KW_FUZZ)
    # The fuzz configuration runs only the fuzzers: test programs stay
    # defined (folders refer to them) but are not built or listed.
    set_target_properties(${T_NAME} PROPERTIES EXCLUDE_FROM_ALL TRUE)
    return()
  endif()
  set(props "")
  if(T_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${T_NAME}
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
    DISCOVERY_TIMEOUT 60
    TEST_LIST ${T_NAME}_TESTS
    PROPERTIES ${props})
  # Labels are set from a script that runs after discovery: passed through
  # PROPERTIES, a list of labels would be split into stray properties.
  if(T_LABELS)
    set(script "${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_labels.cmake")
    file(WRITE "${script}"
      "if(${T_NAME}_TESTS)\n  set_tests_properties(\${${T_NAME}_TESTS} PROPERTIES LABELS \"${T_LABELS}\")\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
  endif()
  if("tsan" IN_LIST T_LABELS)
    set(KW_TSAN_TARGETS "${KW_TSAN_TARGETS};${T_NAME}" CACHE INTERNAL "")
  endif()
endfunction()

# kw_add_fuzzer(NAME name SOURCES ... [LIBS ...] [CORPUS dir] [RUNS n])
#   A libFuzzer target, built only with KW_FUZZ=ON under clang, and a CTest
#   entry (label "fuzz") that runs it for a bounded number of runs over its
#   seed corpus.
function(kw_add_fuzzer)
  cmake_parse_arguments(F "" "NAME;CORPUS;RUNS" "SOURCES;LIBS" ${ARGN})
  if(NOT KW_FUZZ)
    return()
  endif()
  if(NOT F_RUNS)
    set(F_RUNS 20000)
  endif()
  add_executable(${F_NAME} ${F_SOURCES})
  target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS} -fsanitize=fuzzer)
  set(work "${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}.corpus")
  set(args "-runs=${F_RUNS} -max_total_time=120 -rss_limit_mb=2048")
  add_test(NAME ${F_NAME}
    COMMAND ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:${F_NAME}> -DWORK=${work}
            "-DSEEDS=${F_CORPUS}" "-DARGS=${args}"
            -P ${PROJECT_SOURCE_DIR}/cmake/RunFuzzer.cmake)
  set_tests_properties(${F_NAME} PROPERTIES LABELS fuzz)
  set(KW_FUZZ_TARGETS "${KW_FUZZ_TARGETS};${F_NAME}" CACHE INTERNAL "")
endfunction()

# kw_add_benchmark(NAME name SOURCES ... [LIBS ...])
function(kw_add_benchmark)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark Threads::Threads)
endfunction()

# kw_dsp_sources(src...): sources whose floating-point results must be
# bit-exact (no fused multiply-add contraction).
function(kw_dsp_sources)
  set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "-ffp-contract=off")
endfunction()

# kw_add_subdirs(): adds every child folder of the current source folder that
# has a CMakeLists.txt, in name order (tests/, bench/ and their groups).
macro(kw_add_subdirs)
  file(GLOB _kw_children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _kw_children)
  foreach(_kw_child ${_kw_children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_kw_child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_kw_child}/CMakeLists.txt)
      add_subdirectory(${_kw_child})
    endif()
  endforeach()
endmacro()
