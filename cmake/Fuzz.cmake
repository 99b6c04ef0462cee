# EKYC_FUZZ builds the libFuzzer targets of fuzz/ and nothing else: the tree `scripts/test --fuzz`
# builds with clang. Every object is built with the fuzzer's coverage hooks, AddressSanitizer and
# UndefinedBehaviorSanitizer; only the targets link libFuzzer's main. Included before any target is
# defined, so that each one gets the flags; the top CMakeLists.txt stops after it in this tree.

option(EKYC_FUZZ "Build only the fuzz targets (clang, libFuzzer, ASan, UBSan) and run them under CTest" OFF)
set(EKYC_FUZZ_SECONDS 20 CACHE STRING "How long CTest lets each fuzz target run")

if(NOT EKYC_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "EKYC_FUZZ needs clang (libFuzzer): configure with CC=clang CXX=clang++")
endif()

# A finding stops the run, undefined behaviour included; frame pointers keep the reports' stacks whole.
set(ekyc_fuzz_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
add_compile_options(-fsanitize=fuzzer-no-link ${ekyc_fuzz_sanitizers})
add_link_options(${ekyc_fuzz_sanitizers})

# ekyc_add_fuzzer(NAME SOURCES file... [LIBS target...])
#   A libFuzzer target and its CTest run (label fuzz): EKYC_FUZZ_SECONDS of fuzzing from the seeds
#   of fuzz/corpus/NAME/. What the run learns stays in the build tree (fuzz-corpus/NAME/), never in
#   the committed seeds; a crashing input is written to fuzz-artifacts/.
function(ekyc_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ekyc_warnings ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(seeds ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
  set(learned ${CMAKE_BINARY_DIR}/fuzz-corpus/${name})
  set(artifacts ${CMAKE_BINARY_DIR}/fuzz-artifacts)
  file(MAKE_DIRECTORY ${learned} ${artifacts})
  add_test(NAME ${name}
           COMMAND ${name} -max_total_time=${EKYC_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
                   -artifact_prefix=${artifacts}/${name}- ${learned} ${seeds})
  math(EXPR limit "${EKYC_FUZZ_SECONDS} + 120")
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT ${limit}
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;LC_ALL=C.UTF-8")
endfunction()

enable_testing()
add_subdirectory(${CMAKE_SOURCE_DIR}/fuzz ${CMAKE_BINARY_DIR}/fuzz)
