# Helpers shared by every folder's CMakeLists: tests, fuzz targets, benchmarks.

# The gtest suites defined in SOURCES (TEST, TEST_F, TEST_P, TYPED_TEST...), in order of appearance.
function(kasomat_gtest_suites out)
  set(suites)
  foreach(src IN LISTS ARGN)
    get_filename_component(abs ${src} ABSOLUTE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${abs})
    file(STRINGS ${abs} lines REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)[ \t]*\\(")
    foreach(line IN LISTS lines)
      if(line MATCHES "^[ \t]*[A-Z_]+[ \t]*\\([ \t]*([A-Za-z0-9_]+)")
        list(APPEND suites ${CMAKE_MATCH_1})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES suites)
  set(${out} ${suites} PARENT_SCOPE)
endfunction()

# Areas whose Windows tests show no windows; they run in parallel with everything.
set(KASOMAT_HEADLESS_AREAS smoke hash install platform.rtl platform.classes platform.graphics platform.paradox)

# kasomat_test(NAME target AREA dotted.area SOURCES ... [LIBS ...] [ARGS ...] [LABELS ...])
# Builds one GoogleTest executable and registers one CTest test per suite:
# <flavour>.<area>.<Suite>. Under the Windows flavour CTest runs it through Wine.
function(kasomat_test)
  cmake_parse_arguments(T "" "NAME;AREA" "SOURCES;LIBS;ARGS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} kasomat_test_main GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE KASOMAT_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                             KASOMAT_BINARY_DIR="${CMAKE_BINARY_DIR}")
  kasomat_gtest_suites(suites ${T_SOURCES})
  if(NOT suites)
    message(FATAL_ERROR "${T_NAME}: no TEST found in its sources")
  endif()
  foreach(suite IN LISTS suites)
    set(name ${KASOMAT_FLAVOUR}.${T_AREA}.${suite})
    add_test(NAME ${name}
             COMMAND ${T_NAME} --gtest_filter=${suite}.*:${suite}/*:*/${suite}.*:*/${suite}/* ${T_ARGS}
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES TIMEOUT 600 LABELS "${KASOMAT_FLAVOUR};${T_LABELS}"
                         FAIL_REGULAR_EXPRESSION "\\[  PASSED  \\] 0 tests")
    if(KASOMAT_WIN32 AND NOT T_AREA IN_LIST KASOMAT_HEADLESS_AREAS)
      # Windows of one test process would take the activation and the focus from another's: tests that
      # show windows share Wine's one desktop one at a time.
      set_tests_properties(${name} PROPERTIES RESOURCE_LOCK wine-desktop)
    endif()
  endforeach()
endfunction()

# kasomat_script_test(NAME dotted.name COMMAND ... [XVFB])
# A test run by a shell script (screenshots under Xvfb and the like). XVFB tests share one
# X-driver Wine prefix and so run one at a time.
function(kasomat_script_test)
  cmake_parse_arguments(T "XVFB" "NAME" "COMMAND" ${ARGN})
  set(name ${KASOMAT_FLAVOUR}.${T_NAME})
  add_test(NAME ${name} COMMAND ${T_COMMAND})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600 LABELS ${KASOMAT_FLAVOUR})
  if(T_XVFB)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK xvfb LABELS "${KASOMAT_FLAVOUR};xvfb")
  endif()
endfunction()

# kasomat_fuzz(NAME target AREA dotted.area SOURCES ... [LIBS ...] [CORPUS dir] [MAX_LEN bytes])
# A libFuzzer target (LLVMFuzzerTestOneInput). Native flavour only. Built with clang and
# KASOMAT_LIBFUZZER=ON it is a real fuzzer (scripts/fuzz.sh); otherwise a driver replays the
# seed corpus, and CTest runs that replay under the sanitizers. MAX_LEN lets scripts/fuzz.sh try inputs
# that long (libFuzzer otherwise stays near the longest seed, at most 4096 bytes): for text targets.
function(kasomat_fuzz)
  if(WIN32)
    return()
  endif()
  cmake_parse_arguments(F "" "NAME;AREA;CORPUS;MAX_LEN" "SOURCES;LIBS" ${ARGN})
  if(KASOMAT_LIBFUZZER)
    add_executable(${F_NAME} ${F_SOURCES})
    target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${F_NAME} ${F_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/fuzz_replay.cpp)
  endif()
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  set_property(GLOBAL APPEND PROPERTY KASOMAT_FUZZ_TARGETS ${F_NAME})
  if(F_CORPUS)
    get_filename_component(corpus ${F_CORPUS} ABSOLUTE)
  else()
    set(corpus)
  endif()
  # scripts/fuzz.sh seeds a run from the corpus the replay test uses.
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz-seeds/${F_NAME} "${corpus}")
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz-max-len/${F_NAME} "${F_MAX_LEN}")
  if(NOT KASOMAT_LIBFUZZER)
    set(name ${KASOMAT_FLAVOUR}.${F_AREA}.fuzz.${F_NAME})
    add_test(NAME ${name} COMMAND ${F_NAME} ${corpus})
    set_tests_properties(${name} PROPERTIES TIMEOUT 600 LABELS "${KASOMAT_FLAVOUR};fuzz")
  endif()
endfunction()

# kasomat_benchmark(NAME target SOURCES ... [LIBS ...]): Google Benchmark, native flavour only.
function(kasomat_benchmark)
  if(WIN32)
    return()
  endif()
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
