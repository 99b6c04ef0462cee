# EKYC_SANITIZE builds every target of the project with AddressSanitizer (leak checks included) and
# UndefinedBehaviorSanitizer, and makes every finding fail its test: the tree `scripts/test --sanitize`
# builds. Included before any target is defined, so that each one gets the flags.

option(EKYC_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer; any finding fails its test" OFF)

# Tests that show a web page (the contract): Qt WebEngine's Chromium frees some of its own objects
# with a sized delete that names another size than their allocation (inside libQt6WebEngineCore,
# when a page's WebContentsAdapter goes), which AddressSanitizer's new-delete-type-mismatch check
# stops on. Only that check is off for them, and only for them; their leak report also leaves out
# what Chromium keeps for the life of the process (lsan_web_engine_suppressions.txt).
function(ekyc_shows_web_pages)
  if(EKYC_SANITIZE)
    set_tests_properties(${ARGN} PROPERTIES ENVIRONMENT_MODIFICATION
                         "ASAN_OPTIONS=string_append::new_delete_type_mismatch=0;LSAN_OPTIONS=set:suppressions=${ekyc_web_engine_lsan_suppressions}:print_suppressions=0")
  endif()
endfunction()

if(NOT EKYC_SANITIZE)
  return()
endif()

# Undefined behaviour stops the program like a memory error does, instead of a line on stderr that
# leaves the test green. Frame pointers keep the reports' stacks whole.
set(EKYC_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
add_compile_options(${EKYC_SANITIZER_FLAGS})
# Optimised less than the plain tree, which is what gets timed: instrumented code compiles in about
# 60 % of the time at -O1 (the build is most of the run), and its stacks stay closer to the source.
# The kernels that are built at -O3 keep it, so the code the tests hold to the formula is the fast one.
add_compile_options(-O1)
# The instrumentation hides from GCC's flow analysis that libstdc++'s own members (std::function
# inside std::regex) are set, so it warns of them as maybe uninitialised; the plain build keeps
# the warning.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wno-maybe-uninitialized)
endif()
add_link_options(${EKYC_SANITIZER_FLAGS})

# ctest reads this file before it starts the tests, so every test, however it is declared, and
# every program a test starts run with these options: stack use after return and initialisation
# order checked too, leaks reported at exit less those of the libraries' own caches (see the
# suppressions file). Debian builds Qt without frame pointers, so the fast unwinder would stop at
# the first Qt frame of an allocation: the full one names who allocated, which a suppression needs
# to tell Qt's own memory from the module's. It costs time on every allocation, in proportion to
# the frames kept: 12 reach past Qt's frames into the module's code, and take a third off the
# sandbox's load check (200 clients), the longest test here, against the default 30.
set(ekyc_lsan_suppressions ${CMAKE_CURRENT_LIST_DIR}/lsan_suppressions.txt)
file(READ ${ekyc_lsan_suppressions} ekyc_common_suppressions)
file(READ ${CMAKE_CURRENT_LIST_DIR}/lsan_web_engine_suppressions.txt ekyc_web_engine_suppressions)
set(ekyc_web_engine_lsan_suppressions ${CMAKE_BINARY_DIR}/lsan_web_engine_suppressions.txt)
file(WRITE ${ekyc_web_engine_lsan_suppressions} "${ekyc_common_suppressions}\n${ekyc_web_engine_suppressions}")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/sanitizer_environment.cmake @ONLY CONTENT [[
set(ENV{ASAN_OPTIONS} "detect_leaks=1:fast_unwind_on_malloc=0:malloc_context_size=12:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1")
set(ENV{LSAN_OPTIONS} "suppressions=@ekyc_lsan_suppressions@:print_suppressions=0")
set(ENV{UBSAN_OPTIONS} "print_stacktrace=1:halt_on_error=1")
]])
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES
             ${CMAKE_BINARY_DIR}/sanitizer_environment.cmake)
